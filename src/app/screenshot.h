#pragma once
// PNG screenshots of the frame being drawn.

#include <string>

namespace tw {

// Read the current framebuffer (width x height pixels, before the swap) and
// write it to `path` as a PNG. False, with one error line, when it cannot.
bool writeScreenshot(const std::string& path, int width, int height);

}  // namespace tw
