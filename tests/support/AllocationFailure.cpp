#include "support/AllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> armed{false};
std::atomic<std::size_t> threshold{0};
std::atomic<long> toSkip{0};
std::atomic<long> failed{0};

bool ShouldFail(std::size_t bytes) {
    if (!armed.load(std::memory_order_relaxed) || bytes < threshold.load(std::memory_order_relaxed)) return false;
    const long before = toSkip.fetch_sub(1);
    if (before != 0) return false;  // still to skip, or failed already
    failed.fetch_add(1);
    return true;
}

void* Allocate(std::size_t bytes) noexcept {
    if (ShouldFail(bytes)) return nullptr;
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void* AllocateOrThrow(std::size_t bytes) {
    void* p = Allocate(bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace testsupport {

AllocationFailure::AllocationFailure(std::size_t minBytes, long skip) {
    threshold = minBytes;
    toSkip = skip;
    failed = 0;
    armed = true;
}

AllocationFailure::~AllocationFailure() { armed = false; }

long AllocationFailure::Failed() const { return failed.load(); }

}  // namespace testsupport

// The plain forms, replaced together so that every new meets its own delete.
void* operator new(std::size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
