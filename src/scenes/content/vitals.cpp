/*
 * Builds the gauges, the warnings and the failure panel first, then puts a PlayerHealth on the
 * player and hands it references to them. The order matters, because the component's setup reads
 * those references. The helpers return the component they add, so addVitals can store it directly.
 * The returned panel carries the parts that callers bind or hide later.
 */
#include "scenes/content/vitals.h"

#include <string>

#include "game/inventory/menuinventory.h"
#include "game/survival/playerhealth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/content/content.h"

namespace tw {
namespace {

// A gauge with its name on it and, beside it, the warning label shown while the vital is low.
Ref<Image> gauge(GameObject& panel, const char* name, const char* sprite, float y) {
  // The plain name serves twice: "thirst" gives an object called "thirst gauge" and the label
  // "Thirst". The gauge starts full.
  GameObject& o = addElement(panel, std::string(name) + " gauge", Vec2(0.12f, y), Vec2(180.0f, 22.0f));
  o.add<Text>([&](Text& t) { t.show(capitalised(name)); });
  return &o.add<Image>([&](Image& i) {
    i.sprite = sprite;
    i.fillAmount = 1.0f;
  });
}

Ref<Text> warning(GameObject& panel, const char* text, float y) {
  return &addElement(panel, "warning", Vec2(0.34f, y), Vec2(300.0f, 22.0f)).add<Text>([&](Text& t) { t.show(text); });
}

// Both buttons share a height and differ only in x: 0.3 and 0.7 on the 600-wide card put them 240
// apart, which leaves a gap of 60 between buttons 180 wide.
Ref<Button> panelButton(GameObject& panel, const char* name, const char* text, float x) {
  GameObject& o = addElement(panel, name, Vec2(x, 0.35f), Vec2(180.0f, 50.0f));
  o.add<Image>([](Image& i) { i.sprite = "button"; });
  o.add<Text>([&](Text& t) { t.show(text); });
  return &o.add<Button>();
}

}  // namespace

VitalsPanel addVitals(Scene& scene, const VitalsParams& params) {
  VitalsPanel out;
  GameObject& panel = scene.create("vitals");
  out.panel = panel.ref();
  panel.add<RectTransform>([&](RectTransform& r) { r.size = params.canvas; });
  out.healthGauge = gauge(panel, "health", "health", 0.95f);
  out.thirstGauge = gauge(panel, "thirst", "thirst", 0.91f);
  out.hungerGauge = gauge(panel, "hunger", "hunger", 0.87f);
  // The warning labels are not part of the returned panel; PlayerHealth receives the references to
  // them below.
  Ref<Text> lowHealth = warning(panel, "Health is low: get out of the water", 0.95f);
  soundOnShow(lowHealth->gameObject(), "drown gurgle");
  Ref<Text> lowThirst = warning(panel, "Thirsty: drink a water bottle", 0.91f);
  Ref<Text> lowHunger = warning(panel, "Hungry: eat a food pack", 0.87f);

  // Over a veil on the whole screen, which takes every press beneath it.
  GameObject& failed = addElement(panel, "failed panel", Vec2(0.5f, 0.5f), params.canvas);
  out.failedPanel = failed.ref();
  failed.get<RectTransform>()->layer = 1;
  failed.add<Image>([](Image& i) { i.sprite = "veil"; });
  soundOnShow(failed, "death");
  // The title and buttons hang under the card, and the card under the failed panel, so the one
  // failedPanel reference covers them all.
  GameObject& card = addElement(failed, "failed card", Vec2(0.5f, 0.5f), Vec2(600.0f, 360.0f));
  card.add<Image>([](Image& i) { i.sprite = "panel"; });
  addElement(card, "failed title", Vec2(0.5f, 0.75f), Vec2(400.0f, 40.0f)).add<Text>([](Text& t) {
    t.show("You did not survive");
    t.fontSize = 28;
  });
  out.restartButton = panelButton(card, "failed restart", "Restart", 0.3f);
  out.menuButton = panelButton(card, "failed menu", "Menu", 0.7f);
  // Without controls the buttons are still made and returned, so a caller can bind them
  // afterwards, as the game scene does through its inventory.
  if (MenuInventory* controls = params.controls.get()) {
    out.restartButton->onClick.addListener(*controls, "Restart");
    out.menuButton->onClick.addListener(*controls, "Menubutton");
  }

  GameObject* player = params.player.get();
  // By this point the panel exists, so a missing player leaves only health empty in the result.
  if (!player) {
    scene.refuse(panel, "player", "no player to carry the vitals");
    return out;
  }
  out.health = &player->add<PlayerHealth>([&](PlayerHealth& h) {
    h.startingHealth = params.startingHealth;
    h.healthSlider = out.healthGauge;
    h.ignoregunplane = params.gunPlane;
    h.ThirstObject = out.thirstGauge;
    h.HungerObject = out.hungerGauge;
    h.Refillmsghealth = lowHealth;
    h.refillmsghunger = lowHunger;
    h.refillmsgthirst = lowThirst;
    // This list is a copy. HUD objects built later are added through the returned health, as the
    // game scene does.
    h.whenFailed = params.whenFailed;
    h.failedob = out.failedPanel;
  });
  return out;
}

}  // namespace tw
