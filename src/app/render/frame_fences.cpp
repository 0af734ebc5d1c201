#include "app/render/frame_fences.h"

namespace tw {
namespace {
constexpr GLuint64 kWaitStep = 100'000'000;  // ns; a wait that times out is simply repeated
}  // namespace

void FrameFences::waitForRoom() {
  while (static_cast<int>(fences_.size()) >= limit_) {
    GLsync oldest = fences_.front();
    fences_.pop_front();
    GLenum result = GL_TIMEOUT_EXPIRED;
    while (result == GL_TIMEOUT_EXPIRED) result = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitStep);
    glDeleteSync(oldest);
  }
}

void FrameFences::frameSubmitted() {
  if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(fence);
  // Without a fence nothing bounds the queue; finishing the frame does.
  else glFinish();
}

void FrameFences::release() {
  for (GLsync fence : fences_) glDeleteSync(fence);
  fences_.clear();
}

}  // namespace tw
