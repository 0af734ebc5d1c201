/*
 * Builds the vitals and then the panel in the engine's scene, with the store added before either,
 * and runs one frame so that tests meet a started panel. Sounds, vibrations and bursts are read as
 * running totals, so tests compare them before and after an action. The vitals and panel pointers
 * belong to that scene; a test that loads another must look them up again.
 */
#pragma once
// The inventory panel as the game builds it, beside the vitals, on an engine
// with an in-memory store.

#include <memory>

#include "game/inventory/menuinventory.h"
#include "game/survival/vitals_fixture.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"
#include "scenes/content/inventory.h"
#include "support/engine_fixture.h"

namespace tw::test {

inline MenuInventory& buildInventory(Scene& scene) { return *addInventory(scene, {}).inventory; }

class InventoryTest : public EngineTest {
 protected:
  InventoryTest() {
    store = &engine.add(std::make_unique<PreferenceStore>(":memory:"));
    vitals = &buildVitals(scene());
    inventory = &buildInventory(scene());
    frames(1);
  }
  AudioSource& audio() { return *inventory->gameObject().get<AudioSource>(); }
  AnimationPlayer& inventoryButtonAnimator() { return *inventory->Animofinventorybtn->get<AnimationPlayer>(); }
  int vibrations() { return Device::current().vibrationCount(); }
  int bursts() { return inventory->craftparticle->playCount(); }

  PreferenceStore* store = nullptr;
  PlayerHealth* vitals = nullptr;
  MenuInventory* inventory = nullptr;
};

}  // namespace tw::test
