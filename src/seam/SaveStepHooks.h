#pragma once
// What a check does at the moments between the steps that give a replaced
// file's temporary copy its rights. The seam's save step runs it; unset, it
// does nothing, as the program's does.
#include <functional>
#include <string>

namespace platform::testing {

extern std::function<void(const std::string& tempName)> AfterRightsStep;

}  // namespace platform::testing
