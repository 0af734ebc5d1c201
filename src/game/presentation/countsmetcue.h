#pragma once
// A cue that a set of counts is met: while every label of `counts` reads
// "have/need" with have at least need, the animators of `pulsing` play `clip`
// (the HUD pulses an element whose animator plays); otherwise, and while its
// own object is inactive, they are switched off. It only shows: what the
// counts are for (a build control) works as it would without it.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tw {

class Text;

class CountsMetCue : public Behaviour<CountsMetCue> {
 public:
  static constexpr const char* kClassName = "CountsMetCue";
  static void describe(ClassBuilder<CountsMetCue>& b);

  std::vector<Ref<Text>> counts;
  std::vector<ObjectRef> pulsing;
  std::string clip = "ready";

  void update() override;
  void onDisable() override { show(false); }
  // Whether every count reads as met (none to read: false).
  bool met() const;

 private:
  void show(bool on);
  bool shown_ = false;
  // The last text read of each label and whether it read as met: a label's
  // text changes far less often than it is looked at.
  struct Reading {
    bool taken = false;
    bool met = false;
    std::string text;
  };
  mutable std::vector<Reading> readings_;
};

}  // namespace tw
