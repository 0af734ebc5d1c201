#pragma once
// The inventory panel with every reference set, beside the vitals, on an
// engine with an in-memory store. Every indicator and message starts shown,
// so the tests see creation hide them.

#include <memory>
#include <string>

#include "game/inventory/menuinventory.h"
#include "game/survival/vitals_fixture.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"
#include "support/engine_fixture.h"

namespace tw::test {

inline MenuInventory& buildInventory(Scene& scene) {
  auto label = [&](std::string name, const char* text = "") {
    return Ref<Text>(&scene.create(std::move(name)).add<Text>([&](Text& t) { t.text = text; }));
  };
  auto object = [&](const char* name) { return scene.create(name).ref(); };
  auto button = [&](const char* name) { return Ref<Button>(&scene.create(name).add<Button>()); };
  GameObject& panel = scene.create("inventory");
  panel.add<AudioSource>();
  GameObject& burst = scene.create("craft particle");
  GameObject& inventoryButton = scene.create("inventory button");
  inventoryButton.add<AnimationPlayer>();
  return panel.add<MenuInventory>([&](MenuInventory& m) {
    m.craftparticle = &burst.add<ParticleSystem>();
    for (auto* f : {&m.BarrelValues, &m.ClothValues, &m.WaterBottleValues, &m.MetalValues, &m.SeaFoodValues,
                    &m.GrassValues, &m.LeavesValues, &m.MedicValues, &m.CratesValues, &m.WoodValues,
                    &m.OilcaneValues, &m.BushesValues, &m.WoodplankValues, &m.GrassValueneedinSpearCraft,
                    &m.WoodValueneedinSpearCraft, &m.metalValueneedinSpearCraft, &m.GrassValueneedinHammarCraft,
                    &m.WoodValueneedinHammarCraft, &m.metalValueneedinHammarCraft, &m.BushesValuesinconversion,
                    &m.LeavesValuesinconverion, &m.WoodplankValuesinconversion, &m.CratesValuesinconversion,
                    &m.BarrelValuesinconversion})
      *f = label("counter");
    m.notenoughobjects = object("not enough");
    m.converiondone = object("conversion done");
    m.craftdone = object("craft done");
    m.LoadingObjectConvert = object("loading convert");
    m.LoadingObjectCraft = object("loading craft");
    m.LoadingObjectUse = object("loading use");
    m.HammarWorking = button("hammer button");
    m.SpearWorking = button("spear button");
    m.CraftMessageDisplay = label("craft message", "craft message");
    m.ConvertMessageDisplay = label("convert message", "convert message");
    m.btnsound = "btnsound";
    m.equipsound = "equipsound";
    m.usesound = "usesound";
    m.ConsumeMessageDisplay = label("consume message", "Drink up");
    m.Hammarcrafttutorial = object("hammer hint");
    m.Hammarcrafttutorial->setActive(false);
    m.HammarActiveinInventory = object("hammer recipe");
    m.elseallInventory = {object("spear recipe"), object("conversions"), object("consumables")};
    m.Animofinventorybtn = inventoryButton.ref();
  });
}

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
