// Decoding a one-hour ten-channel recording (3600 records, 86,457,600 bytes)
// already in memory, against copying the same bytes into a fresh buffer.
//   build/bench/decode --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <memory>

#include "recording/DatFormat.h"
#include "recording/Decoding.h"
#include "support/DatWriter.h"

namespace {

// Set by main before any benchmark runs, to the file's bytes held in main's local vector, which
// lives until the run ends.
std::vector<uint8_t>* HourFile = nullptr;

// Everything DecodeRecording does, into a fresh recording that is released
// again, as the buffer of the copy is.
void BM_DecodeOneHour(benchmark::State& state) {
    std::vector<uint8_t>& bytes = *HourFile;
    for (auto _ : state) {
        // A fresh recording in each iteration, destroyed at the end of it, so its setup and
        // release are timed as the copy's buffer is.
        Recording r;
        r.DataFileName = "HOUR.DAT";
        r.FileSize = static_cast<int64_t>(bytes.size());
        r.FileBuffer = bytes.data();
        // The layout is taken from the bytes themselves, as for a file read from disk.
        r.TenChannels = IsTenChannelLayout(bytes.data());
        for (float& s : r.Sensitivity) s = 660.0f;
        DecodeRecording(r);
        benchmark::DoNotOptimize(r.HullXSamples.data());
        benchmark::ClobberMemory();
    }
    // Throughput counts the whole file, 86,457,600 bytes, per iteration.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeOneHour)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyOneHour(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = *HourFile;
    for (auto _ : state) {
        // Allocated and freed inside each iteration, matching the decode's fresh recording.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyOneHour)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the run with 1 before the large file is written.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    testsupport::TempDir dir;
    testsupport::DatRecipe recipe;
    recipe.Records = 3600;
    const std::string path = dir.File("HOUR.DAT");
    testsupport::WriteDat(path, recipe);
    std::vector<uint8_t> bytes = testsupport::ReadBytes(path);
    // 3600 records of 24,016 bytes each; any other size means the writer's layout differs from the
    // one measured.
    if (bytes.size() != 86457600u) {
        std::cerr << "unexpected size " << bytes.size() << "\n";
        return 1;
    }
    HourFile = &bytes;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
