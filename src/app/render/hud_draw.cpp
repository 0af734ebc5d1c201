#include "app/render/hud_draw.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "app/render/gl_program.h"

namespace tw {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
#ifdef TEXTURED
SCREEN_LINEAR out vec2 vUv;
#endif
SCREEN_LINEAR out vec4 vColor;
void main() {
#ifdef TEXTURED
  vUv = aUv;
#endif
  vColor = aColor;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
#ifdef TEXTURED
uniform sampler2D uAtlas;
SCREEN_LINEAR in vec2 vUv;
#endif
SCREEN_LINEAR in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = vColor * texture(uAtlas, vUv);
#else
  fragColor = vColor;
#endif
}
)";

GLuint link(ShaderDialect dialect, bool textured) {
  const char* define = textured ? "#define TEXTURED 1\n" : "";
  return linkProgram(dialect, {define, kVertex}, {define, kFragment}, textured ? "HUD's text" : "HUD's plain");
}

bool isWhite(const ImDrawVert& v, const ImVec2& white) { return v.uv.x == white.x && v.uv.y == white.y; }

bool alike(const ImDrawVert& p, const ImDrawVert& q) { return p.col == q.col && p.uv.x == q.uv.x && p.uv.y == q.uv.y; }

// Triangles fanned out of one corner of the polygon corners[i..j], each
// cutting it in the middle: short ones along the rim instead of slivers
// across the whole shape.
void split(const std::vector<GLuint>& corners, std::size_t i, std::size_t j, std::vector<GLuint>& out) {
  if (j - i < 2) return;
  const std::size_t k = (i + j) / 2;
  out.insert(out.end(), {corners[i], corners[k], corners[j]});
  split(corners, i, k, out);
  split(corners, k, j, out);
}

// ImGui fills a convex shape (a rounded panel, a disc) as a fan from its first
// corner: towards the far side its triangles are long slivers, and the
// rasteriser shades the blocks along every one of them again. Where the
// fan's corners all have one colour, the same polygon cut otherwise is the
// same picture: a constant colour interpolates to itself, and every pixel
// inside still falls to exactly one triangle. Returns the indices taken
// (0: no such fan starts here).
std::size_t refan(const ImDrawVert* vertices, const ImDrawIdx* tri, std::size_t left, unsigned offset,
                  std::vector<GLuint>& corners, std::vector<GLuint>& out) {
  constexpr std::size_t kLeast = 4;  // triangles: fewer gain nothing
  const ImDrawVert& hub = vertices[tri[0] + offset];
  std::size_t n = 0;
  while (n + 3 <= left && tri[n] == tri[0] && (n == 0 || tri[n + 1] == tri[n - 1]) &&
         alike(vertices[tri[n + 1] + offset], hub) && alike(vertices[tri[n + 2] + offset], hub))
    n += 3;
  if (n / 3 < kLeast) return 0;
  corners.clear();
  corners.push_back(tri[0] + offset);
  for (std::size_t t = 0; t < n; t += 3) corners.push_back(tri[t + 1] + offset);
  corners.push_back(tri[n - 1] + offset);
  split(corners, 0, corners.size() - 1, out);
  return n;
}

}  // namespace

void HudDraw::Bounds::add(const ImVec2& p, const ImVec2& scale) {
  low[0] = std::min(low[0], p.x * scale.x);
  low[1] = std::min(low[1], p.y * scale.y);
  high[0] = std::max(high[0], p.x * scale.x);
  high[1] = std::max(high[1], p.y * scale.y);
}

float HudDraw::Bounds::area() const {
  return high[0] < low[0] ? 0.0f : (high[0] - low[0]) * (high[1] - low[1]);
}

// Every change of program between two draws makes the software rasteriser
// keep a copy of its whole shader state (tens of KB) with the frame until the
// frame is drawn, for every frame in flight: the text program's pixels cost
// more, but a small plain run between text costs less drawn as text (the white
// pixel times its colour, the same picture) than the two changes round it.
// Runs of one program, one clip and one texture that follow each other are
// then one draw.
void HudDraw::takeSmallPlainRunsAsText() {
  for (Run& run : runs_)
    if (!run.textured && run.bounds.area() < kSmallPlainPixels) run.textured = true;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    Run& last = runs_[kept];
    const Run& next = runs_[i];
    if (i > 0 && last.textured == next.textured && last.texture == next.texture &&
        std::equal(std::begin(last.scissor), std::end(last.scissor), std::begin(next.scissor)) &&
        last.first + last.count == next.first) {
      last.count += next.count;
      continue;
    }
    if (i > 0) ++kept;
    runs_[kept] = next;
  }
  if (!runs_.empty()) runs_.resize(kept + 1);
}

bool HudDraw::init(ShaderDialect dialect) {
  textured_.id = link(dialect, true);
  plain_.id = link(dialect, false);
  if (!textured_.id || !plain_.id) return false;
  textured_.projection = glGetUniformLocation(textured_.id, "uProjection");
  plain_.projection = glGetUniformLocation(plain_.id, "uProjection");
  glUseProgram(textured_.id);
  glUniform1i(glGetUniformLocation(textured_.id, "uAtlas"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

void HudDraw::shutdown() {
  for (GLuint* p : {&textured_.id, &plain_.id}) {
    if (*p) glDeleteProgram(*p);
    *p = 0;
  }
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ebo_ = 0;
}

void HudDraw::draw(const ImDrawData& data) {
  draws_ = 0;
  triangles_ = 0;
  const int width = int(data.DisplaySize.x * data.FramebufferScale.x), height = int(data.DisplaySize.y * data.FramebufferScale.y);
  if (!vao_ || width <= 0 || height <= 0 || data.CmdListsCount == 0) return;
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;

  // What is changed here, to put back after.
  GLint program = 0, texture = 0, vao = 0, arrayBuffer = 0, activeTexture = 0, viewport[4], scissorBox[4];
  GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, blendEqRgb = 0, blendEqAlpha = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
  glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
  glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
  const GLboolean blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE), depth = glIsEnabled(GL_DEPTH_TEST),
                  stencil = glIsEnabled(GL_STENCIL_TEST), scissor = glIsEnabled(GL_SCISSOR_TEST);

  // Blended over the view, no depth or stencil, each command in its clip rectangle.
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  // ImGui's space runs from its display's top left to its bottom right.
  const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  const float projection[16] = {2.0f / (r - l), 0.0f, 0.0f, 0.0f, 0.0f, 2.0f / (t - b), 0.0f, 0.0f,
                                0.0f, 0.0f, -1.0f, 0.0f, (r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f};
  for (const Program* p : {&textured_, &plain_}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->projection, 1, GL_FALSE, projection);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);

  GLuint bound = 0;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    const ImDrawVert* vertices = list.VtxBuffer.Data;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)), vertices, GL_STREAM_DRAW);
    // Each command's triangles in runs of one kind, in their order: a run
    // of triangles all on the white pixel, then one with text, and so on.
    runs_.clear();
    indices_.clear();
    const ImVec2 scale = data.FramebufferScale, off = data.DisplayPos;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) continue;  // none is added: the HUD draws only shapes and text
      const ImVec2 low((cmd.ClipRect.x - off.x) * scale.x, (cmd.ClipRect.y - off.y) * scale.y);
      const ImVec2 high((cmd.ClipRect.z - off.x) * scale.x, (cmd.ClipRect.w - off.y) * scale.y);
      if (high.x <= low.x || high.y <= low.y) continue;
      const int box[4] = {int(low.x), int(float(height) - high.y), int(high.x - low.x), int(high.y - low.y)};
      const auto atlas = GLuint(reinterpret_cast<std::intptr_t>(cmd.TextureId));
      const ImDrawIdx* first = list.IdxBuffer.Data + cmd.IdxOffset;
      const unsigned count = cmd.ElemCount - cmd.ElemCount % 3;
      for (unsigned i = 0; i < count;) {
        const GLuint a = first[i] + cmd.VtxOffset, b = first[i + 1] + cmd.VtxOffset, c = first[i + 2] + cmd.VtxOffset;
        const bool textured = !(isWhite(vertices[a], white) && isWhite(vertices[b], white) && isWhite(vertices[c], white));
        if (runs_.empty() || i == 0 || runs_.back().textured != textured)
          runs_.push_back({GLsizei(indices_.size()), 0, textured, atlas, {box[0], box[1], box[2], box[3]}, {}});
        const std::size_t before = indices_.size();
        if (!textured) i += unsigned(refan(vertices, first + i, count - i, cmd.VtxOffset, corners_, indices_));
        if (indices_.size() == before) {
          indices_.insert(indices_.end(), {a, b, c});
          i += 3;
        }
        Run& run = runs_.back();
        run.count += GLsizei(indices_.size() - before);
        for (std::size_t k = before; k < indices_.size(); ++k) run.bounds.add(vertices[indices_[k]].pos, scale);
      }
    }
    takeSmallPlainRunsAsText();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(GLuint)), indices_.data(), GL_STREAM_DRAW);
    for (const Run& run : runs_) {
      glScissor(run.scissor[0], run.scissor[1], run.scissor[2], run.scissor[3]);
      glUseProgram(run.textured ? textured_.id : plain_.id);
      if (run.textured && run.texture != bound) glBindTexture(GL_TEXTURE_2D, bound = run.texture);
      glDrawElements(GL_TRIANGLES, run.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(std::uintptr_t(run.first) * sizeof(GLuint)));
      ++draws_;
      triangles_ += run.count / 3;
    }
  }

  glUseProgram(GLuint(program));
  glBindTexture(GL_TEXTURE_2D, GLuint(texture));
  glActiveTexture(GLenum(activeTexture));
  glBindVertexArray(GLuint(vao));
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
  glBlendEquationSeparate(GLenum(blendEqRgb), GLenum(blendEqAlpha));
  glBlendFuncSeparate(GLenum(blendSrcRgb), GLenum(blendDstRgb), GLenum(blendSrcAlpha), GLenum(blendDstAlpha));
  const auto restore = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
  restore(GL_BLEND, blend);
  restore(GL_CULL_FACE, cull);
  restore(GL_DEPTH_TEST, depth);
  restore(GL_STENCIL_TEST, stencil);
  restore(GL_SCISSOR_TEST, scissor);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
}

}  // namespace tw
