#pragma once
// The raft-building quests. Ten quests, played in order, each ask for three
// kinds of material; the build control spends them, adds the next raft piece
// and runs the completion sequence: a building indicator (0 s), a particle
// burst with the new piece shown (4 s), the orbit camera (6 s) and the
// cleared screen with the game paused (10 s), plus a level-complete ad for
// the first completion after each scene load.
//
// Progress lives in the store: "Value" (the quest the build control tries),
// "Quests" (quests done), "build" (the last raft piece built, -1 for none)
// and "Start". On creation the component also marks the store as holding a
// game ("gameplayed") and initialises a fresh store.
//
// The frame tick writes the requirement row of the quest counter read on the
// previous frame, so the requirement fields (and labels) follow "Quests" one
// frame late.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/device/preference_store.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"
#include "platform/ui/text.h"

namespace tw {

class QuestManager : public Behaviour<QuestManager> {
 public:
  static constexpr const char* kClassName = "QuestManager";
  static void describe(ClassBuilder<QuestManager>& b);
  static constexpr int kQuestCount = 10;
  // The nine requirement kinds, in the order the labels are written.
  enum Kind { kBarrels, kCloth, kGrass, kWood, kPlank, kBush, kLeaves, kCrates, kMetal, kKinds };
  // The key a kind is counted in ("barrels", "cloth", ...).
  static const char* keyOf(int kind);
  // The three kinds quest q (0 to 9) asks for, in the order they are tested.
  static std::array<int, 3> kindsOf(int quest);

  void awake() override;
  void update() override;

  // ---- bound to scene controls ----
  // Try to complete the current quest.
  void QuestBuild();
  // Back from the orbit view to the player.
  void orbitoff();
  void btnsoundeffect();

  // ---- scene-set references, in declaration order ----
  std::vector<ObjectRef> Raft;    // entry i: the piece quest i adds
  std::vector<ObjectRef> Quests;  // entry i: the panel of quest i
  ObjectRef NotenoughCoins;
  ObjectRef Load;
  ObjectRef QuestCompleted;
  ObjectRef ClearedScreen;
  ObjectRef Hammar;
  ObjectRef Hammarbtn;
  AnimationClip HammarAnim;
  ObjectRef playscreen;
  Ref<ParticleSystem> craftparticle;
  std::vector<Ref<Text>> Barrels, cloth, Grasses, Woods, planks, Bushes, Leaves, crates, metal;
  ObjectRef Hook;
  ObjectRef Hookbtn;
  AudioClip btnsound;
  ObjectRef player;
  ObjectRef camorbit;

 private:
  // Raft and Quests without one entry per quest refuse the scene.
  void checkContent();
  // Delayed-call targets.
  void off();
  void offLoad();
  void orbit();
  void offquest();

  struct KindSlot;
  static const KindSlot& slot(int kind);

  void initialiseQuestState(PreferenceStore& store);
  void refreshRaft();
  void playButtonSound();

  int valueOfquest = 0;
  int NBarrels = 0, Ncloth = 0, NGrasses = 0, NWoods = 0, Nplanks = 0, NBushes = 0, NLeaves = 0, Ncrates = 0,
      Nmetal = 0;
  int flagad = 0;
  // Whether a frame tick has written a requirement row yet.
  bool needsFilled = false;

  // What the labels show, made again only when the store or a requirement changed.
  struct Shown {
    int count = 0;
    int need = 0;
    std::uint8_t size = 0;  // 0: to be made
    char text[24];
  };
  StoreWatch storeWatch_;
  std::array<Shown, kKinds> shown_{};
  int questsDone_ = 0;  // "Quests" as the store held it at the last look
  unsigned long labelChanges_ = 0;  // Text::changes() after the labels were last shown
};

}  // namespace tw
