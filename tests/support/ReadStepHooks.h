#pragma once
// What a test does at the moments between the steps of reading a recording
// (after its name was found to exist, after its size was taken). Linking this
// puts these in place of the program's empty steps.
#include <functional>
#include <string>

namespace testsupport {

extern std::function<void(const std::string& name)> BeforeOpen;
extern std::function<void(const std::string& name)> BeforeRead;

// Forgets both.
void ClearReadStepHooks();

}  // namespace testsupport
