#pragma once
// Refusing a scene whose list field holds an entry that refers to nothing.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace tw {

// The first entry of `list` that refers to nothing refuses the scene, naming the field and the entry.
template <class List>
void refuseMissingEntry(GameObject& self, const char* field, const List& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i]) {
      self.scene().refuse(self, field, "entry " + std::to_string(i) + " refers to nothing");
      return;
    }
}

}  // namespace tw
