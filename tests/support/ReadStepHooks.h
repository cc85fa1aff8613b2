#pragma once
// What a test does at the moments between the steps of reading a recording
// (after its name was found to exist, after its size was taken): the seam's
// hooks, which every program on tovel_core links.
#include "seam/ReadStepHooks.h"

namespace testsupport {

using platform::testing::BeforeOpen;
using platform::testing::BeforeRead;
// Forgets both.
using platform::testing::ClearReadStepHooks;

}  // namespace testsupport
