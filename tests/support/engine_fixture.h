#pragma once
// A fresh engine per test with the platform installed (empty settings, no
// preference store), and class-wide fields back at their process defaults.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/install/install_platform.h"

namespace tw::test {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    Log::setEcho(false);
    ClassInfo::resetAllClassWide();
    installPlatform(engine);
  }
  Scene& scene() { return engine.scene(); }
  void frames(int n) { engine.runFrames(n); }
  void seconds(double s) { engine.runSeconds(s); }

  Engine engine;
  LogCapture log;
};

}  // namespace tw::test
