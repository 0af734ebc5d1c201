/*
 * Feeds short scripts to ScenarioRunner and checks both what it returns (the passed and failed
 * counts, the malformed and refused flags) and the report text it writes. The fixture readies one
 * engine with the fixture scenes and a preference store, and each test hands its script to play(),
 * which runs it against that engine. The cases run from a script where everything holds, through
 * single failures, to the two outcomes that end a run early.
 */
#include "app/scenario_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/device/preference_store.h"
#include "support/scenes/runner_test_scene.h"
#include "support/scenes/fixture_scenes.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class Runner : public EngineTest {
 protected:
  Runner() {
    registerFixtureScenes(engine);
    // Kept in memory, so each test starts with no saved keys and leaves no file behind.
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
  }
  // The name given here is the prefix of reported positions, as in "t.scn:4:". Engine state
  // carries over between calls within one test; only the report is cleared.
  ScenarioResult play(const std::string& text) {
    // Without this, a message left by an earlier script could satisfy a later search.
    out.str({});
    return ScenarioRunner(engine, out).run(text, "t.scn");
  }
  std::ostringstream out;
};

TEST_F(Runner, ExpectationsOfEveryKindPass) {
  const ScenarioResult r = play(R"(# the runner's own scene
scene 100
expect RunnerCounter.count 1
expect-log runner counter started
frames 2
expect RunnerCounter.count 3
expect RunnerCounter.history[2] 3
expect RunnerCounter.history 3
expect RunnerCounter.speed 0.50001   # within the tolerance
expect RunnerCounter.label ready
set RunnerCounter.label two words
expect RunnerCounter.label two words
expect RunnerCounter.lamp active
set RunnerCounter.lamp inactive
expect RunnerCounter.lamp inactive
expect-count Box 1
expect RunnerCounter.runs 1
call RunnerCounter.Add 10
expect RunnerCounter.count 13
call RunnerCounter.Save
expect-pref counter 13
expect-absent missing
set-pref missing 0
expect-pref missing 0
wipe-prefs
expect-absent counter
call RunnerCounter.Pause
frames 1
expect-timescale 0
spawn runner-box 1 2 3
expect-count Box 2
network offline
platform ios
memory 512
key F5
seconds 0.5
)");
  EXPECT_EQ(r.failed, 0) << out.str();
  // Only the expect lines count as passes: the script has 19 of them, while frames, set, call,
  // spawn and the rest add nothing.
  EXPECT_EQ(r.passed, 19) << out.str();
  EXPECT_NE(out.str().find("19 passed, 0 failed"), std::string::npos);
}

TEST_F(Runner, FailedExpectationReportsLineCommandAndWhatWasFound) {
  const ScenarioResult r = play("scene 100\nexpect RunnerCounter.count 1\n\nexpect RunnerCounter.count 5\n");
  EXPECT_EQ(r.passed, 1);
  EXPECT_EQ(r.failed, 1);
  EXPECT_NE(out.str().find("t.scn:4: expect RunnerCounter.count 5: FAILED: found 1"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("1 passed, 1 failed"), std::string::npos);
}

TEST_F(Runner, ProblemsAreReportedNotCrashed) {
  struct Case {
    const char* script;
    const char* message;
    // True when the line itself cannot be parsed, such as history[x]; false when it parses but
    // fails as it runs, such as history[9] on a list of one.
    bool malformed;
  };
  const Case cases[] = {
      {"frobnicate 3", "t.scn:1: frobnicate 3: malformed line: unknown command", true},
      {"frames many", "malformed line: frames takes a whole number", true},
      {"expect RunnerCounter", "malformed line: expect takes Class.field VALUE", true},
      {"expect RunnerCounter.history[x] 1", "malformed line", true},
      {"scene 77", "FAILED: no scene with index 77", false},
      {"scene 100\nexpect Nobody.count 1", "FAILED: no component class \"Nobody\"", false},
      {"scene 100\nexpect RunnerCounter.nothing 1", "FAILED: RunnerCounter has no field \"nothing\"", false},
      {"scene 100\nexpect RunnerCounter.history[9] 1", "FAILED: no entry 9 (the list has 1)", false},
      {"scene 100\ncall RunnerCounter.Add lots", "FAILED: argument \"lots\" does not fit", false},
      {"scene 100\ncall RunnerCounter.Fly", "FAILED: RunnerCounter has no method \"Fly\"", false},
      {"spawn nothing 0 0 0", "FAILED: no template \"nothing\"", false},
      {"expect-log never written", "FAILED: found", false},
  };
  for (const Case& c : cases) {
    const ScenarioResult r = play(c.script);
    EXPECT_GE(r.failed, 1) << c.script;
    EXPECT_EQ(r.malformed, c.malformed) << c.script;
    EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << "\n" << out.str();
  }
}

TEST_F(Runner, ARefusedSceneIsReportedAndStopsTheRun) {
  const ScenarioResult r = play("scene 104\nframes 5\nexpect RunnerCounter.count 1\n");
  EXPECT_TRUE(r.refused);
  EXPECT_FALSE(r.malformed);
  // The refusal is itself the one failure.
  EXPECT_EQ(r.failed, 1) << "the expectation after the refused scene never ran";
  EXPECT_NE(out.str().find("t.scn:1: scene 104: REFUSED: scene \"refused-raft\" refused: object \"raft\", "
                           "field \"pieces\": a raft needs at least one piece; the run stops here"),
            std::string::npos)
      << out.str();
}

TEST_F(Runner, MalformedLineStopsTheRun) {
  const ScenarioResult r = play("scene 100\nframes -1\nexpect RunnerCounter.count 99\n");
  EXPECT_TRUE(r.malformed);
  // That one failure is the bad line; the count is not 99, so running on would have made it two.
  EXPECT_EQ(r.failed, 1) << "the expectation after the malformed line never ran";
}

}  // namespace
}  // namespace tw::test
