// File > Open of a one-hour ten-channel recording (3600 records, 86,457,600
// bytes), from the dialog's answer to the end of the impact counting, beside
// a plain read of the same file into a fresh buffer.
//
//   build/bench/open --benchmark_min_time=2s
//
// OpenFirst runs once in the fresh process: its peak_rss_MB is the peak
// resident memory of the program right after opening the recording. Open then
// opens it again and again; its peak also holds the previous recording, which
// the traces keep until the new one is handed to them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Testing.h"
#include "support/DatWriter.h"
#include "ui/Form1.h"

namespace {

constexpr int64_t OneHourRecords = 3600;

const std::string& OneHourRecording() {
    static testsupport::TempDir folder;
    static const std::string path = [] {
        testsupport::DatSpec spec;
        spec.TenChannels = true;
        spec.Records = OneHourRecords;
        const std::string p = folder.File("HOUR.DAT");
        testsupport::WriteDat(p, spec);
        testsupport::WriteS2(folder.File("S2.txt"), testsupport::S2Spec{});
        return p;
    }();
    return path;
}

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void OpenOnce() {
    platform::testing::QueueOpenDialogAnswer(OneHourRecording());
    Form1->Open1Click(nullptr);
    if (Form1->SampleCount != (OneHourRecords - 1) * 600) throw std::runtime_error("the recording did not load");
}

void Setup() {
    OneHourRecording();
    platform::testing::StartHeadless();
}

void BM_OpenFirst(benchmark::State& state) {
    Setup();
    for (auto _ : state) OpenOnce();
    state.counters["peak_rss_MB"] = PeakResidentMB();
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
    state.counters["peak_rss_MB"] = PeakResidentMB();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Form1->FileSize));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
