#pragma once
// How a reference to a media component reads in a registration table: like a
// reference to its object ("active", "inactive" or "none"; writing "active"
// or "inactive" switches the object). Each media header specialises
// FieldTraits<Ref<ItsClass>> with it.

#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/scene.h"

namespace tw {

template <class T>
struct ComponentRefTraits {
  static FieldValue read(const Ref<T>& r) { return FieldTraits<ObjectRef>::read(r.object()); }
  static bool write(Ref<T>& r, std::string_view text) {
    ObjectRef o = r.object();
    return FieldTraits<ObjectRef>::write(o, text);
  }
};

}  // namespace tw
