// The quest, tool and shark builders: the fixture scenes built from them run
// without an error, and a builder missing what it cannot do without refuses
// the scene, naming the object and the field.

#include <gtest/gtest.h>

#include <functional>

#include "platform/device/preference_store.h"
#include "scenes/content/quests.h"
#include "scenes/content/tools.h"
#include "support/engine_fixture.h"
#include "support/scenes/fixture_scenes.h"

namespace tw::test {
namespace {

class QuestContent : public EngineTest {
 protected:
  QuestContent() { engine.add(std::make_unique<PreferenceStore>(":memory:")); }
  int errors() const {
    int n = 0;
    for (const LogLine& l : log.lines()) n += l.level == LogLevel::Error;
    return n;
  }
};

TEST_F(QuestContent, TheQuestAndSharkFixturesBuildAndRunWithoutAnError) {
  registerFixtureScenes(engine);
  for (int index : {kQuestFixtureScene, kSharkFixtureScene}) {
    engine.loadScene(index);
    frames(30);
    EXPECT_FALSE(scene().refused()) << index << ": " << scene().refusal();
  }
  EXPECT_EQ(errors(), 0);
}

TEST_F(QuestContent, ABuilderWithoutWhatItNeedsRefusesTheScene) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> build;
    const char* object;
    const char* field;
  };
  const Case cases[] = {
      {"quests without a raft", [](Scene& s) { addQuests(s, {}); }, "\"quests\"", "raft"},
      {"tools without a view", [](Scene& s) { addTools(s, {}); }, "\"tools\"", "view"},
  };
  int index = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    engine.registerScene(++index, c.what, c.build);
    engine.loadScene(index);
    frames(2);
    EXPECT_TRUE(scene().refused());
    ASSERT_EQ(errors(), 1);
    for (const LogLine& l : log.lines()) {
      if (l.level != LogLevel::Error) continue;
      EXPECT_NE(l.text.find(c.object), std::string::npos) << l.text;
      EXPECT_NE(l.text.find(c.field), std::string::npos) << l.text;
    }
  }
}

}  // namespace
}  // namespace tw::test
