// Kept in a file of their own and weak, so that no caller inlines them and a
// definition linked from elsewhere takes their place.
#include "recording/ReadSteps.h"

namespace read_steps {

__attribute__((weak)) void BeforeOpen(const std::string&) {}
__attribute__((weak)) void BeforeRead(const std::string&) {}

}  // namespace read_steps
