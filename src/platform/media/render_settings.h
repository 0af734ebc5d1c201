#pragma once
// Global rendering settings: fog, quality level and shadows. One per engine;
// game code changes them (under-water fog, quality by device memory) and the
// window front end draws with them every frame. They are not part of a scene,
// so they stay in force across scene loads.
//
// A quality level is an index into the quality presets below. Switching to a
// level applies its preset (shadows included); code may change shadows
// afterwards.

#include <glm/vec4.hpp>
#include <string_view>

#include "platform/core/reflection.h"

namespace tw {

// A colour: red, green, blue, alpha in [0, 1].
using Color = glm::vec4;

// A colour field reads and writes as four numbers, "r g b a" (commas allowed).
template <>
struct FieldTraits<Color> {
  static FieldValue read(const Color& c);
  static bool write(Color& c, std::string_view text);
};

struct QualityPreset {
  const char* name;
  bool shadows;
  int seaCells;  // grid cells along each side of the sea plane
};

class RenderSettings {
 public:
  static constexpr int kQualityLevels = 6;
  static constexpr int kDefaultQualityLevel = 5;

  // ---- fog (exponential: a surface d units away keeps exp(-density * d) of its colour) ----
  bool fog = true;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.002f;

  // ---- quality ----
  // Switch to a level, clamped to [0, kQualityLevels - 1], and apply its preset.
  void setQualityLevel(int level);
  int qualityLevel() const { return qualityLevel_; }
  const QualityPreset& quality() const { return preset(qualityLevel_); }
  // The preset of a level (clamped).
  static const QualityPreset& preset(int level);
  bool shadows = preset(kDefaultQualityLevel).shadows;

  // The settings of the current engine (installPlatform adds them).
  static RenderSettings& current();

 private:
  int qualityLevel_ = kDefaultQualityLevel;
};

}  // namespace tw
