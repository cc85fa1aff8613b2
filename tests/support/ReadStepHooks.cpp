/*
 * Defines the read_steps hooks that reading calls between its steps; each forwards to a settable
 * test function and does nothing while that function is empty.
 */
#include "support/ReadStepHooks.h"

#include "recording/ReadSteps.h"

namespace testsupport {

std::function<void(const std::string& name)> BeforeOpen;
std::function<void(const std::string& name)> BeforeRead;

// Emptying both hooks keeps a hook set by one test from firing during later reads.
void ClearReadStepHooks() {
    BeforeOpen = nullptr;
    BeforeRead = nullptr;
}

}  // namespace testsupport

void read_steps::BeforeOpen(const std::string& name) {
    if (testsupport::BeforeOpen) testsupport::BeforeOpen(name);
}

void read_steps::BeforeRead(const std::string& name) {
    if (testsupport::BeforeRead) testsupport::BeforeRead(name);
}
