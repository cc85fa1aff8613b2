#pragma once
// The moments between the steps that give a replaced file's temporary copy its
// rights (made, owner and group given, ACL given, mode given), which no user
// action reaches. The program links a definition that does nothing
// (SaveSteps.cpp); a program on tovel_core links the seam's
// (seam/SaveStepHooks.cpp), through which a check looks at the copy then.
#include <string>

namespace save_steps {

void AfterRightsStep(const std::string& tempName);

}  // namespace save_steps
