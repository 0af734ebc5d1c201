#include "scenes/content/inventory.h"

#include <string>
#include <vector>

#include "game/inventory/menuinventory.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/content/content.h"
#include "scenes/content/sliding_panel.h"

namespace tw {
namespace {

using M = MenuInventory;

Ref<Text> label(GameObject& parent, std::string name, const Vec2& anchor, const char* text = "") {
  return &addElement(parent, std::move(name), anchor, Vec2(160.0f, 20.0f)).add<Text>([&](Text& t) { t.show(text); });
}

Ref<Button> button(GameObject& parent, std::string name, const char* text, const Vec2& anchor,
                   const Vec2& size = Vec2(140.0f, 40.0f)) {
  GameObject& o = addElement(parent, std::move(name), anchor, size);
  o.add<Image>([](Image& i) { i.sprite = "button"; });
  o.add<Text>([&](Text& t) { t.show(text); });
  return &o.add<Button>();
}

// A recipe's title, on one line across its entry.
void title(GameObject& entry, const char* text) {
  addElement(entry, "title", Vec2(0.5f, 0.8f), Vec2(400.0f, 24.0f)).add<Text>([&](Text& t) { t.show(text); });
}

// The window's messages stand in a strip along its bottom, one place each, so
// that those the window shows together ("Converting..." with "Converted", a
// craft's with a conversion's) never cover one another or the recipes: a
// column for crafting, one for conversion, one for using and refusals.
constexpr float kMessageColumns[] = {0.22f, 0.5f, 0.78f};
constexpr float kMessageRows[] = {0.135f, 0.088f, 0.042f};
constexpr Vec2 kMessageSize{240.0f, 24.0f};
Vec2 messageSlot(int column, int row) { return Vec2(kMessageColumns[column], kMessageRows[row]); }

// A message line whose text the panel sets.
Ref<Text> message(GameObject& parent, const char* name, const Vec2& anchor) {
  return &addElement(parent, name, anchor, kMessageSize).add<Text>();
}

// An indicator: an object with a line of text, hidden by the panel as it starts.
ObjectRef indicator(GameObject& parent, const char* name, const char* text, const Vec2& anchor) {
  GameObject& o = addElement(parent, name, anchor, kMessageSize);
  o.add<Text>([&](Text& t) { t.show(text); });
  return o.ref();
}

void bind(const Ref<Button>& b, MenuInventory& target, const char* method) {
  if (b) b->onClick.addListener(target, method);
}

void setShown(ObjectRef o, bool shown) {
  if (GameObject* g = o.get()) g->setActive(shown);
}

// The counters, in the resource kinds' order, down the window's left column.
struct CounterSlot {
  Ref<Text> M::*field;
  const char* name;
};
constexpr CounterSlot kCounterSlots[] = {
    {&M::BarrelValues, "barrels"}, {&M::ClothValues, "cloth"},   {&M::WaterBottleValues, "bottle"},
    {&M::MetalValues, "metal"},    {&M::SeaFoodValues, "food"},  {&M::GrassValues, "grass"},
    {&M::LeavesValues, "leaves"},  {&M::MedicValues, "medic"},   {&M::CratesValues, "crates"},
    {&M::WoodValues, "wood"},      {&M::OilcaneValues, "oil"},   {&M::BushesValues, "bush"},
    {&M::WoodplankValues, "plank"}};

// A recipe entry: a title, its progress labels and its button.
struct Entry {
  const char* name;
  const char* title;
  Vec2 anchor;
  std::vector<std::pair<Ref<Text> M::*, const char*>> progress;
  const char* method;
};

}  // namespace

InventoryPanel addInventory(Scene& scene, const InventoryParams& params) {
  InventoryPanel out;
  GameObject& panel = scene.create("inventory panel");
  out.panel = panel.ref();
  panel.add<RectTransform>([&](RectTransform& r) { r.size = params.canvas; });
  panel.add<AudioSource>();

  GameObject& openObject = addElement(panel, "inventory button", Vec2(0.86f, 0.93f), Vec2(100.0f, 100.0f));
  openObject.add<Image>([](Image& i) { i.sprite = "inventory"; });
  openObject.add<Text>([](Text& t) { t.show("Inventory"); });
  openObject.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"inventoryhint"}; });
  out.openButton = &openObject.add<Button>();

  // The two teaching lines, each in a row of its own since both may be up at
  // once (the hammer's after a minute, the spear's at the first bite); made
  // before the window so that the open window is drawn over them.
  GameObject& hint = addElement(panel, "hammer hint", Vec2(0.5f, 0.85f), Vec2(600.0f, 40.0f));
  hint.add<Text>([](Text& t) { t.show("Open the inventory with {Inventory} and craft a hammer: it builds the raft"); });
  GameObject& spearHint = addElement(panel, "spear hint", Vec2(0.5f, 0.79f), Vec2(600.0f, 40.0f));
  spearHint.add<Text>([](Text& t) { t.show("Open the inventory with {Inventory} and craft a spear: a thrust drives the shark off"); });

  // The window slides in as it opens. Its tabs show one page each: the items
  // (recipes, conversions, consumables) and the free resources (reward videos);
  // the counters stand beside both. It rests a little above the middle, clear
  // of the tool buttons along the bottom.
  const Vec2 windowSize(900.0f, 520.0f), kWindowRest(0.0f, 24.0f);
  const SlidingPanel slider = addSlidingPanel(scene, {.name = "inventory window",
                                                      .parent = panel.ref(),
                                                      .position = kWindowRest,
                                                      .size = windowSize,
                                                      .tabs = {"Items", "Free resources"}});
  GameObject& window = *slider.panel.get();
  out.window = window.ref();
  // Every action in the window answers with a sound: it opens, closes and turns its pages.
  soundOnShow(window, "inventory open");
  out.closeButton = button(window, "close", "Close", Vec2(0.93f, 0.93f), Vec2(80.0f, 40.0f));
  soundOnClick(*out.closeButton, "panel close");
  for (const Ref<Button>& tab : slider.tabButtons) soundOnClick(*tab.get(), "tab page");
  GameObject& items = addElement(window, "items page", Vec2(0.5f, 0.5f), windowSize);
  GameObject& freePage = addElement(window, "free resources page", Vec2(0.5f, 0.5f), windowSize);
  out.freeResources = freePage.ref();
  freePage.setActive(false);
  const std::vector<ObjectRef> pages{items.ref(), freePage.ref()};
  for (std::size_t i = 0; i < slider.tabButtons.size(); ++i)
    slider.tabButtons[i]->onClick.addListener([pages, i] {
      for (std::size_t p = 0; p < pages.size(); ++p) setShown(pages[p], p == i);
    });
  out.tabButtons = slider.tabButtons;

  GameObject& burst = addElement(panel, "craft burst", Vec2(0.5f, 0.5f), Vec2(10.0f, 10.0f));
  Ref<ParticleSystem> particle = &burst.add<ParticleSystem>([](ParticleSystem& p) { p.maxParticles = 200; });

  auto toolButton = [&](const Ref<Button>& given, const char* name, const char* text, float x) {
    return given ? given : button(panel, name, text, Vec2(x, 0.1f), Vec2(100.0f, 100.0f));
  };
  out.hammerButton = toolButton(params.hammerButton, "hammer button", "Hammer", 0.7f);
  out.spearButton = toolButton(params.spearButton, "spear button", "Spear", 0.8f);
  for (const Ref<Button>* b : {&out.hammerButton, &out.spearButton})
    if (Button* tool = b->get()) soundOnClick(*tool, "tool draw");
  // The hammer pulses when a quest can be built (see the quests' cue).
  if (Button* hammer = out.hammerButton.get(); hammer && !params.hammerButton)
    hammer->gameObject().add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"ready"}; }).setEnabled(false);

  out.pauseButton = button(panel, "pause button", "Pause", Vec2(0.95f, 0.94f), Vec2(80.0f, 50.0f));
  // The pause screen holds the game: a veil over the whole window, drawn over
  // every other control of the scene, takes every press beneath its card.
  GameObject& pause = addElement(panel, "pause panel", Vec2(0.5f, 0.5f), params.canvas);
  out.pausePanel = pause.ref();
  pause.get<RectTransform>()->layer = 1;
  pause.add<Image>([](Image& i) { i.sprite = "veil"; });
  GameObject& card = addElement(pause, "pause card", Vec2(0.5f, 0.5f), Vec2(400.0f, 340.0f));
  card.add<Image>([](Image& i) { i.sprite = "panel"; });
  card.add<Text>([](Text& t) { t.show("Paused"); });
  // The player's settings screen, opened by the front end over the paused game;
  // where the front end has none, the card holds three buttons, further apart.
  const bool settings = Device::current().hasSettingsScreen();
  const float step = settings ? 0.2f : 0.3f;
  float y = 0.76f;
  out.resumeButton = button(card, "resume", "Resume", Vec2(0.5f, y));
  if (settings) {
    out.settingsButton = button(card, "pause settings", "Settings", Vec2(0.5f, y -= step));
    out.settingsButton->onClick.addListener([] { Device::current().openSettingsScreen(); });
  }
  Ref<Button> pauseRestart = button(card, "pause restart", "Restart", Vec2(0.5f, y -= step));
  Ref<Button> pauseMenu = button(card, "pause menu", "Menu", Vec2(0.5f, y -= step));

  MenuInventory& m = panel.add<MenuInventory>([&](MenuInventory& m) {
    m.craftparticle = particle;
    // Each count with its resource's name before it.
    GameObject& counters = addElement(window, "counters", Vec2(0.12f, 0.56f), Vec2(180.0f, 420.0f));
    float y = 0.96f;
    for (const CounterSlot& c : kCounterSlots) {
      addElement(counters, std::string("name ") + c.name, Vec2(0.35f, y), Vec2(110.0f, 20.0f)).add<Text>([&](Text& t) {
        t.show(capitalised(c.name));
      });
      m.*c.field = &addElement(counters, std::string("count ") + c.name, Vec2(0.85f, y), Vec2(50.0f, 20.0f)).add<Text>();
      y -= 0.076f;
    }
    const Entry entries[] = {
        {"hammer recipe", "Hammer: 2 metal, 2 wood, 2 grass", Vec2(0.45f, 0.85f),
         {{&M::metalValueneedinHammarCraft, "metal"},
          {&M::WoodValueneedinHammarCraft, "wood"},
          {&M::GrassValueneedinHammarCraft, "grass"}},
         "Hammarcraft"},
        {"spear recipe", "Spear: 5 metal, 5 wood, 5 grass", Vec2(0.45f, 0.67f),
         {{&M::metalValueneedinSpearCraft, "metal"},
          {&M::WoodValueneedinSpearCraft, "wood"},
          {&M::GrassValueneedinSpearCraft, "grass"}},
         "Spearcraft"},
        {"wood conversion", "Wood: 3 crates, 3 planks, 3 barrels", Vec2(0.45f, 0.49f),
         {{&M::CratesValuesinconversion, "crates"},
          {&M::WoodplankValuesinconversion, "plank"},
          {&M::BarrelValuesinconversion, "barrels"}},
         "WoodConvert"},
        {"grass conversion", "Grass: 5 bushes, 5 leaves", Vec2(0.45f, 0.31f),
         {{&M::BushesValuesinconversion, "bush"}, {&M::LeavesValuesinconverion, "leaves"}},
         "GrassConvert"},
    };
    for (const Entry& e : entries) {
      GameObject& entry = addElement(items, e.name, e.anchor, Vec2(420.0f, 90.0f));
      m.elseallInventory.push_back(entry.ref());
      title(entry, e.title);
      float x = 0.15f;
      for (const auto& [field, what] : e.progress) {
        m.*field = label(entry, std::string("need ") + what, Vec2(x, 0.45f));
        x += 0.25f;
      }
      bind(button(entry, "make", "Make", Vec2(0.88f, 0.45f), Vec2(90.0f, 40.0f)), m, e.method);
    }
    GameObject& consumables = addElement(items, "consumables", Vec2(0.85f, 0.58f), Vec2(200.0f, 300.0f));
    m.elseallInventory.push_back(consumables.ref());
    bind(button(consumables, "drink", "Drink water", Vec2(0.5f, 0.8f)), m, "UseofWaterbottle");
    bind(button(consumables, "eat", "Eat food", Vec2(0.5f, 0.5f)), m, "Useoffoodpack");
    bind(button(consumables, "heal", "Use medic kit", Vec2(0.5f, 0.2f)), m, "Useofhealthkit");

    // The hint's own hammer entry, shown alone while the hint is up, on the
    // items page only (the free resources page shows its own).
    GameObject& hinted = addElement(items, "hinted hammer recipe", Vec2(0.5f, 0.5f), Vec2(420.0f, 90.0f));
    m.HammarActiveinInventory = hinted.ref();
    title(hinted, "Craft the hammer: 2 metal, 2 wood, 2 grass");
    bind(button(hinted, "make", "Make", Vec2(0.88f, 0.45f), Vec2(90.0f, 40.0f)), m, "Hammarcraft");
    // The spear's, shown while the shark's spear hint is up, below the
    // hammer's as both hints may be.
    GameObject& hintedSpear = addElement(items, "hinted spear recipe", Vec2(0.5f, 0.3f), Vec2(420.0f, 90.0f));
    out.hintedSpear = hintedSpear.ref();
    title(hintedSpear, "Craft the spear: 5 metal, 5 wood, 5 grass");
    bind(button(hintedSpear, "make", "Make", Vec2(0.88f, 0.45f), Vec2(90.0f, 40.0f)), m, "Spearcraft");
    hintedSpear.setActive(false);

    // Where the window rests, over its strip: not in it, so that a message
    // outlives the window being closed as it would on its own.
    GameObject& messages = addElement(panel, "messages", Vec2(0.5f, 0.5f), windowSize);
    messages.get<RectTransform>()->anchoredPosition = kWindowRest;
    m.LoadingObjectCraft = indicator(messages, "crafting", "Crafting...", messageSlot(0, 0));
    m.craftdone = indicator(messages, "craft done", "Crafted", messageSlot(0, 1));
    m.LoadingObjectConvert = indicator(messages, "converting", "Converting...", messageSlot(1, 0));
    m.converiondone = indicator(messages, "conversion done", "Converted", messageSlot(1, 1));
    m.LoadingObjectUse = indicator(messages, "using", "Using...", messageSlot(2, 0));
    m.notenoughobjects = indicator(messages, "not enough", "Not enough resources", messageSlot(2, 2));
    soundOnShow(*m.notenoughobjects.get(), "refusal");
    m.HammarWorking = out.hammerButton;
    m.SpearWorking = out.spearButton;
    m.CraftMessageDisplay = message(messages, "craft message", messageSlot(0, 2));
    m.ConvertMessageDisplay = message(messages, "convert message", messageSlot(1, 2));
    m.btnsound = "btnsound";
    m.equipsound = "equipsound";
    m.usesound = "usesound";
    m.ConsumeMessageDisplay = message(messages, "consume message", messageSlot(2, 1));
    m.Hammarcrafttutorial = hint.ref();
    m.Animofinventorybtn = openObject.ref();
  });
  out.inventory = &m;

  // Scene wiring: windows and panels open and close around the handlers.
  window.setActive(false);
  pause.setActive(false);
  hint.setActive(false);
  spearHint.setActive(false);
  out.hammerHint = hint.ref();
  out.spearHint = spearHint.ref();
  out.hintedHammer = m.HammarActiveinInventory;
  out.entries = m.elseallInventory;
  out.openButton->onClick.addListener([w = out.window] { setShown(w, true); });
  bind(out.openButton, m, "StopTimeWhenrefill");
  out.closeButton->onClick.addListener([w = out.window, hinted = std::vector<ObjectRef>{out.hintedHammer, out.hintedSpear},
                                        tips = std::vector<ObjectRef>{out.hammerHint, out.spearHint}, others = out.entries] {
    setShown(w, false);
    for (ObjectRef o : hinted) setShown(o, false);
    for (ObjectRef o : tips) setShown(o, false);
    for (ObjectRef o : others) setShown(o, true);
  });
  bind(out.closeButton, m, "StartTimeWhenrefill");
  bind(out.pauseButton, m, "Pausebutton");
  out.pauseButton->onClick.addListener([p = out.pausePanel] { setShown(p, true); });
  bind(out.resumeButton, m, "resumebutton");
  out.resumeButton->onClick.addListener([p = out.pausePanel] { setShown(p, false); });
  bind(pauseRestart, m, "Restart");
  bind(pauseMenu, m, "Menubutton");
  for (const Ref<Button>* b : {&out.openButton, &out.pauseButton, &out.hammerButton, &out.spearButton})
    if (*b) out.controls.push_back(b->object());
  for (const Ref<Button>& b : params.restartButtons) bind(b, m, "Restart");
  for (const Ref<Button>& b : params.menuButtons) bind(b, m, "Menubutton");
  for (const Ref<Button>& b : params.nextButtons) bind(b, m, "Nextbutton");
  return out;
}

}  // namespace tw
