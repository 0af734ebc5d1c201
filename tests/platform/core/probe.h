/*
 * Gives tests a component whose callbacks append "label:event" lines to one process-wide list, so
 * that a test can compare the order of events as text. Its reflected fields and methods can also
 * be reached by name.
 */
#pragma once
// A component that records its lifecycle callbacks and named calls into a shared journal.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tw::test {

// The list outlives each test, so a fixture has to clear it before relying on its content.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public Behaviour<Probe> {
 public:
  static constexpr const char* kClassName = "Probe";
  static void describe(ClassBuilder<Probe>& b) {
    b.field("label", &Probe::label)
        .field("ticks", &Probe::ticks)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("target", &Probe::target)
        .field("values", &Probe::values)
        .classField("shared", &Probe::shared, 0)
        .method("Ping", &Probe::Ping)
        .method("Add", &Probe::Add)
        .method("Blink", &Probe::Blink);
  }

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    ++ticks;
    // Ticks are counted in each update but noted only on request, which keeps frame noise out of
    // order checks.
    if (logTicks) note("update");
  }
  void fixedUpdate() override { ++fixedTicks; }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

  void Ping() { note("Ping"); }
  void Add(int n) { ticks += n; }
  Task Blink() {
    note("blink-begin");
    co_await waitSeconds(1.0);
    note("blink-end");
  }

  std::string label = "probe";
  int ticks = 0;
  int fixedTicks = 0;
  float speed = 1.5f;
  bool flag = false;
  bool logTicks = false;
  ObjectRef target;
  std::vector<int> values;
  // One value is shared by all probes and stays set until something writes it again.
  static inline int shared = 0;

 private:
  // The label is read at the time of the event, so set it in the add() initializer to have it show
  // from "awake" on.
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

}  // namespace tw::test
