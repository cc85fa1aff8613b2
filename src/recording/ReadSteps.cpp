// The program's steps do nothing. Outside the core library, in a file of its
// own, so that a check links the seam's steps instead and no caller inlines these.
#include "recording/ReadSteps.h"

namespace read_steps {

void BeforeOpen(const std::string&) {}
void BeforeRead(const std::string&) {}

}  // namespace read_steps
