// A running game from the outside: SIGTERM and SIGINT end it as quitting
// does (its end printed, its saves written, exit 143 and 130) and a second
// signal ends it at once; a second game on the same store is refused while
// the first runs, and a restart after the first was killed is not.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/preference_store.h"
#include "support/child_process.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class RunningGame : public ::testing::Test {
 protected:
  RunningGame() {
    Log::setEcho(false);
    dir = fs::temp_directory_path() / ("tw-running-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~RunningGame() override { fs::remove_all(dir); }

  // A long autoplay run on the store, its output in files named after `name`.
  std::unique_ptr<ChildProcess> start(const std::string& name) {
    return std::make_unique<ChildProcess>(
        TIDEWRACK_BINARY,
        std::vector<std::string>{"--headless", "--autoplay", "--network", "online", "--store", store().string(),
                                 "--frames", "10000000", "--seed", "5"},
        dir / (name + ".out"), dir / (name + ".err"));
  }
  // Until the game is playing (its scene has logged its first lines), or ten seconds.
  void waitUntilPlaying(const std::string& name) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (readText(dir / (name + ".err")).find("Internet Available") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(300ms);
  }
  fs::path store() const { return dir / "prefs.db"; }

  fs::path dir;
};

TEST_F(RunningGame, TermAndIntEndTheRunAsQuittingDoes) {
  for (const auto& [signal, code, name] : {std::tuple{SIGTERM, 143, "SIGTERM"}, std::tuple{SIGINT, 130, "SIGINT"}}) {
    SCOPED_TRACE(name);
    fs::remove(store());
    auto game = start(name);
    waitUntilPlaying(name);
    game->signal(signal);
    EXPECT_EQ(game->wait(), code);
    const std::string out = readText(dir / (std::string(name) + ".out"));
    const std::string err = readText(dir / (std::string(name) + ".err"));
    // What a normal end prints, the buffered output included.
    EXPECT_NE(out.find("autoplay: caught this run: "), std::string::npos) << out;
    EXPECT_NE(err.find("headless run ended after"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("tidewrack: stopped by ") + name), std::string::npos) << err;
    // The saves were written: the run had started a game, and the store holds it.
    Engine engine;
    EXPECT_EQ(engine.add(std::make_unique<PreferenceStore>(store().string())).getInt("gameplayed"), 1);
  }
}

TEST_F(RunningGame, ASecondSignalEndsItAtOnce) {
  auto game = start("twice");
  waitUntilPlaying("twice");
  // Both signals wait while the game is stopped, so it cannot finish its orderly end between
  // them; on SIGCONT its threads may take them in either order, at the same moment.
  game->pause();
  game->signal(SIGTERM);
  game->signal(SIGINT);
  game->signal(SIGCONT);
  const int code = game->wait();
  EXPECT_TRUE(code == 128 + SIGTERM || code == 128 + SIGINT) << code << ": ended by the second signal itself";
  EXPECT_EQ(readText(dir / "twice.err").find("headless run ended after"), std::string::npos);
}

TEST_F(RunningGame, ASecondGameOnTheStoreIsRefusedWhileTheFirstRuns) {
  auto first = start("first");
  waitUntilPlaying("first");
  const ProgramRun second = runProgram(TIDEWRACK_BINARY,
                                       {"--headless", "--network", "online", "--store", store().string(), "--frames", "5"}, dir);
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_EQ(second.err, "tidewrack: store \"" + store().string() +
                            "\" is in use by another running Tidewrack; quit that one first, or give another --store\n");
  EXPECT_EQ(second.out, "");
  // Killed, the first leaves no claim behind: the next start plays.
  first->kill();
  EXPECT_EQ(first->wait(), 128 + SIGKILL);
  const ProgramRun third = runProgram(TIDEWRACK_BINARY,
                                      {"--headless", "--network", "online", "--store", store().string(), "--frames", "5"}, dir);
  EXPECT_EQ(third.exitCode, 0) << third.err;
}

}  // namespace
}  // namespace tw::test
