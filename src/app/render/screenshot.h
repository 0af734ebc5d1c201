#pragma once
// Screenshots of the frame being drawn.

#include <string>

namespace tw {

// Read the current framebuffer (width x height pixels, before the swap) and
// write it to `path`: a JPEG (quality kJpegQuality) when the name ends in
// ".jpg" or ".jpeg", whatever the letter case, else a PNG. False, with one
// error line, when it cannot.
inline constexpr int kJpegQuality = 85;
bool writeScreenshot(const std::string& path, int width, int height);

}  // namespace tw
