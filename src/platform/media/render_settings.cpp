/*
 * Holds the quality presets, applies them to the current settings, and converts colours to and
 * from text. A level is clamped before it indexes the preset table, so the table's order defines
 * the levels.
 */
#include "platform/media/render_settings.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace tw {
namespace {
constexpr QualityPreset kPresets[RenderSettings::kQualityLevels] = {
    {"Fastest", false, 48}, {"Fast", false, 64},       {"Simple", true, 96},
    {"Good", true, 128},    {"Beautiful", true, 160}, {"Fantastic", true, 192},
};
}  // namespace

FieldValue FieldTraits<Color>::read(const Color& c) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%g %g %g %g", c.r, c.g, c.b, c.a);
  return FieldValue::ofText(buf);
}

bool FieldTraits<Color>::write(Color& c, std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), ',', ' ');
  float r, g, b, a;
  char extra;
  // Returns 4 only for four numbers with nothing but spaces after them; otherwise c keeps its
  // value.
  if (std::sscanf(s.c_str(), "%f %f %f %f %c", &r, &g, &b, &a, &extra) != 4) return false;
  c = Color(r, g, b, a);
  return true;
}

const QualityPreset& RenderSettings::preset(int level) { return kPresets[std::clamp(level, 0, kQualityLevels - 1)]; }

// Level 9 becomes 5 and turns shadows on; level 1 turns them off. A shadows value set earlier by
// hand is overwritten.
void RenderSettings::setQualityLevel(int level) {
  qualityLevel_ = std::clamp(level, 0, kQualityLevels - 1);
  shadows = quality().shadows;
}

RenderSettings& RenderSettings::current() { return Engine::current().installed<RenderSettings>(); }

}  // namespace tw
