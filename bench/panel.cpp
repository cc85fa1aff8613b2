// The channel panel and the "ICI" tab on a one-hour ten-channel recording:
// each command against the bare routines that it runs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "dsp/ImpactCounting.h"
#include "dsp/LowPass.h"
#include "platform/Testing.h"
#include "recording/Acceleration.h"
#include "ui/Form1.h"

namespace {

constexpr int32_t HourSamples = 3600 * 600 - 600;  // the last record is never decoded

// Fills Form1 with a ten-channel hour as a load leaves it: words around a
// zero level with impacts every few seconds, accelerations, raw counts.
void LoadHour() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    platform::testing::StartHeadless();
    TForm1& f = *Form1;
    const int32_t n = HourSamples;
    const std::size_t length = 4 * static_cast<std::size_t>(n + 600) + 4;
    f.TenChannels = true;
    f.SampleCount = n;
    f.FileSampleCount = n + 600;
    f.SampleIndex.set_length(static_cast<std::size_t>(n) + 608);
    for (int32_t i = 0; i < n; ++i) f.SampleIndex[i] = i;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        f.Sensitivity[slot - 1] = 660.0f;
        f.ChannelOffsets[slot - 1] = 8000000.0;
        f.Raw(slot).set_length(length);
        f.Samples(slot).set_length(length);
        f.Filtered(slot).set_length(length);
        uint32_t* raw = f.Raw(slot).data();
        double* samples = f.Samples(slot).data();
        double* filtered = f.Filtered(slot).data();
        for (int32_t i = 0; i < n; ++i) {
            int32_t distance = (i * 37 + slot * 11) % 4001 - 2000;
            if (i % 3000 < 20) distance = -(20000 + 1000 * (i / 3000 % 90));  // impacts of 30 to 130 m/s^2
            raw[i] = static_cast<uint32_t>(8000000 + distance);
            samples[i] = -static_cast<double>(distance) / 660.0;
            filtered[i] = 0.0;
        }
        TChartSeries* trace = f.RawTrace(slot);
        trace->XValues->SetCount(n);
        trace->XValues->SetValueArray(f.SampleIndex);
        trace->YValues->SetCount(n);
        trace->YValues->SetValueArray(f.Samples(slot));
        f.SortSlot(slot, n);
    }
    f.PlotCount = n;
    f.CBSpeed->SetEnabled(true);
    for (int slot = 1; slot <= SlotCount; ++slot) f.ChannelBox(slot)->SetEnabled(true);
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
