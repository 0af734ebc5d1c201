/*
 * Takes a snapshot of the game's state and words the first difference between two of them.
 * digestOf copies values out of the engine, its preference store, the scene and the hook's static
 * flags, so a digest stays as it was while the game runs on. differenceOf goes through two digests
 * in a fixed order and stops at the first mismatch, giving the played value before the recorded
 * one.
 */
#include "app/play/state_digest.h"

#include <cstdio>

#include "game/hook/collideandgetobjectback.h"
#include "game/hook/instantiatehook.h"
#include "game/shark/biteattackshark.h"
#include "platform/addons/first_person_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/device/preference_store.h"

namespace tw {
namespace {

std::string text(const Vec3& v) {
  char line[96];
  // Three decimals are for reading only where same() decides: a smaller drift is still reported,
  // with two positions that look alike.
  std::snprintf(line, sizeof line, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
  return line;
}

std::string text(const std::optional<Vec3>& v) { return v ? text(*v) : std::string("absent"); }

// Positions compare exactly: a replayed run computes the same floats or it has gone astray.
bool same(const std::optional<Vec3>& a, const std::optional<Vec3>& b) {
  if (a.has_value() != b.has_value()) return false;
  // Both are present or both absent by now, so testing `a` alone guards both dereferences.
  return !a || (a->x == b->x && a->y == b->y && a->z == b->z);
}

}  // namespace

StateDigest digestOf(Engine& engine) {
  StateDigest d;
  d.frame = engine.frameCount();
  // Without a store the map stays empty, which compares as if every key were absent.
  if (const PreferenceStore* store = engine.service<PreferenceStore>())
    for (const auto& [key, value] : store->entries()) d.store.emplace(key, value);
  Scene& scene = engine.scene();
  if (const FirstPersonController* player = scene.findComponent<FirstPersonController>())
    d.player = player->gameObject().position();
  if (const BiteAttackShark* shark = scene.findComponent<BiteAttackShark>()) d.shark = shark->gameObject().position();
  d.objects = scene.objectCount();
  const Collideandgetobjectback* hook = scene.findComponent<Collideandgetobjectback>();
  if (!InstantiateHook::Fire && !hook) {
    d.hook = "in";
  } else {
    d.hook = std::string("out") + (InstantiateHook::Fire ? " fired" : "") + (InstantiateHook::findoff ? " found" : "");
    // The hook's position is kept only as this text, so it is compared to three decimals, not
    // exactly.
    if (hook) d.hook += " at " + text(hook->gameObject().position());
  }
  return d;
}

std::string differenceOf(const StateDigest& recorded, const StateDigest& played) {
  // The store first, key by key in order: what the game saved is what a player keeps.
  auto r = recorded.store.begin(), p = played.store.begin();
  // Both maps are sorted by key, so the smaller key at the front is missing from the other side.
  // With recorded grass 2, wood 13 and played wood 12, grass is reported absent and wood is not
  // reached.
  while (r != recorded.store.end() || p != played.store.end()) {
    if (p == played.store.end() || (r != recorded.store.end() && r->first < p->first))
      return "store \"" + r->first + "\" is absent, recorded " + std::to_string(r->second);
    if (r == recorded.store.end() || p->first < r->first)
      return "store \"" + p->first + "\" is " + std::to_string(p->second) + ", recorded absent";
    if (r->second != p->second)
      return "store \"" + r->first + "\" is " + std::to_string(p->second) + ", recorded " + std::to_string(r->second);
    ++r;
    ++p;
  }
  if (!same(recorded.player, played.player))
    return "player at " + text(played.player) + ", recorded " + text(recorded.player);
  if (!same(recorded.shark, played.shark))
    return "shark at " + text(played.shark) + ", recorded " + text(recorded.shark);
  if (recorded.objects != played.objects)
    return std::to_string(played.objects) + " objects, recorded " + std::to_string(recorded.objects);
  if (recorded.hook != played.hook) return "hook " + played.hook + ", recorded " + recorded.hook;
  return {};
}

}  // namespace tw
