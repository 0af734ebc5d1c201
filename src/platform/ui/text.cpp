/*
 * Binds the text property's setter to show, so writes through it are counted too.
 */
#include "platform/ui/text.h"

namespace tw {

namespace detail {
thread_local unsigned long t_labelChanges = 0;
}  // namespace detail

void Text::describe(ClassBuilder<Text>& b) {
  b.property("text", &Text::text, &Text::show).field("fontSize", &Text::fontSize);
}

}  // namespace tw
