#pragma once
// Bounds how long a test may run: past the bound SIGALRM ends the test
// program, so that a step that waits for good fails instead of hanging the
// suite. The bound goes with the guard.
#include <unistd.h>

namespace testsupport {

class Deadline {
public:
    explicit Deadline(unsigned seconds) { ::alarm(seconds); }
    ~Deadline() { ::alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

}  // namespace testsupport
