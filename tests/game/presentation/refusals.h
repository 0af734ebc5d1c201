#pragma once
// Content errors of presentation components: each case, built as a scene of
// its own, must be refused with one error line naming the object and field.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tw::test {

struct RefusalCase {
  const char* field;
  std::function<void(Scene&)> build;  // creates the faulty component on an object named "element"
};

inline void expectRefusals(Engine& engine, LogCapture& log, const std::vector<RefusalCase>& cases) {
  int index = 200;
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.field);
    engine.registerScene(index, c.field, c.build);
    engine.loadScene(index++);
    log.clear();
    engine.runFrames(2);
    EXPECT_TRUE(engine.scene().refused());
    EXPECT_EQ(log.count("object \"element\", field \"" + std::string(c.field) + "\""), 1);
  }
}

}  // namespace tw::test
