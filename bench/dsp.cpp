// Filtering and impact counting of one channel of a one-hour recording
// (3600 records, 2,160,000 samples), in arrays sized as a load sizes them.
#include <benchmark/benchmark.h>

#include <random>

#include "dsp/ImpactCounting.h"
#include "dsp/LowPass.h"

namespace {

constexpr int32_t HourSamples = 3600 * 600;
constexpr std::size_t ArrayLength = 4 * static_cast<std::size_t>(HourSamples) + 4;

// Sea-state noise of a few m/s^2 with a slam every ten seconds.
const DynamicArray<double>& HourChannel() {
    static const DynamicArray<double> channel = [] {
        DynamicArray<double> a;
        a.set_length(ArrayLength);
        std::mt19937_64 rng(7);
        std::normal_distribution<double> noise(0.0, 3.0);
        std::uniform_real_distribution<double> slam(25.0, 120.0);
        double* p = a.data();
        for (std::size_t i = 0; i < ArrayLength; ++i) p[i] = noise(rng);
        for (int32_t i = 3000; i < HourSamples; i += 6000) {
            const double peak = slam(rng);
            for (int k = 0; k < 40; ++k) p[i + k] = peak * (1.0 - k / 40.0);
        }
        return a;
    }();
    return channel;
}

void BM_FilterChannel(benchmark::State& state) {
    const DynamicArray<double>& in = HourChannel();
    DynamicArray<double> out;
    out.set_length(ArrayLength);
    double* o = out.data();
    for (std::size_t i = 0; i < ArrayLength; ++i) o[i] = 0.0;  // pages touched
    LowPassFilter filter;
    for (auto _ : state) {
        filter.Run(in, out, 100.0, HourSamples);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * HourSamples);
}
BENCHMARK(BM_FilterChannel)->Unit(benchmark::kMillisecond);

// As right after a load: the output array is new and none of its pages has
// been touched, so the run pays for the page faults.
void BM_FilterChannelFreshOutput(benchmark::State& state) {
    const DynamicArray<double>& in = HourChannel();
    DynamicArray<double> out;
    LowPassFilter filter;
    for (auto _ : state) {
        state.PauseTiming();
        out.set_length_discarding(ArrayLength);
        state.ResumeTiming();
        filter.Run(in, out, 100.0, HourSamples);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        out.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * HourSamples);
}
BENCHMARK(BM_FilterChannelFreshOutput)->Unit(benchmark::kMillisecond);

void BM_CountImpacts(benchmark::State& state) {
    const DynamicArray<double>& in = HourChannel();
    ImpactTables tables;
    tables.FillLevels();
    for (auto _ : state) {
        CountImpacts(in, HourSamples, HourSamples, tables.ICILevels, tables.ICICounts[1]);
        benchmark::DoNotOptimize(tables.ICICounts[1]);
    }
    state.SetItemsProcessed(state.iterations() * HourSamples);
    state.counters["impacts"] = [&] {
        double sum = 0;
        for (double c : tables.ICICounts[1]) sum += c;
        return sum / static_cast<double>(state.iterations());
    }();
}
BENCHMARK(BM_CountImpacts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
