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

#include "ResidentMemory.h"
#include "seam/Testing.h"
#include "support/DatWriter.h"
#include "ui/Form1.h"

namespace {

constexpr int64_t DayRecords = 86400;

testsupport::TempDir& Folder() {
    static testsupport::TempDir folder;
    return folder;
}

const std::string& DayRecording() {
    static const std::string path = [] {
        testsupport::DatRecipe recipe;
        recipe.TenChannels = true;
        recipe.Records = DayRecords;
        const std::string p = Folder().File("DAY.DAT");
        testsupport::WriteDat(p, recipe);
        testsupport::WriteS2(Folder().File("S2.txt"), testsupport::SideFileRecipe{});
        return p;
    }();
    return path;
}

void Open() {
    platform::testing::QueueOpenDialogAnswer(DayRecording());
    Form1->Open1Click(nullptr);
    if (Form1->SampleCount != (DayRecords - 1) * 600) throw std::runtime_error("the recording did not load");
}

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
    for (int slot = 1; slot <= SlotCount; ++slot) platform::testing::UserClick(Form1->ChannelBox(slot));
    Measure(state, [] { platform::testing::UserSelect(Form1->RadioGroup1, 1); });
}
BENCHMARK(BM_DayFilterTenChannels)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DaySecondOpen(benchmark::State& state) {
    Measure(state, Open);
    state.counters["file_MB"] = static_cast<double>(Form1->FileSize) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DaySecondOpen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
