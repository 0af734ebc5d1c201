/*
 * Describes the component with no fields and no methods.
 */
#include "game/presentation/tutorial.h"

namespace tw::probes {

void Tutorial::describe(ClassBuilder<Tutorial>&) {}

}  // namespace tw::probes
