/*
 * Composes the hook fishing scene from the shared content builders and exposes the HUD's labels as
 * named fields. The builder adds HookFixtureLabels to the HUD panel and copies each label
 * reference into the member that labelField finds for its key. describe uses the same lookup, so
 * field names and members agree.
 */
#include "support/scenes/hook_fixture_scene.h"

#include "game/state/resource_kinds.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "scenes/content/hook_hud.h"
#include "scenes/content/player.h"
#include "scenes/content/raft.h"
#include "scenes/content/sea.h"

namespace tw {
namespace {

using namespace hookfixture;

Ref<Text> HookFixtureLabels::*labelField(std::string_view key) {
  using L = HookFixtureLabels;
  static const std::pair<std::string_view, Ref<Text> L::*> fields[] = {
      {"barrels", &L::barrels}, {"cloth", &L::cloth},   {"bottle", &L::bottle}, {"metal", &L::metal},
      {"food", &L::food},       {"leaves", &L::leaves}, {"medic", &L::medic},   {"crates", &L::crates},
      {"oil", &L::oil},         {"bush", &L::bush},     {"plank", &L::plank}};
  for (const auto& [name, field] : fields)
    if (name == key) return field;
  // No member matches the key. Callers use the result directly, so a new labelled kind needs a row
  // in the table.
  return nullptr;
}

}  // namespace

void HookFixtureLabels::describe(ClassBuilder<HookFixtureLabels>& b) {
  for (const ResourceKind& k : kResourceKinds)
    if (k.labelTag) b.field(k.key, labelField(k.key));
}

void buildHookFixtureScene(Scene& scene) {
  GameObject& raft = addRaft(scene, {});
  addPlayer(scene, {});
  const HookHud hud = addHookHud(scene, {});
  scene.resolve(hud.panel)->add<HookFixtureLabels>([&](HookFixtureLabels& index) {
    for (const auto& [key, label] : hud.labels) index.*labelField(key) = label;
  });
  // Comes after the raft and HUD, whose references it takes.
  addLauncher(scene, {.position = kLauncher, .raft = raft.ref(), .forceBar = hud.forceBar, .throwButton = hud.throwButton});
  addSea(scene, {.surface = kSeaSurface});
  addDebris(scene, {.surface = kSeaSurface});
}

}  // namespace tw
