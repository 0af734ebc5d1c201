// Frames in flight on a real GL context (SDL's offscreen driver).

#include "app/render/frame_fences.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/desktop/gl_driver.h"

namespace tw {
namespace {

TEST(FrameFencesTest, NeverMoreFramesInFlightThanTheLimit) {
  // The last argument leaves a driver already chosen in the environment in place.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // SDL reads these attributes when it creates the window and context, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("fences", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  ASSERT_NE(gl, nullptr) << SDL_GetError();
  keepGlDriverLoaded();

  for (int limit : {1, 2, 3}) {
    SCOPED_TRACE(limit);
    FrameFences fences(limit);
    // Six frames are more than the largest limit, so each limit is reached and then held.
    for (int frame = 0; frame < 6; ++frame) {
      // Waiting comes before the frame is drawn: with a limit of 2 at most one frame is left in
      // flight, and submitting this one makes two.
      fences.waitForRoom();
      EXPECT_LT(fences.inFlight(), limit);
      glClearColor(0.1f * float(frame), 0.2f, 0.3f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      SDL_GL_SwapWindow(window);
      fences.frameSubmitted();
      EXPECT_LE(fences.inFlight(), limit);
    }
    EXPECT_EQ(fences.inFlight(), limit) << "frames are fenced as they are submitted";
    // Done while the context is still current, as deleting GL fences needs one.
    fences.release();
    EXPECT_EQ(fences.inFlight(), 0);
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace
}  // namespace tw
