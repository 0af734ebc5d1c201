#include "platform/ui/text.h"

namespace tw {

void Text::describe(ClassBuilder<Text>& b) { b.field("text", &Text::text).field("fontSize", &Text::fontSize); }

}  // namespace tw
