#pragma once
// What the bot's parts share: its timings and thresholds, and small ways of
// reading what a player sees (gauges, labels, the store's counts).

#include <cstdio>
#include <string>

#include "app/play/autoplay_plan.h"
#include "game/state/resource_kinds.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/device/preference_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tw::autoplay_detail {

// Seconds of the run's clock a player takes between two taps.
inline constexpr double kTapPause = 0.25;
// After a hook comes back the bot looks at the catch for a moment before the next throw.
inline constexpr double kRestSeconds = 0.3;
// What it takes a full throw to reach before its own throws have told it.
inline constexpr float kFirstRangeGuess = 6.0f;
// The hook sweeps what lies this close to its way back.
inline constexpr float kSweepWidth = 0.9f;
// Land this far beyond a piece so that the way back passes through it.
inline constexpr float kOvershoot = 0.8f;
// Vital levels (gauge fills) at which the bot consumes: health later, as a kit always refills all of it.
inline constexpr float kDrinkBelow = 0.3f, kEatBelow = 0.3f, kHealBelow = 0.45f;
// A shark this close to the player (horizontally) is attacking.
inline constexpr float kSharkNear = 10.0f;
inline constexpr float kSharkGone = 12.0f;
// A video is asked for at most this often per kind, and waited for this long.
inline constexpr double kVideoEvery = 120.0;
inline constexpr double kVideoWait = 25.0;
// Game time without a quest or a craft after which the bot asks for a video for what it lacks most.
inline constexpr double kStuckSeconds = 600.0;
// An inventory errand that has not found its button within this long is put off.
inline constexpr double kErrandLimit = 8.0;
// The longest the inventory window takes to open.
inline constexpr double kWindowOpening = 1.5;

inline Vec3 flat(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }

inline float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(flat(a - b)); }

// Degrees to turn right from horizontal direction `from` to `to`.
inline float yawBetween(const Vec3& from, const Vec3& to) {
  const float cross = from.z * to.x - from.x * to.z;
  const float dot = from.x * to.x + from.z * to.z;
  return glm::degrees(std::atan2(cross, dot));
}

inline bool shown(const ObjectRef& o) {
  const GameObject* g = o.get();
  return g && g->activeInHierarchy();
}

inline float fill(const Ref<Image>& gauge) { return gauge ? static_cast<float>(gauge->fillAmount) : 1.0f; }

// The number after the '/' of a "have/need" label, or -1.
inline int needOf(const Ref<Text>& label) {
  if (!label) return -1;
  const std::string& t = label->text();
  const std::size_t slash = t.find('/');
  if (slash == std::string::npos) return -1;
  int n = -1;
  return std::sscanf(t.c_str() + slash + 1, "%d", &n) == 1 ? n : -1;
}

inline bool isUnder(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// " barrels=3 plank=1" (totals) or " barrels+3 plank+1" (a catch).
inline std::string counts(const Counts& c, char sign = '=') {
  std::string s;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i] != 0) s.append(" ").append(kResourceKinds[i].key).append(1, sign).append(std::to_string(c[i]));
  return s.empty() ? " none" : s;
}

inline int sum(const Counts& c) {
  int n = 0;
  for (int v : c) n += v;
  return n;
}

inline Counts stored() {
  Counts c{};
  if (PreferenceStore* store = PreferenceStore::current())
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = store->getInt(kResourceKinds[i].key);
  return c;
}

inline int storedInt(const char* key) {
  PreferenceStore* store = PreferenceStore::current();
  return store ? store->getInt(key) : 0;
}

}  // namespace tw::autoplay_detail
