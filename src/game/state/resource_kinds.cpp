/*
 * Finds rows of kResourceKinds by linear scan; results point into that static table, so callers
 * never free them.
 */
#include "game/state/resource_kinds.h"

namespace tw {
namespace {
template <class Pred>
const ResourceKind* findKind(Pred pred) {
  for (const ResourceKind& k : kResourceKinds)
    if (pred(k)) return &k;
  return nullptr;
}
}  // namespace

const ResourceKind* resourceByKey(std::string_view key) {
  return findKind([&](const ResourceKind& k) { return key == k.key; });
}

const ResourceKind* resourceByDebrisTag(std::string_view tag) {
  // Grass and wood have no debris tag, and comparing a string_view with a null pointer is
  // undefined.
  return findKind([&](const ResourceKind& k) { return k.debrisTag && tag == k.debrisTag; });
}

const ResourceKind* resourceByVideoName(std::string_view video) {
  return findKind([&](const ResourceKind& k) { return k.videoName && video == k.videoName; });
}

}  // namespace tw
