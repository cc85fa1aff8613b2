#pragma once
// The moments between the steps of reading a recording that no user action
// reaches: after its name was found to exist and before it is opened, and
// after its size was taken and before it is read. The program links
// definitions that do nothing (ReadSteps.cpp); a program on tovel_core links
// the seam's (seam/ReadStepHooks.cpp), through which a check makes a file
// vanish or change at such a moment.
#include <string>

namespace read_steps {

void BeforeOpen(const std::string& name);
void BeforeRead(const std::string& name);

}  // namespace read_steps
