#pragma once
// Timed tasks: C++20 coroutines that wait seconds of game time or one frame
// between their steps.
//
//   Task Blink() {
//     co_await waitSeconds(2);   // two seconds of game time; frozen at time scale 0
//     co_await nextFrame();      // exactly one frame
//   }
//   startTask(Blink());          // from a component: runs to its first wait now
//
// A task belongs to the component that started it and is dropped, never
// resumed, once that component's object is destroyed.

#include <coroutine>
#include <exception>

namespace tw {

class Task {
 public:
  struct promise_type {
    double resumeAt = 0.0;     // game time at which a seconds-wait ends
    long readyFrame = 0;       // first frame on which the task may resume
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool done() const { return !handle_ || handle_.done(); }
  // Hands the coroutine over to the scheduler.
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Task(Handle h) : handle_(h) {}
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Wait this many seconds of game time.
inline WaitSeconds waitSeconds(double seconds) { return WaitSeconds{seconds}; }
// Wait until the next frame.
inline NextFrame nextFrame() { return NextFrame{}; }

}  // namespace tw
