#include "game/flow/optimizegame.h"

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/media/camera.h"
#include "platform/media/particle_system.h"
#include "platform/media/render_settings.h"

namespace tw {
namespace {

struct MemoryTier {
  std::string_view logLine;
  int qualityLevel;
  bool shadowsOff;
  int maxParticles;
  float farClip;
};

// Half-open bands, so a device of exactly 1 GB or 2 GB gets the tier its
// size names and not the heaviest settings.
struct Band {
  int belowMB;
  MemoryTier tier;
};
constexpr Band kBands[] = {
    {1000, {"For 1 GB Ram", 1, true, 50, 100.0f}},
    {2000, {"For 2 GB Ram", 2, true, 50, 200.0f}},
    {3000, {"For 3 GB Ram", 3, true, 100, 500.0f}},
};
constexpr MemoryTier kTopTier{"For 4 GB Ram", 4, false, 500, 1000.0f};

const MemoryTier& tierFor(int memoryMB) {
  for (const Band& band : kBands)
    if (memoryMB < band.belowMB) return band.tier;
  return kTopTier;
}

}  // namespace

void OptimizeGame::start() {
  const MemoryTier& tier = tierFor(Device::current().systemMemoryMB());
  Log::info(tier.logLine);
  RenderSettings& render = RenderSettings::current();
  render.setQualityLevel(tier.qualityLevel);
  // The top tier keeps the shadows its quality level brings.
  if (tier.shadowsOff) render.shadows = false;
  const Scene& scene = gameObject().scene();
  for (ParticleSystem* particles : scene.findComponents<ParticleSystem>()) particles->maxParticles = tier.maxParticles;
  for (Camera* camera : scene.findComponents<Camera>())
    if (camera->isActiveAndEnabled()) camera->farClipPlane = tier.farClip;
}

}  // namespace tw
