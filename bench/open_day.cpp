// A 24-hour ten-channel recording (86,400 records, 2,074,982,400 bytes),
// written to a temporary folder at start and removed at the end: the first
// open, "Filter channels" at 100 Hz on ten channels, and a second open, each
// timed once with its own peak resident memory.
//
//   build/bench/open_day
//
// Needs about 16 GB of memory and 2 GB of disk.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "Recordings.h"
#include "ResidentMemory.h"

namespace {

constexpr int64_t DayRecords = 86400;

testsupport::TempDir& Folder() {
    static testsupport::TempDir folder;
    return folder;
}

const std::string& DayRecording() {
    static const std::string path = bench::WriteTenChannelRecording(Folder(), "DAY.DAT", DayRecords);
    return path;
}

void Open() { bench::OpenRecording(DayRecording(), DayRecords); }

// One step, timed once, with its peak counted from the memory before it.
template <typename Step>
void Measure(benchmark::State& state, Step step) {
    double before = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before = bench::ResidentMB();
        bench::ResetPeak();
        state.ResumeTiming();
        step();
        peak = bench::PeakResidentMB();
    }
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = peak;
}

// Run in this order in one process: each step starts where the one before ended.
void BM_DayFirstOpen(benchmark::State& state) {
    DayRecording();
    platform::testing::StartHeadless();
    Measure(state, Open);
}
BENCHMARK(BM_DayFirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DayFilterTenChannels(benchmark::State& state) {
    bench::TickAllChannels();
    Measure(state, [] { platform::testing::UserSelect(Form1->RadioGroup1, 1); });
}
BENCHMARK(BM_DayFilterTenChannels)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DaySecondOpen(benchmark::State& state) {
    Measure(state, Open);
    state.counters["file_MB"] = bench::FileMB();
}
BENCHMARK(BM_DaySecondOpen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
