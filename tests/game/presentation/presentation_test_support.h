#pragma once
// Shared by the presentation tests: vector comparison, and content errors
// that must refuse their scene.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math.h"

namespace tw::test {

inline void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Each case, built as a scene of its own, must be refused with one error line naming the object and field.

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
