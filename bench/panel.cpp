// The channel panel and the "ICI" tab on a one-hour ten-channel recording:
// each command against the bare routines that it runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>

#include "dsp/ImpactCounting.h"
#include "dsp/LowPass.h"
#include "seam/Testing.h"
#include "recording/Acceleration.h"
#include "support/DatWriter.h"
#include "ui/Form1.h"

namespace {

constexpr int32_t HourSamples = 3600 * 600 - 600;  // the last record is never decoded

// Opens a one-hour ten-channel recording through File > Open: words around
// a zero level with an impact of 30 to 120 m/s^2 every five seconds.
void LoadHour() {
    static testsupport::TempDir dir;
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    platform::testing::StartHeadless();
    testsupport::DatRecipe recipe;
    recipe.TenChannels = true;
    recipe.Records = 3600;
    recipe.Word = [](int64_t record, int frame, int slot) {
        const int64_t i = 600 * record + frame;
        int32_t distance = static_cast<int32_t>((i * 37 + slot * 11) % 4001) - 2000;
        if (i % 3000 < 20) distance = -(20000 + 1000 * static_cast<int32_t>(i / 3000 % 60));
        return static_cast<uint32_t>(8000000 + distance);
    };
    testsupport::WriteDat(dir.File("HOUR.DAT"), recipe);
    testsupport::WriteS2(dir.File("S2.txt"), testsupport::SideFileRecipe{});
    platform::testing::QueueOpenDialogAnswer(dir.File("HOUR.DAT"));
    platform::testing::UserClickMenu(Form1->Open1);
    if (Form1->SampleCount != HourSamples) throw std::runtime_error("the hour did not open");
    // The first filter run after a load also faults in the filtered arrays' pages; every case
    // here measures warm arrays, whichever runs first.
    for (int slot = 1; slot <= SlotCount; ++slot) Form1->FilterSlot(slot, 100.0, Form1->PlotCount);
}

void TickAllChannels() {
    for (int slot = 1; slot <= SlotCount; ++slot)
        if (!Form1->ChannelBox(slot)->GetChecked()) platform::testing::UserClick(Form1->ChannelBox(slot));
}

void FilterChannels100Hz(benchmark::State& state) {
    LoadHour();
    TForm1& f = *Form1;
    TickAllChannels();
    for (auto _ : state) {
        state.PauseTiming();
        f.RadioGroup1->SetItemIndex(-1);
        state.ResumeTiming();
        platform::testing::UserSelect(f.RadioGroup1, 1);
    }
    platform::testing::UserClick(f.Button1);
    state.SetItemsProcessed(state.iterations() * 10 * int64_t{f.PlotCount});
}
BENCHMARK(FilterChannels100Hz)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareFilterTenRuns100Hz(benchmark::State& state) {
    LoadHour();
    TForm1& f = *Form1;
    LowPassFilter filter;
    for (auto _ : state)
        for (int slot = 1; slot <= SlotCount; ++slot) filter.Run(f.Samples(slot), f.Filtered(slot), 100.0, f.PlotCount);
    state.SetItemsProcessed(state.iterations() * 10 * int64_t{f.PlotCount});
}
BENCHMARK(BareFilterTenRuns100Hz)->Unit(benchmark::kMillisecond)->UseRealTime();

void InvertClick(benchmark::State& state) {
    LoadHour();
    TForm1& f = *Form1;
    platform::testing::UserClick(f.Button1);  // enables the invert boxes
    for (auto _ : state) platform::testing::UserClick(f.CheckBox1);
    if (f.CheckBox1->GetChecked()) platform::testing::UserClick(f.CheckBox1);
    state.SetItemsProcessed(state.iterations() * int64_t{f.SampleCount});
}
BENCHMARK(InvertClick)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pass that reads every raw word of the channel.
void RawWordsPass(benchmark::State& state) {
    LoadHour();
    TForm1& f = *Form1;
    const uint32_t* raw = f.Raw(1).data();
    for (auto _ : state) {
        uint64_t sum = 0;
        for (int32_t i = 0; i < f.SampleCount; ++i) sum += raw[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{f.SampleCount});
}
BENCHMARK(RawWordsPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pass that reads every raw word and writes one double in its place.
void RawWordsToDoublesPass(benchmark::State& state) {
    LoadHour();
    TForm1& f = *Form1;
    const uint32_t* raw = f.Raw(1).data();
    double* out = f.Filtered(1).data();
    for (auto _ : state) {
        for (int32_t i = 0; i < f.SampleCount; ++i) out[i] = raw[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{f.SampleCount});
}
BENCHMARK(RawWordsToDoublesPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The load's own conversion over the same words, called directly.
void BareConversionPass(benchmark::State& state) {
    LoadHour();
    TForm1& f = *Form1;
    for (auto _ : state) {
        ConvertAccelerations(f.Raw(1).data(), f.Samples(1).data(), f.SampleCount, f.ChannelOffsets[0],
                             f.Sensitivity[0], false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{f.SampleCount});
}
BENCHMARK(BareConversionPass)->Unit(benchmark::kMillisecond)->UseRealTime();

void EnterImpactTabFiltered(benchmark::State& state) {
    LoadHour();
    TForm1& f = *Form1;
    TickAllChannels();
    platform::testing::UserSelect(f.RadioGroup1, 0);
    for (auto _ : state) {
        platform::testing::UserSelectTab(f.PageControl1, f.TabSheet2);
        state.PauseTiming();
        platform::testing::UserSelectTab(f.PageControl1, f.TabSheet1);
        state.ResumeTiming();
    }
    platform::testing::UserClick(f.Button1);
    state.SetItemsProcessed(state.iterations() * 10 * int64_t{f.SampleCount});
}
BENCHMARK(EnterImpactTabFiltered)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareCountingTenRuns(benchmark::State& state) {
    LoadHour();
    TForm1& f = *Form1;
    for (int slot = 1; slot <= SlotCount; ++slot) f.FilterSlot(slot, 50.0, f.PlotCount);
    for (auto _ : state) {
        for (int slot = 1; slot <= SlotCount; ++slot) {
            double row[ImpactClassCount] = {};
            CountImpacts(f.Filtered(slot), f.SampleCount, f.FileSampleCount, f.ICILevels, row);
            benchmark::DoNotOptimize(row);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10 * int64_t{f.SampleCount});
}
BENCHMARK(BareCountingTenRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
