#pragma once
// Draws ImGui's draw data: the HUD, the settings screen, the ads. Triangles
// that take their colour from the font atlas's white pixel alone (panels,
// gauges, frames, rings: most of the HUD's pixels) go through a program that
// does not sample the atlas, which the software rasteriser pays for per
// pixel; text goes through one that does. The picture is the one ImGui's own
// OpenGL renderer gives: the white pixel multiplies a colour by one, and the
// triangles keep their order. A shape ImGui fills as a fan of one colour is
// cut into triangles without its long slivers, covering the same pixels.

#include <vector>

#include "app/render/gl_program.h"

struct ImDrawData;
struct ImVec2;

namespace tw {

class HudDraw {
 public:
  bool init(ShaderDialect dialect = ShaderDialect::Desktop330);
  void shutdown();
  // Over what is on the screen; the GL state it changes is put back as it was.
  void draw(const ImDrawData& data);
  // Draw calls of the last draw().
  int lastDraws() const { return draws_; }
  // Triangles of the last draw().
  long lastTriangles() const { return triangles_; }

 private:
  struct Program {
    GLuint id = 0;
    GLint projection = -1;
  };
  Program textured_, plain_;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  // The framebuffer pixels a run's triangles span.
  struct Bounds {
    float low[2] = {1e30f, 1e30f}, high[2] = {-1e30f, -1e30f};
    void add(const ImVec2& p, const ImVec2& scale);
    float area() const;
  };
  // A run of one draw list's triangles of one kind (plain or textured) in one clip.
  struct Run {
    GLsizei first, count;
    bool textured;
    GLuint texture;
    int scissor[4];
    Bounds bounds;
  };
  // A plain run spanning fewer pixels than this is drawn by the text program
  // (about two of the rasteriser's 64-pixel tiles).
  static constexpr float kSmallPlainPixels = 8192.0f;
  void takeSmallPlainRunsAsText();
  std::vector<GLuint> indices_;  // this frame's, with each command's vertex offset added
  std::vector<GLuint> corners_;  // a fan's corners, in order
  std::vector<Run> runs_;        // and its runs, kept to spare an allocation a frame
  int draws_ = 0;
  long triangles_ = 0;
};

}  // namespace tw
