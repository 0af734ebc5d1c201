#include "app/play/replay_folder.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/device/user_dirs.h"

namespace tw {

namespace fs = std::filesystem;

std::string defaultReplayFolder() { return userBaseDir("XDG_STATE_HOME", ".local/state") + "/tidewrack/replays"; }

std::string nextReplayPath(const std::string& folder, int keep, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the replay folder " + folder + " (" + ec.message() + ")";
    return {};
  }
  // Names sort as they were made: the oldest go first.
  std::vector<fs::path> replays;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".twr") replays.push_back(entry.path());
  std::sort(replays.begin(), replays.end());
  const std::size_t room = std::size_t(std::max(keep - 1, 0));
  for (std::size_t i = 0; i + room < replays.size(); ++i) fs::remove(replays[i], ec);

  // The wall clock names the file only; nothing in the run reads it.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return folder + "/" + stamp + "-" + std::to_string(::getpid()) + ".twr";
}

}  // namespace tw
