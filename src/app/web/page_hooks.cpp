#include "app/web/page_hooks.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/addons/first_person_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"

namespace tw {
namespace {

Engine* page = nullptr;
Vec2 canvasOrigin{0.0f};
float canvasScale = 1.0f;
std::string answer;  // the text the last text hook returned (valid until the next call)

}  // namespace

void installPageHooks(Engine& engine) { page = &engine; }

void reportHudCanvas(const Vec2& origin, float scale) {
  canvasOrigin = origin;
  canvasScale = scale;
}

}  // namespace tw

extern "C" {

// A store key's value, or -2147483648 when it is absent.
EMSCRIPTEN_KEEPALIVE int tw_store_value(const char* key) {
  const tw::PreferenceStore* store = tw::page ? tw::page->service<tw::PreferenceStore>() : nullptr;
  if (!store || !store->hasKey(key)) return INT32_MIN;
  return store->getInt(key);
}

EMSCRIPTEN_KEEPALIVE const char* tw_scene_name() {
  tw::answer = tw::page ? tw::page->scene().name() : "";
  return tw::answer.c_str();
}

EMSCRIPTEN_KEEPALIVE double tw_frames() { return tw::page ? double(tw::page->frameCount()) : 0.0; }

// "x y width height" in CSS pixels from the canvas's top left of the first active object named
// `name` with a rectangle, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* tw_ui_rect(const char* name) {
  tw::answer.clear();
  if (!tw::page) return tw::answer.c_str();
  const tw::Vec2 canvas = tw::Device::of(*tw::page).canvasSize();
  const tw::Vec2 o = tw::canvasOrigin;
  const float scale = tw::canvasScale;
  for (tw::GameObject* object : tw::page->scene().allObjects()) {
    const tw::RectTransform* rect = object->get<tw::RectTransform>();
    if (!object->activeInHierarchy() || !rect || !rect->enabled() || object->name() != name) continue;
    const tw::Rect r = rect->rectOn(canvas);
    char text[96];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", (o.x + r.min.x) * scale, (o.y + canvas.y - r.max.y) * scale,
                  r.size().x * scale, r.size().y * scale);
    tw::answer = text;
    break;
  }
  return tw::answer.c_str();
}

// Whether a press at the middle of the first active object named `name` reaches its button
// (no screen over it takes the press).
EMSCRIPTEN_KEEPALIVE int tw_reachable(const char* name) {
  if (!tw::page) return 0;
  const tw::Vec2 canvas = tw::Device::of(*tw::page).canvasSize();
  for (tw::GameObject* object : tw::page->scene().allObjects()) {
    const tw::RectTransform* rect = object->get<tw::RectTransform>();
    if (!object->activeInHierarchy() || !rect || !rect->enabled() || object->name() != name) continue;
    const tw::Button* reached = tw::buttonAtPointer(tw::page->scene(), canvas, rect->rectOn(canvas).centre());
    return reached && &reached->gameObject() == object && reached->usable() ? 1 : 0;
  }
  return 0;
}

// "x y z fx fz" of the first-person player: where it stands and which way it faces, or "" without one.
EMSCRIPTEN_KEEPALIVE const char* tw_player() {
  tw::answer.clear();
  if (!tw::page) return tw::answer.c_str();
  const tw::FirstPersonController* player = tw::page->scene().findComponent<tw::FirstPersonController>();
  if (!player) return tw::answer.c_str();
  const tw::Vec3 p = player->gameObject().position();
  const tw::Vec3 f = player->gameObject().forward();
  char text[128];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f %.3f", p.x, p.y, p.z, f.x, f.z);
  tw::answer = text;
  return tw::answer.c_str();
}

// A copy of the template named `name` at (x, y, z), as the scenario command
// "spawn" makes one; 0 when there is no such template.
EMSCRIPTEN_KEEPALIVE int tw_spawn(const char* name, float x, float y, float z) {
  const tw::Template* t = tw::Templates::find(name);
  if (!tw::page || !t) return 0;
  tw::page->scene().instantiate(*t, tw::Vec3(x, y, z), t->rotation);
  return 1;
}

}  // extern "C"
