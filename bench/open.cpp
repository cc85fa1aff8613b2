// File > Open of a one-hour ten-channel recording (3600 records, 86,457,600
// bytes), from the dialog's answer to the end of the impact counting, beside
// a plain read of the same file into a fresh buffer.
//
//   build/bench/open --benchmark_min_time=2s
//
// OpenFirst runs once in the fresh process: its peak_rss_MB is the peak
// resident memory of the program right after opening the recording. Open then
// opens it again and again. OpenPeaks opens it three times in a fresh process
// and gives the peak of each open on its own; OpenAfterFilter opens it once
// more after "Filter channels" on ten channels, against what was resident
// before plus the file's size:
//
//   build/bench/open --benchmark_filter=OpenPeaks
//   build/bench/open --benchmark_filter=OpenAfterFilter
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "Recordings.h"
#include "ResidentMemory.h"

namespace {

constexpr int64_t OneHourRecords = 3600;

const std::string& OneHourRecording() {
    static testsupport::TempDir folder;
    static const std::string path = bench::WriteTenChannelRecording(folder, "HOUR.DAT", OneHourRecords);
    return path;
}

void OpenOnce() { bench::OpenRecording(OneHourRecording(), OneHourRecords); }

void Setup() {
    OneHourRecording();
    platform::testing::StartHeadless();
}

void BM_OpenFirst(benchmark::State& state) {
    Setup();
    for (auto _ : state) OpenOnce();
    state.counters["peak_rss_MB"] = bench::PeakResidentMB();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Form1->FileSize));
}
BENCHMARK(BM_OpenFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state) {
    Setup();
    const std::string& path = OneHourRecording();
    int64_t size = 0;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) throw std::runtime_error("cannot open " + path);
        std::fseek(file, 0, SEEK_END);
        size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<std::size_t>(size)]);
        const std::size_t got = std::fread(buffer.get(), 1, static_cast<std::size_t>(size), file);
        std::fclose(file);
        benchmark::DoNotOptimize(buffer.get());
        if (static_cast<int64_t>(got) != size) throw std::runtime_error("short read");
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state) {
    Setup();
    for (auto _ : state) OpenOnce();
    state.counters["peak_rss_MB"] = bench::PeakResidentMB();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Form1->FileSize));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

// The peak of each of three opens in a fresh process, each counted from the
// resident memory before it.
void BM_OpenPeaks(benchmark::State& state) {
    Setup();
    double peaks[3] = {};
    for (auto _ : state) {
        for (double& peak : peaks) {
            bench::ResetPeak();
            OpenOnce();
            peak = bench::PeakResidentMB();
        }
    }
    state.counters["first_MB"] = peaks[0];
    state.counters["second_MB"] = peaks[1];
    state.counters["third_MB"] = peaks[2];
    state.counters["second_ratio"] = peaks[1] / peaks[0];
    state.counters["third_ratio"] = peaks[2] / peaks[0];
}
BENCHMARK(BM_OpenPeaks)->Iterations(1)->Unit(benchmark::kMillisecond);

// An open after ten channels were shown and filtered at 100 Hz: its peak
// against what was resident before it plus the recording's size.
void BM_OpenAfterFilter(benchmark::State& state) {
    Setup();
    double before = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OpenOnce();
        bench::TickAllChannels();
        platform::testing::UserSelect(Form1->RadioGroup1, 1);
        before = bench::ResidentMB();
        bench::ResetPeak();
        state.ResumeTiming();
        OpenOnce();
        peak = bench::PeakResidentMB();
    }
    const double file = bench::FileMB();
    state.counters["before_MB"] = before;
    state.counters["file_MB"] = file;
    state.counters["peak_MB"] = peak;
    state.counters["ratio"] = peak / (before + file);
}
BENCHMARK(BM_OpenAfterFilter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
