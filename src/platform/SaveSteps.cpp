// The program's step does nothing. Outside the core library, in a file of its
// own, so that a check links the seam's step instead and no caller inlines it.
#include "platform/SaveSteps.h"

namespace save_steps {

void AfterRightsStep(const std::string&) {}

}  // namespace save_steps
