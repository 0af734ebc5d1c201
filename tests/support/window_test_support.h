#pragma once
// Shared by the window tests: screenshots decoded for checks with a tolerance,
// SDL input pushed as a player's, and a small scene to draw.

#include <SDL.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/sea.h"

namespace tw::test {

struct Pixel {
  int r, g, b;
};

// A decoded screenshot (PNG or JPEG); empty when the file could not be read.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  Pixel at(int x, int y) const {
    const unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // Distinct colours, and the share of the most common one.
  std::pair<std::size_t, double> variety() const {
    std::map<int, int> counts;
    int most = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
      most = std::max(most, ++counts[rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]]);
    return {counts.size(), double(most) / double(width * height)};
  }
  // Mean of each channel.
  std::array<double, 3> mean() const {
    std::array<double, 3> m{};
    for (std::size_t i = 0; i < rgb.size(); ++i) m[i % 3] += rgb[i];
    for (double& c : m) c /= double(width * height);
    return m;
  }
};

inline Picture load(const std::string& path) {
  Picture pic;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 3);
  if (!data) return pic;
  pic.rgb.assign(data, data + std::size_t(pic.width) * pic.height * 3);
  stbi_image_free(data);
  return pic;
}

// A left-button press, release or a pointer move at window pixels (x, y).
inline void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

inline void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// Sea at 0, a red box ahead of a camera that looks slightly down at it.
inline GameObject& addSeaAndBox(Scene& scene) {
  scene.create("sea").add<Sea>();
  GameObject& box = scene.create("box");
  box.setPosition(Vec3(0.0f, 1.0f, 4.0f));
  box.add<MeshShape>([](MeshShape& m) {
    m.color = Vec3(0.9f, 0.1f, 0.1f);
    m.size = Vec3(2.0f);
  });
  GameObject& camera = scene.create("camera");
  camera.setPosition(Vec3(0.0f, 2.0f, -4.0f));
  camera.lookAt(Vec3(0.0f, 1.0f, 4.0f));
  camera.add<Camera>();
  return box;
}

}  // namespace tw::test
