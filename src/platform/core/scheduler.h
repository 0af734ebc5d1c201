#pragma once
// Delayed calls, repeating calls and timed tasks. Calls store the component's
// object handle and a method looked up in its registration table; they are
// dropped, never run, once the object is destroyed (a scene load drops the
// old scene's calls this way). Everything runs in game time.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace tw {

class Scheduler {
 public:
  ~Scheduler();
  // Queue a call of `method` on `c` after delay seconds; repeating when period > 0 is given.
  void schedule(Component& c, const MethodInfo& method, double due, double period, bool repeating);
  void cancel(const Component& c);
  void cancel(const Component& c, std::string_view method);
  bool pending(const Component& c, std::string_view method) const;
  // Take over a started task that is waiting.
  void adopt(Component& c, Task::Handle task);

  // Run due calls (in due order; a repeating call at most once per frame), then due tasks.
  void runDue(double now, long frame);
  // Drop everything (engine shutdown).
  void clear();
  std::size_t callCount() const { return calls_.size(); }
  std::size_t taskCount() const { return tasks_.size(); }

 private:
  struct Call {
    ObjectRef object;
    Component* component;
    const MethodInfo* method;
    double due;
    double period;
    bool repeating;
    bool cancelled;
    unsigned long order;
  };
  struct Running {
    ObjectRef object;
    Task::Handle handle;
  };
  std::vector<Call> calls_;
  std::vector<Running> tasks_;
  // Spare lists for runDue's passes, kept for their room (a pass borrows one by moving it out).
  std::vector<std::pair<long long, unsigned long>> spareDue_;
  std::vector<Running> spareTasks_;
  unsigned long nextOrder_ = 0;
};

}  // namespace tw
