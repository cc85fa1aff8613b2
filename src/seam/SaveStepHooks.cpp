// The seam's save step, in place of the program's empty one.
#include "seam/SaveStepHooks.h"

#include "platform/SaveSteps.h"

namespace platform::testing {

std::function<void(const std::string& tempName)> AfterRightsStep;

}  // namespace platform::testing

void save_steps::AfterRightsStep(const std::string& tempName) {
    if (platform::testing::AfterRightsStep) platform::testing::AfterRightsStep(tempName);
}
