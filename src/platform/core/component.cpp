/*
 * Passes a component's enabling, calls by name and timed tasks on to its scene and the current
 * engine's scheduler. Names are resolved in the class's registration table before anything is
 * scheduled, so a wrong name is logged when the call is requested, not when it falls due.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace tw {
namespace {
const MethodInfo* lookup(const Component& c, std::string_view method) {
  const MethodInfo* m = c.info().method(method);
  if (!m)
    Log::error("no method \"" + std::string(method) + "\" on " + c.info().name() + " of object \"" +
               c.gameObject().name() + "\"");
  return m;
}
}  // namespace

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // refreshActive receives only the object, so the flag must already hold its new value.
  object_->scene().refreshActive(*object_);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::invoke(std::string_view method, float delay) {
  if (const MethodInfo* m = lookup(*this, method))
    Engine::current().scheduler().schedule(*this, *m, Time::time() + delay, 0.0, false);
}

void Component::invokeRepeating(std::string_view method, float delay, float period) {
  if (const MethodInfo* m = lookup(*this, method))
    Engine::current().scheduler().schedule(*this, *m, Time::time() + delay, period, true);
}

void Component::cancelInvoke() { Engine::current().scheduler().cancel(*this); }
void Component::cancelInvoke(std::string_view method) { Engine::current().scheduler().cancel(*this, method); }
bool Component::isInvoking(std::string_view method) const {
  return Engine::current().scheduler().pending(*this, method);
}

bool Component::callMethod(std::string_view method, std::string_view argument) {
  const MethodInfo* m = lookup(*this, method);
  if (!m) return false;
  if (!m->call(*this, argument)) {
    Log::error("cannot call " + info().name() + "." + std::string(method) + " with argument \"" +
               std::string(argument) + "\"");
    return false;
  }
  return true;
}

void Component::startTask(Task task) {
  // A task that is already done is dropped here and never reaches the scheduler.
  if (task.done()) return;
  Engine::current().scheduler().adopt(*this, task.release());
}

}  // namespace tw
