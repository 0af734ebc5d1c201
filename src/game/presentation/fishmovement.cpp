/*
 * Registers no fields or methods with the class builder.
 */
#include "game/presentation/fishmovement.h"

namespace tw::probes {

void fishmovement::describe(ClassBuilder<fishmovement>&) {}

}  // namespace tw::probes
