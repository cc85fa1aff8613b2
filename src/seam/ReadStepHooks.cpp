// The seam's read steps, in place of the program's empty ones.
#include "seam/ReadStepHooks.h"

#include "recording/ReadSteps.h"

namespace platform::testing {

std::function<void(const std::string& name)> BeforeOpen;
std::function<void(const std::string& name)> BeforeRead;

void ClearReadStepHooks() {
    BeforeOpen = nullptr;
    BeforeRead = nullptr;
}

}  // namespace platform::testing

void read_steps::BeforeOpen(const std::string& name) {
    if (platform::testing::BeforeOpen) platform::testing::BeforeOpen(name);
}

void read_steps::BeforeRead(const std::string& name) {
    if (platform::testing::BeforeRead) platform::testing::BeforeRead(name);
}
