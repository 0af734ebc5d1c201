#include "game/hook/instantiatehook.h"

#include "game/hook/collideandgetobjectback.h"
#include "game/state/resource_kinds.h"
#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/media/line_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"

namespace tw {

void InstantiateHook::describe(ClassBuilder<InstantiateHook>& b) {
  b.field("Hook", &InstantiateHook::Hook)
      .field("Raft", &InstantiateHook::Raft)
      .field("ForceBar", &InstantiateHook::ForceBar)
      .field("enter", &InstantiateHook::enter)
      .field("hookob", &InstantiateHook::hookob)
      .field("hooktoshowoff", &InstantiateHook::hooktoshowoff)
      .field("fire", &InstantiateHook::fire)
      .field("firesound", &InstantiateHook::firesound)
      .field("loadsound", &InstantiateHook::loadsound)
      .field("check", &InstantiateHook::check)
      .classField("Fire", &InstantiateHook::Fire, false)
      .classField("findoff", &InstantiateHook::findoff, false)
      .method("PressForceApply", &InstantiateHook::PressForceApply)
      .method("UpForceApply", &InstantiateHook::UpForceApply)
      .method("Goahead", &InstantiateHook::Goahead);
}

void InstantiateHook::awake() {
  // The flags outlive scenes. A hook that was out when the last scene was
  // left took its completion with it, and the flags it left would keep the
  // tool buttons locked here: a launcher waking with no hook about starts clear.
  if (!hookOut()) {
    Fire = false;
    findoff = false;
  }
  checkHookTemplate();
  checkWhatTheHookFinds();
}

// What a thrown hook looks up as it starts: without the rest pose it never
// comes back (and the launcher stays blocked for good), without the rod tip,
// the player or the aim it flies wrong, without a label a catch goes unshown.
void InstantiateHook::checkWhatTheHookFinds() {
  Scene& scene = gameObject().scene();
  // The scene's objects wake one by one as it is built, and the tag index
  // holds only those awake: look at every object that will be active.
  const std::vector<GameObject*> objects = scene.allObjects();
  auto find = [&](std::string_view tag) -> const GameObject* {
    for (const GameObject* o : objects)
      if (o->tag() == tag && o->activeInHierarchy()) return o;
    return nullptr;
  };
  std::string missing;
  auto need = [&](bool there, const std::string& what) {
    if (!there) missing += (missing.empty() ? "" : ", ") + what;
  };
  for (const char* tag : {tags::kStartpoint, tags::kHookstartpoint, tags::kPlayer, tags::kInstant})
    need(find(tag), std::string("an object tagged \"") + tag + "\"");
  for (const ResourceKind& k : kResourceKinds) {
    if (!k.labelTag) continue;
    const GameObject* label = find(k.labelTag);
    need(label && label->get<Text>(), std::string("a text label tagged \"") + k.labelTag + "\"");
  }
  if (!missing.empty()) scene.refuse(gameObject(), "Hook", "the hook it throws needs " + missing);
}

// A hook template that cannot come back refuses the scene: returning at speed
// 0 or less, a hook sent far never moves back and blocks the launcher for good.
void InstantiateHook::checkHookTemplate() {
  Scene& scene = gameObject().scene();
  if (!Hook) {
    scene.refuse(gameObject(), "Hook", "no hook template");
    return;
  }
  bool hook = false;
  float speed = 0.0f;
  std::string lacks;  // what the flight and the capture need on the hook itself
  scene.inspect(*Hook, [&](const GameObject& root) {
    const auto* h = root.get<Collideandgetobjectback>();
    hook = h != nullptr;
    if (h) speed = h->Speedofhookback;
    auto need = [&](bool there, const char* what) {
      if (!there) lacks += (lacks.empty() ? "" : ", ") + std::string(what);
    };
    need(root.get<Rigidbody>(), "a Rigidbody");
    need(root.get<Collider>(), "a Collider");
    need(root.get<LineRenderer>(), "a LineRenderer");
    need(root.firstChild(), "a first child to carry the catch");
  });
  const std::string which = "template \"" + Hook->name + "\"";
  if (!hook) {
    scene.refuse(gameObject(), "Hook", which + " carries no Collideandgetobjectback");
  } else if (!lacks.empty()) {
    scene.refuse(gameObject(), "Hook", which + " lacks " + lacks);
  } else if (!(speed > 0.0f)) {
    scene.refuse(gameObject(), "Hook",
                 which + " has Speedofhookback " + FieldValue::ofNumber(speed).str() + "; it must be above 0");
  }
}

void InstantiateHook::start() { check = 0; }

void InstantiateHook::update() {
  if (enter && ForceBar) ForceBar->fillAmount = ForceBar->fillAmount + Time::deltaTime();
  if (!findoff) return;
  if (GameObject* model = hooktoshowoff.get()) model->setActive(true);
  if (check == 1) {
    playSound(loadsound);
    check = 0;
  }
}

void InstantiateHook::PressForceApply() {
  if (hookOut()) return;
  enter = true;
  playSound(loadsound);
}

void InstantiateHook::UpForceApply() {
  if (hookOut()) return;
  enter = false;
  Goahead();
  const float fill = ForceBar ? static_cast<float>(ForceBar->fillAmount) : 0.0f;
  if (GameObject* hook = hookob.get())
    if (auto* c = hook->get<Collideandgetobjectback>()) c->Forceget = fill * kFullForce;
  if (ForceBar) ForceBar->fillAmount = 0.0f;
}

void InstantiateHook::Goahead() {
  if (!Hook) return;  // refused when the scene was built
  GameObject& self = gameObject();
  GameObject& hook = self.scene().instantiate(*Hook, self.position(), self.rotation());
  hookob = hook.ref();
  if (GameObject* raft = Raft.get()) hook.setParent(raft, true);
  if (GameObject* model = hooktoshowoff.get()) model->setActive(false);
  if (auto* anim = self.getInParents<AnimationPlayer>()) anim->play(fire);
  playSound(firesound);
  check = 1;
  Fire = true;
  findoff = false;
}

bool InstantiateHook::hookOut() const { return gameObject().scene().anyComponent<Collideandgetobjectback>(); }

void InstantiateHook::playSound(const AudioClip& clip) {
  if (auto* audio = gameObject().getInParents<AudioSource>()) audio->playOneShot(clip);
}

}  // namespace tw
