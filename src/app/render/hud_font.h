#pragma once
// The HUD's font, rasterised at the size it is drawn at, so a window or page
// larger than the HUD's canvas shows sharp text rather than a stretched bitmap.

namespace tw {

class HudFont {
 public:
  // Add the font to ImGui's atlas at its canvas size; with its file missing
  // ImGui's own font stays and fit() does nothing.
  void load();
  // Rasterise it again for this many pixels a canvas unit, when that changes
  // the size (the OpenGL backend must be running).
  void fit(float pixelsPerUnit);

 private:
  bool loaded_ = false;
  float pixels_ = 0.0f;  // the size it is rasterised at
};

}  // namespace tw
