/*
 * Stores a line's two world-space end points, reached by index.
 */
#include "platform/media/line_renderer.h"

#include <cassert>

namespace tw {

void LineRenderer::describe(ClassBuilder<LineRenderer>& b) {
  b.field("start", &LineRenderer::start_).field("end", &LineRenderer::end_);
}

// The assert is the only range check; where asserts are compiled out, any index but 0 reaches
// end_.
void LineRenderer::setPosition(int index, const Vec3& world) {
  assert((index == 0 || index == 1) && "a line renderer has two points");
  (index == 0 ? start_ : end_) = world;
}

const Vec3& LineRenderer::position(int index) const {
  assert((index == 0 || index == 1) && "a line renderer has two points");
  return index == 0 ? start_ : end_;
}

}  // namespace tw
