#pragma once
// Internal parallelism of one step: the threads end before the call returns.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace platform {

// Runs work(i) for every i in [0, count), on the calling thread and up to one
// helper per further core; each takes the next i as it gets free. Every i runs
// once even when some throw; the first exception is rethrown once all are done.
template <typename Work>
void ParallelFor(std::size_t count, const Work& work) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr error;
    std::atomic<bool> errorTaken{false};
    // Nothing in here may throw: an escape would end a helper, or leave the
    // caller with threads still joinable (std::terminate either way).
    auto run = [&]() noexcept {
        for (std::size_t i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                if (!errorTaken.exchange(true)) error = std::current_exception();
            }
        }
    };
    const std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::size_t helpers = threads > 1 ? threads - 1 : 0;
    std::vector<std::thread> pool;
    try {
        pool.reserve(helpers);  // before any thread starts, so emplace_back never reallocates
    } catch (...) {
        helpers = 0;  // no room for the list: the calling thread does it all
    }
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            pool.emplace_back(run);
        } catch (...) {
            break;  // no memory or no thread: fewer helpers, the work gets done all the same
        }
    }
    run();
    for (std::thread& t : pool) t.join();  // throws only for a thread not joinable, or this one
    if (error) std::rethrow_exception(error);
}

}  // namespace platform
