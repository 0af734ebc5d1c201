/*
 * Builds the objects of the building quests and then fills a QuestManager with them. Pieces,
 * panels and count labels come first, made in quest order because the lists handed to the manager
 * carry no other link to the quest. The notices, the cleared screen, the burst and the orbit
 * camera follow, and the manager is set up once they exist. The buttons are bound after that,
 * since their listeners need the manager.
 */
#include "scenes/content/quests.h"

#include <string>

#include "game/presentation/countsmetcue.h"
#include "game/quests/questmanager.h"
#include "game/state/tags.h"
#include "platform/addons/orbit_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/content/content.h"

namespace tw {
namespace {

// Makes a sized and anchored object under the parent, or at the top level of the scene when parent
// is null.
GameObject& element(Scene& scene, GameObject* parent, const std::string& name, const Vec2& anchor, const Vec2& size) {
  GameObject& e = parent ? parent->addChild(name) : scene.create(name);
  e.add<RectTransform>([&](RectTransform& r) {
    r.anchor = anchor;
    r.size = size;
  });
  return e;
}

// Makes a top-level element with a picture and a text. The name serves twice, as the object's name
// and as its sprite, so renaming a panel also changes the picture it asks for.
GameObject& panel(Scene& scene, const std::string& name, const std::string& text, const Vec2& anchor, const Vec2& size) {
  GameObject& p = element(scene, nullptr, name, anchor, size);
  p.add<Image>([&](Image& i) { i.sprite = name; });
  p.add<Text>([&](Text& t) { t.show(text); });
  return p;
}

}  // namespace

QuestScreen addQuests(Scene& scene, const QuestsParams& params) {
  QuestScreen out;
  GameObject& root = scene.create("quests");
  root.add<AudioSource>();
  GameObject* raft = params.raft.get();
  // The later null tests on raft go with this check: they keep the rest of the function from using
  // a raft that isn't there.
  if (!raft) scene.refuse(root, "raft", "the quests need the raft to build on");

  for (std::size_t i = 0; i < params.pieces.size(); ++i) {
    GameObject& piece = addBox(scene, "raft piece", tags::kRaft, params.pieces[i], params.pieceSize, false);
    // The number is the piece's index in params.pieces, in out.pieces and in the manager's Raft
    // list, so piece 3 is the one quest 3 adds.
    piece.setName("raft piece " + std::to_string(i));
    addLook(piece, ShapeKind::Box, Vec3(0.55f, 0.38f, 0.22f));
    addRim(piece, params.pieceSize);
    if (raft) piece.setParent(raft);
    piece.setActive(false);  // until its quest is built
    out.pieces.push_back(&piece);
  }

  // One panel per quest, each with the quest's three kinds: a caption and a count label.
  // They stand right of where the inventory window opens, so that neither covers the other.
  std::vector<ObjectRef> panels;
  // Indexed by kind, and each inner list grows only when a quest asks for that kind. A label's
  // position is thus not its quest's number: a kind asked for by quests 0 and 3 alone has their
  // labels at 0 and 1.
  std::vector<Ref<Text>> labels[QuestManager::kKinds];
  for (int q = 0; q < QuestManager::kQuestCount; ++q) {
    GameObject& p = panel(scene, "quest panel " + std::to_string(q), "Quest " + std::to_string(q + 1),
                          Vec2(0.925f, 0.75f), Vec2(180.0f, 150.0f));
    // The height of the first row as a share of the panel; each kind moves down by 0.25, so three
    // kinds sit at 0.7, 0.45 and 0.2.
    float y = 0.7f;
    for (int kind : QuestManager::kindsOf(q)) {
      const std::string key = QuestManager::keyOf(kind);
      element(scene, &p, key + " caption", Vec2(0.3f, y), Vec2(100.0f, 28.0f)).add<Text>([&](Text& t) {
        t.show(capitalised(key));
      });
      labels[kind].push_back(&element(scene, &p, key + " needed", Vec2(0.75f, y), Vec2(80.0f, 28.0f)).add<Text>());
      y -= 0.25f;
    }
    // Met counts say so: the panel and the hammer pulse; building works as ever.
    p.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"ready"}; }).setEnabled(false);
    p.add<CountsMetCue>([&](CountsMetCue& c) {
      // The label just pushed for this quest is the last in its kind's list, so back() is right
      // only within this same pass of the outer loop.
      for (int kind : QuestManager::kindsOf(q)) c.counts.push_back(labels[kind].back());
      // Starts from the shared cue objects and then adds this quest's own panel, so the shared
      // ones pulse for whichever quest is ready but a panel only for its own.
      c.pulsing = params.readyCue;
      c.pulsing.push_back(&p);
    });
    panels.push_back(&p);
  }

  GameObject& notEnough = panel(scene, "not enough material", "Not enough material", Vec2(0.5f, 0.6f), Vec2(360, 60));
  soundOnShow(notEnough, "refusal");
  GameObject& building = panel(scene, "building", "Building...", Vec2(0.5f, 0.5f), Vec2(240, 60));
  GameObject& completed = panel(scene, "quest completed", "Quest completed", Vec2(0.5f, 0.7f), Vec2(300, 60));
  // Over the whole screen, so that nothing beneath it takes a press while it is up.
  GameObject& cleared = panel(scene, "cleared screen", "Quest cleared", Vec2(0.5f, 0.5f), params.canvas);
  cleared.get<Text>()->fontSize = 40;  // the title of a screen that covers the whole view
  soundOnShow(cleared, "cleared fanfare");
  auto clearedControl = [&](const char* name, const char* text, float x) -> Button& {
    // Both controls are children of the cleared screen, so they are shown and hidden along with
    // it.
    GameObject& c = element(scene, &cleared, name, Vec2(x, 0.3f), Vec2(200, 60));
    c.add<Image>([](Image& i) { i.sprite = "button"; });
    c.add<Text>([&](Text& t) { t.show(text); });
    return c.add<Button>();
  };
  Button& nextButton = clearedControl("next button", "Next", 0.3f);
  Button& menuButton = clearedControl("cleared menu button", "Menu", 0.7f);

  GameObject& burst = scene.create("craft burst");
  // Half a unit above the raft's origin; without a raft the burst stays where it was created.
  if (raft) burst.setPosition(raft->position() + Vec3(0.0f, 0.5f, 0.0f));
  ParticleSystem& particles = burst.add<ParticleSystem>([](ParticleSystem& p) { p.maxParticles = 150; });

  GameObject& orbit = scene.create("orbit camera");
  orbit.add<Camera>();
  orbit.add<OrbitCamera>([&](OrbitCamera& o) {
    o.target = params.raft;
    o.distance = params.orbitDistance;
    o.height = params.orbitHeight;
  });

  // Set up after the loop over the quests, because the assignments take the piece, panel and label
  // lists as they stand here; anything pushed later would not reach the manager.
  QuestManager& manager = root.add<QuestManager>([&](QuestManager& q) {
    q.Raft = out.pieces;
    q.Quests = panels;
    q.NotenoughCoins = &notEnough;
    q.Load = &building;
    q.QuestCompleted = &completed;
    q.ClearedScreen = &cleared;
    q.Hammar = params.hammer;
    q.Hammarbtn = params.hammerControl;
    q.HammarAnim = "hammering";
    q.playscreen = params.playscreen;
    q.craftparticle = &particles;
    q.Barrels = labels[QuestManager::kBarrels];
    q.cloth = labels[QuestManager::kCloth];
    q.Grasses = labels[QuestManager::kGrass];
    q.Woods = labels[QuestManager::kWood];
    q.planks = labels[QuestManager::kPlank];
    q.Bushes = labels[QuestManager::kBush];
    q.Leaves = labels[QuestManager::kLeaves];
    q.crates = labels[QuestManager::kCrates];
    q.metal = labels[QuestManager::kMetal];
    q.Hook = params.hook;
    q.Hookbtn = params.hookControl;
    q.btnsound = "click";
    q.player = params.player;
    q.camorbit = &orbit;
  });
  // The listener names the manager's method by a string, so a renamed method needs the same change
  // here. Without a hammer button nothing is bound.
  if (Button* build = params.hammerButton.get()) build->onClick.addListener(manager, "QuestBuild");
  nextButton.onClick.addListener(manager, "orbitoff");
  nextButton.onClick.addListener(manager, "btnsoundeffect");
  // The manager leaves the cleared screen up and the play screen down; the next control brings play back.
  nextButton.onClick.addListener([screen = cleared.ref(), play = params.playscreen] {
    // The handles are captured by value because addQuests has long returned when the button is
    // pressed, and each is tested because its object may be absent by then.
    if (GameObject* c = screen.get()) c->setActive(false);
    if (GameObject* p = play.get()) p->setActive(true);
  });

  out.manager = &manager;
  out.orbitCamera = &orbit;
  out.clearedScreen = &cleared;
  out.nextButton = &nextButton;
  out.menuButton = &menuButton;
  return out;
}

}  // namespace tw
