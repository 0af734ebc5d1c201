/*
 * Ends a task on an uncaught exception, frees coroutine frames still owned by a Task, and writes
 * into the promise the time and frame that Scheduler::runDue both checks before resuming.
 */
#include "platform/core/task.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tw {

void Task::promise_type::unhandled_exception() {
  // No exception escapes a task: it ends here with one error line.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("timed task ended by an exception: ") + e.what());
  } catch (...) {
    Log::error("timed task ended by an unknown exception");
  }
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
  Engine& e = Engine::current();
  h.promise().resumeAt = e.time() + seconds;
  // Even a wait of 0 seconds resumes no earlier than the next frame.
  h.promise().readyFrame = e.frameCount() + 1;
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
  Engine& e = Engine::current();
  // Zero satisfies the time check, leaving readyFrame alone to decide.
  h.promise().resumeAt = 0.0;
  h.promise().readyFrame = e.frameCount() + 1;
}

}  // namespace tw
