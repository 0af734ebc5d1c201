#pragma once
// The hook launcher. Holding the throw button fills the force bar with game
// time; releasing it throws a new hook with a forward force of 1000 times the
// bar's fill. While any hook exists the button does nothing, so at most one
// hook is ever out.
//
// The class-wide flags tell the rest of the game whether a hook is out:
// `Fire` from a throw until the hook completes (the inventory panel locks the
// tool buttons meanwhile), `findoff` from a completion until the next throw
// (the launcher shows its own hook model again and plays the reload sound).

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/ui/image.h"

namespace tw {

class InstantiateHook : public Behaviour<InstantiateHook> {
 public:
  static constexpr const char* kClassName = "InstantiateHook";
  static void describe(ClassBuilder<InstantiateHook>& b);
  static constexpr float kFullForce = 1000.0f;  // the throw force of a full bar

  void awake() override;
  void start() override;
  void update() override;

  // Bound to the throw button's press: start charging.
  void PressForceApply();
  // Bound to the throw button's release: throw.
  void UpForceApply();
  // The throw itself: a new hook at the launcher, parented to the raft.
  void Goahead();

  const Template* Hook = nullptr;
  ObjectRef Raft;
  Ref<Image> ForceBar;

 private:
  bool enter = false;
  ObjectRef hookob;

 public:
  ObjectRef hooktoshowoff;
  AnimationClip fire;
  AudioClip firesound;
  AudioClip loadsound;

 private:
  int check = 0;

 public:
  static inline bool Fire = false;
  static inline bool findoff = false;

 private:
  bool hookOut() const;
  void playSound(const AudioClip& clip);
  void checkHookTemplate();
  // A scene without the objects a thrown hook finds by tag refuses to start.
  void checkWhatTheHookFinds();
};

}  // namespace tw
