/*
 * Keeps a start time per component: startedAt marks what it is asked about, and sweep drops the
 * unmarked entries and clears the marks.
 */
#include "app/render/clip_clock.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tw {

double ClipClock::startedAt(const Component& component, std::size_t count, double now) {
  const ObjectRef ref = component.gameObject().ref();
  // try_emplace leaves an existing entry untouched, so an unchanged count keeps its earlier time.
  const auto [it, fresh] = entries_.try_emplace(Key{ref.index(), ref.generation(), &component}, Entry{count, now, true});
  Entry& e = it->second;
  if (!fresh && e.count != count) e = Entry{count, now, true};
  e.seen = true;
  return e.since;
}

void ClipClock::sweep() {
  std::erase_if(entries_, [](auto& entry) { return !entry.second.seen; });
  for (auto& [key, entry] : entries_) entry.seen = false;
}

}  // namespace tw
