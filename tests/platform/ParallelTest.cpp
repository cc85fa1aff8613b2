#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "platform/Parallel.h"
#include "support/AllocationFailure.h"

namespace {

using testsupport::AllocationFailure;

constexpr std::size_t Count = 1000;

// Thrown by the work; carries its index and allocates nothing.
struct Thrown {
    std::size_t index;
};

struct Outcome {
    std::array<std::atomic<int>, Count> runs{};
    bool threw = false;
    std::size_t thrownIndex = 0;
    bool otherException = false;
};

// Runs ParallelFor over Count indices; the work only counts (no allocation),
// and throws Thrown at the indices listed.
void RunCounting(Outcome& out, const std::vector<std::size_t>& throwAt) {
    try {
        platform::ParallelFor(Count, [&](std::size_t i) {
            out.runs[i].fetch_add(1);
            for (std::size_t t : throwAt)
                if (t == i) throw Thrown{i};
        });
    } catch (const Thrown& e) {
        out.threw = true;
        out.thrownIndex = e.index;
    } catch (...) {
        out.otherException = true;
    }
}

// Every index ran once, nothing but the work's exceptions left the call, and
// one of those came back when any was thrown.
void ExpectOutcome(const Outcome& out, const std::vector<std::size_t>& throwAt) {
    int wrong = 0;
    for (std::size_t i = 0; i < Count; ++i)
        if (out.runs[i].load() != 1) {
            if (++wrong <= 5) ADD_FAILURE() << "index " << i << " ran " << out.runs[i].load() << " times";
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(out.otherException) << "an allocation failure left the call";
    EXPECT_EQ(out.threw, !throwAt.empty());
    if (out.threw) {
        EXPECT_NE(std::find(throwAt.begin(), throwAt.end(), out.thrownIndex), throwAt.end()) << out.thrownIndex;
    }
}

TEST(ParallelForTest, WorkExceptionsLeaveEveryIndexRunOnce) {
    const std::vector<std::vector<std::size_t>> cases = {
        {},
        {0},
        {Count - 1},
        {3, 500, 999},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
    };
    for (const std::vector<std::size_t>& throwAt : cases) {
        SCOPED_TRACE(::testing::Message() << "throwing indices: " << throwAt.size());
        Outcome out;
        RunCounting(out, throwAt);
        ExpectOutcome(out, throwAt);
    }
}

// Running out of memory while the helpers start (the list of threads first,
// then each thread's state) leaves the work to the threads already running:
// no std::terminate, nothing lost, the work's own exception still comes back.
TEST(ParallelForTest, HelperThatCannotStartLeavesItsShareToTheOthers) {
    const unsigned cores = std::thread::hardware_concurrency();
    const long helpers = cores > 1 ? static_cast<long>(cores) - 1 : 0;
    const std::vector<std::vector<std::size_t>> throwCases = {{}, {Count / 2}, {7, Count - 1}};
    for (long skip = 0; skip <= helpers + 2; ++skip) {
        for (const std::vector<std::size_t>& throwAt : throwCases) {
            SCOPED_TRACE(::testing::Message() << "skip " << skip << ", throwing indices: " << throwAt.size());
            Outcome out;
            long failed = 0;
            {
                // 1 byte: any allocation counts, the smallest thread state included.
                const AllocationFailure noMemory(1, skip);
                RunCounting(out, throwAt);
                failed = noMemory.Failed();
            }
            ExpectOutcome(out, throwAt);
            // One throwing index, or no list of threads (skip 0) so the caller ran them in order.
            if (out.threw && (throwAt.size() == 1 || (skip == 0 && helpers > 0))) {
                EXPECT_EQ(out.thrownIndex, throwAt.front());
            }
            // The list of threads and each helper's start allocate: these skips fall on them.
            if (helpers > 0 && skip <= helpers) {
                EXPECT_EQ(failed, 1);
            }
        }
    }
}

}  // namespace
