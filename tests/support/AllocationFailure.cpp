#include "support/AllocationFailure.h"

#include <dlfcn.h>

#include <atomic>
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

// The definitions these replace (the run-time's, or a sanitizer's), so that
// every allocation still meets the delete it expects.
using Plain = void* (*)(std::size_t);
using NoThrow = void* (*)(std::size_t, const std::nothrow_t&) noexcept;

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The run-time's array and nothrow forms call the plain form, which is ours
// again: only the outermost call of an allocation counts.
thread_local bool inside = false;

struct Outermost {
    const bool counts = !inside;
    Outermost() { inside = true; }
    ~Outermost() {
        if (counts) inside = false;
    }
};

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

void* operator new(std::size_t bytes) {
    static const Plain next = Next<Plain>("_Znwm");
    const Outermost call;
    if (call.counts && ShouldFail(bytes)) throw std::bad_alloc();
    return next(bytes);
}

void* operator new[](std::size_t bytes) {
    static const Plain next = Next<Plain>("_Znam");
    const Outermost call;
    if (call.counts && ShouldFail(bytes)) throw std::bad_alloc();
    return next(bytes);
}

void* operator new(std::size_t bytes, const std::nothrow_t& tag) noexcept {
    static const NoThrow next = Next<NoThrow>("_ZnwmRKSt9nothrow_t");
    const Outermost call;
    if (call.counts && ShouldFail(bytes)) return nullptr;
    return next(bytes, tag);
}

void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept {
    static const NoThrow next = Next<NoThrow>("_ZnamRKSt9nothrow_t");
    const Outermost call;
    if (call.counts && ShouldFail(bytes)) return nullptr;
    return next(bytes, tag);
}
