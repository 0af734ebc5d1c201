#include "platform/media/render_settings.h"

#include <algorithm>
#include <memory>

#include "platform/core/engine.h"

namespace tw {
namespace {
constexpr QualityPreset kPresets[RenderSettings::kQualityLevels] = {
    {"Fastest", false, 48}, {"Fast", false, 64},       {"Simple", true, 96},
    {"Good", true, 128},    {"Beautiful", true, 160}, {"Fantastic", true, 192},
};
}  // namespace

const QualityPreset& RenderSettings::preset(int level) { return kPresets[std::clamp(level, 0, kQualityLevels - 1)]; }

void RenderSettings::setQualityLevel(int level) {
  qualityLevel_ = std::clamp(level, 0, kQualityLevels - 1);
  shadows = quality().shadows;
}

RenderSettings& RenderSettings::current() {
  Engine& engine = Engine::current();
  if (RenderSettings* s = engine.service<RenderSettings>()) return *s;
  return engine.add(std::make_unique<RenderSettings>());
}

}  // namespace tw
