/*
 * Reads the framebuffer's pixels back, turns the rows over and has stb encode them, choosing the
 * format by the file name's extension.
 */
#include "app/render/screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/render/gl.h"
#include "platform/core/log.h"

namespace tw {
namespace {

bool namesJpeg(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Going through unsigned char matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

bool writeScreenshot(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::error("screenshot: nothing has been drawn to write to " + path);
    return false;
  }
  // Widened before multiplying, so that a large image does not overflow int.
  const std::size_t row = std::size_t(width) * 3;
  std::vector<unsigned char> pixels(row * std::size_t(height));
  // The default alignment of 4 pads rows: at width 5 a row of 15 bytes would take 16, and the read
  // would run past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom-up, PNG rows top-down.
  std::vector<unsigned char> flipped(pixels.size());
  // With height 3, output row 0 comes from GL row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&flipped[std::size_t(y) * row], &pixels[std::size_t(height - 1 - y) * row], row);
  const bool written = namesJpeg(path) ? stbi_write_jpg(path.c_str(), width, height, 3, flipped.data(), kJpegQuality)
                                       : stbi_write_png(path.c_str(), width, height, 3, flipped.data(), int(row));
  if (!written) {
    Log::error("screenshot: cannot write " + path);
    return false;
  }
  Log::info("screenshot written to " + path);
  return true;
}

}  // namespace tw
