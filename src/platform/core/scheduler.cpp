#include "platform/core/scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace tw {
namespace {
// Game time accumulates frame by frame; a call due at 4 s must not slip a frame to rounding.
constexpr double kDueTolerance = 1e-6;
}  // namespace

Scheduler::~Scheduler() { clear(); }

void Scheduler::schedule(Component& c, const MethodInfo& method, double due, double period, bool repeating) {
  calls_.push_back(Call{c.gameObject().ref(), &c, &method, due, period, repeating, false, nextOrder_++});
}

void Scheduler::cancel(const Component& c) {
  for (Call& call : calls_)
    if (call.component == &c) call.cancelled = true;
}

void Scheduler::cancel(const Component& c, std::string_view method) {
  for (Call& call : calls_)
    if (call.component == &c && call.method->name == method) call.cancelled = true;
}

bool Scheduler::pending(const Component& c, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return call.component == &c && !call.cancelled && call.method->name == method && call.object.get();
  });
}

void Scheduler::adopt(Component& c, Task::Handle task) { tasks_.push_back(Running{c.gameObject().ref(), task}); }

void Scheduler::runDue(double now, long frame) {
  // Calls: pick those due now, run them in due order. Calls queued while
  // running wait for a later frame.
  // Calls due at the same moment run in the order they were scheduled: due
  // times are compared to the microsecond, so that rounding in accumulated
  // time does not decide which of two calls set for 13 s runs first.
  std::vector<std::pair<long long, unsigned long>> due = std::move(spareDue_);
  due.clear();
  for (const Call& call : calls_)
    if (!call.cancelled && call.due <= now + kDueTolerance) due.emplace_back(std::llround(call.due / kDueTolerance), call.order);
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    const unsigned long order = entry.second;
    auto it = std::find_if(calls_.begin(), calls_.end(), [order](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled || !it->object.get()) continue;
    Component* target = it->component;
    const MethodInfo* method = it->method;
    if (it->repeating) {
      it->due += it->period;
      // A repeating call runs at most once per frame, however short its period.
      if (it->due <= now) it->due = now + it->period;
    } else {
      it->cancelled = true;
    }
    method->call(*target, {});
  }
  spareDue_ = std::move(due);
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.object.get(); });

  // Tasks: resume those whose wait is over; drop those whose owner is gone.
  std::vector<Running> current = std::move(spareTasks_);
  current.clear();
  current.swap(tasks_);
  for (Running& t : current) {
    if (!t.object.get()) {
      t.handle.destroy();
      continue;
    }
    auto& p = t.handle.promise();
    if (frame >= p.readyFrame && p.resumeAt <= now + kDueTolerance) t.handle.resume();
    if (t.handle.done()) {
      t.handle.destroy();
    } else {
      tasks_.push_back(t);
    }
  }
  // Tasks started while resuming others were appended to the new list; keep both.
  current.clear();
  spareTasks_ = std::move(current);
}

void Scheduler::clear() {
  calls_.clear();
  for (Running& t : tasks_) t.handle.destroy();
  tasks_.clear();
}

}  // namespace tw
