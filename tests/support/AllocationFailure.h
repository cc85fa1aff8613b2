#pragma once
// Running out of memory on purpose: while armed, every allocation through
// operator new of at least minBytes after the first `skip` of them fails
// (std::bad_alloc, or a null result from the nothrow forms). Linking this
// replaces the global operator new and delete of the test program.
#include <cstddef>

namespace testsupport {

class AllocationFailure {
public:
    AllocationFailure(std::size_t minBytes, long skip = 0);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;
    // How many allocations failed so far.
    long Failed() const;
};

}  // namespace testsupport
