#pragma once
// Running out of memory on purpose: while armed, the allocation through
// operator new that is the (skip + 1)th of at least minBytes fails, once
// (std::bad_alloc, or a null result from the nothrow forms). Linking this
// puts a global operator new in front of the program's own, which does the
// allocating.
#include <cstddef>

namespace testsupport {

class AllocationFailure {
public:
    AllocationFailure(std::size_t minBytes, long skip = 0);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;
    // How many allocations failed so far: 0 or 1.
    long Failed() const;
};

}  // namespace testsupport
