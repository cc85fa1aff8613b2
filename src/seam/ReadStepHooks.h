#pragma once
// What a check does at the moments between the steps of reading a recording
// (after its name was found to exist, after its size was taken). The seam's
// read steps run these; unset, they do nothing, as the program's do.
#include <functional>
#include <string>

namespace platform::testing {

extern std::function<void(const std::string& name)> BeforeOpen;
extern std::function<void(const std::string& name)> BeforeRead;

// Forgets both.
void ClearReadStepHooks();

}  // namespace platform::testing
