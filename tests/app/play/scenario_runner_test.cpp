/*
 * Plays short scenario scripts on a headless engine and checks both the result they return and the
 * report they print. Each script is parsed as a whole before its first line runs, so a malformed
 * line ends it with nothing done, while an expectation that does not hold is counted as a failure.
 * Exit code 0 means all went well, 1 a failed line, and 2 a malformed file or a refused scene.
 * Scripts played within one test share an engine, so most load scene 100 first to start from a
 * known state.
 */
#include "app/play/scenario_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/device/preference_store.h"
#include "support/engine_fixture.h"
#include "support/scenes/fixture_scenes.h"
#include "support/scenes/runner_test_scene.h"

namespace tw::test {
namespace {

// Holds the engine with the fixture scenes and an in-memory preference store, and the stream that
// takes the report.
class Runner : public EngineTest {
 protected:
  Runner() {
    registerFixtureScenes(engine);
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
  }
  // Empties the report first, so a test that plays several scripts sees only the latest one's
  // output. The name "t.scn" is no file on disk: it is just the prefix of the reported lines.
  ScenarioResult play(const std::string& text) {
    out.str({});
    return ScenarioRunner(engine, out).run(text, "t.scn");
  }
  std::ostringstream out;
};

TEST_F(Runner, ExpectationsOfEveryKindPass) {
  // The counter is 1 once the scene has loaded and gains 1 a frame, so two frames make 3 and Add
  // 10 makes 13. A tap changes nothing until the next frame, in which the click adds 100 and the
  // update 1: 114.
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
tap add button
expect RunnerCounter.count 13
frames 1
expect RunnerCounter.count 114   # the click in the frame's input step, before its update
call RunnerCounter.Save
expect-pref counter 114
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
  // Only the expect lines are counted. Commands such as frames, set, call and tap add to neither
  // number when they succeed.
  EXPECT_EQ(r.passed, 21) << out.str();
  EXPECT_NE(out.str().find("21 passed, 0 failed"), std::string::npos);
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
    // True where the text itself cannot be parsed, false where a well-formed line fails once it
    // runs.
    bool malformed;
  };
  // An argument such as 1e30 is a valid number in the script, so it passes the parse and fails
  // only when the method or field cannot hold it. Entry 9 is refused because the list has a single
  // entry right after the scene loads.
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
      {"scene 100\ncall RunnerCounter.Add 1e30", "FAILED: argument \"1e30\" does not fit", false},
      {"scene 100\nset RunnerCounter.count 2.5", "FAILED: cannot set RunnerCounter.count to \"2.5\"", false},
      {"scene 100\nset RunnerCounter.count 1e300", "FAILED: cannot set RunnerCounter.count", false},
      {"scene 100\ncall RunnerCounter.Fly", "FAILED: RunnerCounter has no method \"Fly\"", false},
      {"spawn nothing 0 0 0", "FAILED: no template \"nothing\"", false},
      {"expect-log never written", "FAILED: found", false},
      {"screenshot", "malformed line: screenshot takes FILE", true},
      {"tap", "malformed line: tap takes the NAME", true},
      {"scene 100\ntap nothing here", "FAILED: no active button named \"nothing here\"", false},
      {"screenshot shot.png", "FAILED: no window to take it from", false},
  };
  for (const Case& c : cases) {
    const ScenarioResult r = play(c.script);
    EXPECT_EQ(r.unrunnable, c.malformed) << c.script;
    // A malformed script and a failed line must stay apart in the exit code, so that a caller can
    // tell them from each other without reading the report.
    EXPECT_EQ(r.exitCode(), c.malformed ? 2 : 1) << c.script;
    EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << "\n" << out.str();
  }
}

TEST_F(Runner, ARefusedSceneIsReportedAndStopsTheRun) {
  const ScenarioResult r = play("scene 104\nframes 5\nexpect RunnerCounter.count 1\n");
  EXPECT_TRUE(r.refused);
  EXPECT_FALSE(r.unrunnable);
  EXPECT_EQ(r.exitCode(), 2);
  EXPECT_EQ(r.failed, 1) << "the expectation after the refused scene never ran";
  EXPECT_NE(out.str().find("t.scn:1: scene 104: REFUSED: scene \"refused-raft\" refused: object \"raft\", "
                           "field \"pieces\": a raft needs at least one piece; the run stops here"),
            std::string::npos)
      << out.str();
}

TEST_F(Runner, MalformedLineAnywhereStopsTheFileBeforeAnythingRuns) {
  // The fault is on the last line on purpose: a runner that parsed as it went would have stored
  // "seen" and counted a failed expectation before reaching it.
  const ScenarioResult r = play("scene 100\nset-pref seen 1\nexpect RunnerCounter.count 99\nframes -1\n");
  EXPECT_TRUE(r.unrunnable);
  EXPECT_EQ(r.exitCode(), 2);
  EXPECT_EQ(r.passed + r.failed, 0);
  EXPECT_FALSE(PreferenceStore::current()->hasKey("seen")) << "no line before the malformed one ran";
  // The whole report is compared, so nothing else may be printed for such a file.
  EXPECT_EQ(out.str(), "t.scn:4: frames -1: malformed line: frames takes a whole number from 0 to 1000000; the file is not run\n");
  // The same engine still plays a good script afterwards.
  EXPECT_EQ(play("scene 100\nexpect RunnerCounter.count 1\n").exitCode(), 0);
}

TEST_F(Runner, NumbersBeyondTheirBoundsAreMalformedLines) {
  // The bounds are inclusive, and pairs sit on either side of them: 1000000 frames pass and
  // 1000001 do not. Preferences take 32-bit whole numbers, so -2147483648 is the lowest and
  // 2147483648 is one too many.
  const struct {
    const char* line;
    bool fine;
  } cases[] = {
      {"frames 1000000", true},         {"frames 1000001", false},     {"frames 1e300", false},
      {"frames 2.5", false},            {"seconds 10000", true},       {"seconds 10000.5", false},
      {"seconds nan", false},           {"seconds inf", false},        {"seconds -0.1", false},
      {"set-pref k -2147483648", true}, {"set-pref k 2147483648", false}, {"set-pref k 1.5", false},
      {"expect-pref k 1e300", false},   {"expect-pref k nan", false},  {"memory 1e300", false},
      {"memory 4096", true},            {"scene 1e20", false},         {"expect-count Box 1e30", false},
      {"expect RunnerCounter.history[1e30] 1", false},
  };
  for (const auto& c : cases) {
    // Checks the text without running it, so these lines need no scene and a million frames cost
    // nothing. An empty result means that no problem was found.
    const auto problem = ScenarioRunner::check(c.line, "t.scn");
    EXPECT_EQ(!problem, c.fine) << c.line << ": " << problem.value_or("fine");
  }
}

// Whether a referenced object is switched on (expect-active) or showing with
// all its parents (expect-shown), for object and component references, list
// entries and class-wide fields; quoted values are text exactly as written.
TEST_F(Runner, ObjectsShowingAndQuotedValues) {
  // Once the lamp is switched off, the beacon must read as off and the first light as not showing,
  // though neither was set itself. The counter goes from 1 to 6 with the quoted 5, then to 107
  // with the click's 100 and the frame's 1.
  const ScenarioResult r = play(R"scn(scene 100
expect-active RunnerCounter.lamp true
expect-shown RunnerCounter.lamp true
expect-active RunnerCounter.sign true       # the label is switched on
expect-shown RunnerCounter.sign false       # inside a panel that is not
expect-active RunnerCounter.lights[0] true
expect-active RunnerCounter.lights[1] false
expect-shown RunnerCounter.lights[1] false
expect-active RunnerCounter.beacon true
set RunnerCounter.lamp inactive
expect-active RunnerCounter.beacon false
expect-shown RunnerCounter.lights[0] false
expect RunnerCounter.sign "Hunger Refill "
set RunnerCounter.sign "  # not a comment, \"quoted\" \\ "   # a comment
expect RunnerCounter.sign "  # not a comment, \"quoted\" \\ "
expect Text.text "  # not a comment, \"quoted\" \\ "
set RunnerCounter.label ""
expect RunnerCounter.label ""
set RunnerCounter.label say "hi"   # an unquoted value keeps its quotes, as it always has
expect RunnerCounter.label say "hi"
call RunnerCounter.Add "5"
expect RunnerCounter.count 6
tap "add button"
frames 1
expect RunnerCounter.count 107
expect-log "runner counter"
)scn");
  EXPECT_EQ(r.failed, 0) << out.str();
  // One for each of the 18 expect lines.
  EXPECT_EQ(r.passed, 18) << out.str();

  // What each reading finds when it does not hold, or cannot be made.
  struct Case {
    const char* line;
    const char* found;
  };
  // The sign's text ends in a space, so the quoted value without it must not match. The list of
  // lights has three entries: entry 2 exists but names no object, while entry 3 is past the end,
  // and the two get different messages.
  const Case cases[] = {
      {"expect-shown RunnerCounter.sign true", "FAILED: found false"},
      {"expect-active RunnerCounter.lamp false", "FAILED: found true"},
      {"expect RunnerCounter.sign \"Hunger Refill\"", "FAILED: found Hunger Refill "},
      {"expect-active RunnerCounter.lights[2] true", "FAILED: none (the reference names no object)"},
      {"expect-active RunnerCounter.lights[3] true", "FAILED: no entry 3 (the list has 3)"},
      {"expect-active RunnerCounter.count true", "FAILED: RunnerCounter.count does not refer to an object"},
      {"expect-shown RunnerCounter.history[0] true", "FAILED: RunnerCounter.history[0] does not refer to objects"},
      {"expect-active Nobody.lamp true", "FAILED: no component class \"Nobody\""},
  };
  for (const Case& c : cases) {
    // Loading the scene again undoes what the long script above changed, such as the lamp it
    // switched off.
    const ScenarioResult f = play(std::string("scene 100\n") + c.line + "\n");
    EXPECT_EQ(f.exitCode(), 1) << c.line;
    EXPECT_NE(out.str().find(c.found), std::string::npos) << c.line << "\n" << out.str();
  }
}

TEST_F(Runner, MalformedReadingsAndQuotesAreOneLineAndExitTwo) {
  struct Case {
    const char* line;
    const char* message;
  };
  // In the second unclosed quote the "#" is part of the value and starts no comment, so the line
  // is still missing its closing quote. An empty quoted text is well formed as a quote, and it is
  // expect-log that refuses it.
  const Case cases[] = {
      {"expect-active RunnerCounter.lamp", "expect-active takes Class.field true|false"},
      {"expect-active RunnerCounter.lamp yes", "expect-active takes Class.field true|false"},
      {"expect-shown RunnerCounter.lamp 1", "expect-shown takes Class.field true|false"},
      {"expect-shown lamp true", "expect-shown takes Class.field true|false"},
      {"expect-active RunnerCounter.lamp true false", "expect-active takes Class.field true|false"},
      {"expect RunnerCounter.label \"open", "a quoted value needs its closing quote"},
      {"set RunnerCounter.label \"a # b", "a quoted value needs its closing quote"},
      {"expect RunnerCounter.label \"a\" b", "nothing may follow a quoted value"},
      {"expect RunnerCounter.label \"a\\n\"", "in a quoted value only \\\" and \\\\ are escapes"},
      {"expect-log \"", "a quoted value needs its closing quote"},
      {"expect-log \"\"", "expect-log takes TEXT"},
      {"call RunnerCounter.Add \"5", "a quoted value needs its closing quote"},
      {"tap \"add button", "a quoted value needs its closing quote"},
  };
  for (const Case& c : cases) {
    const ScenarioResult r = play(std::string("scene 100\n") + c.line + "\n");
    EXPECT_EQ(r.exitCode(), 2) << c.line;
    EXPECT_TRUE(r.unrunnable) << c.line;
    EXPECT_EQ(out.str(), std::string("t.scn:2: ") + c.line + ": malformed line: " + c.message +
                             "; the file is not run\n")
        << c.line;
  }
}

TEST_F(Runner, EchoedLinesAreCutShort) {
  const std::string huge(5'000'000, 'x');
  // Two ways for long text to reach the report: a malformed line that is echoed, and a failed
  // expectation that echoes its line and also the value it found.
  for (const std::string& script : {"frobnicate " + huge, "scene 100\nset RunnerCounter.label " + huge +
                                                           "\nexpect RunnerCounter.label y" + huge}) {
    play(script);
    // The limit holds for the whole report, not for each echoed part. The failure message is cut
    // to 300 characters so that it stays readable too.
    EXPECT_LT(out.str().size(), 1000u) << out.str().substr(0, 300);
    EXPECT_NE(out.str().find("characters)"), std::string::npos) << out.str().substr(0, 300);
  }
}

}  // namespace
}  // namespace tw::test
