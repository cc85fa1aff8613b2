// Repaint of a graph like the main window's: 1015 x 574 pixels, ten traces of
// one hour (2,160,000 points each), decimated or drawing every point, in full
// view and zoomed into a tenth of the data; with the reduction cache cold
// (every trace marked modified before each repaint) and warm; and a step of
// the wheel in a zoomed view and past the deepest zoom.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <cstdint>

#include "platform/Charts.h"
#include "support/QtApp.h"

namespace {

constexpr int kPoints = 2'160'000;
constexpr int kTraces = 10;

const char* const kTitles[kTraces] = {"Hull X",      "Hull Y",      "Hull Z",      "Pilot X", "Pilot Y",
                                      "Pilot Z",     "Navigator X", "Navigator Y", "Navigator Z", "Spare"};
const TColor kColours[kTraces] = {RGBColor(255, 0, 0),     RGBColor(0, 128, 0),    RGBColor(0, 64, 128),
                                  RGBColor(185, 185, 0),   RGBColor(128, 64, 64),  RGBColor(0, 0, 0),
                                  RGBColor(255, 128, 64),  RGBColor(128, 0, 255),  RGBColor(128, 128, 128),
                                  RGBColor(255, 128, 192)};

// Accelerations of a moving craft: noise over a slow swell, with impacts.
DynamicArray<double> Signal(uint32_t seed, bool smooth) {
    DynamicArray<double> a;
    a.set_length(kPoints);
    double* v = a.data();
    uint32_t state = seed * 2654435761u + 1;
    double low = 0;
    for (int i = 0; i < kPoints; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 8.0;
        double x = 3.0 * std::sin(i * 2e-4 + seed) + noise;
        if (i % 6007 == static_cast<int>(seed)) x += 60.0;
        low += 0.05 * (x - low);
        v[i] = smooth ? low : x;
    }
    return a;
}

struct Graph {
    Graph() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        EnsureQtApplication();
        chart = new TChart(&owner, nullptr);
        chart->SetBounds(0, 0, 1015, 574);
        chart->SetView3D(false);
        chart->MouseWheelZooms = true;
        chart->GetTitle()->Clear();
        chart->GetTitle()->Add("Serial 1234 Sample start time 10:00:00");
        chart->GetLeftAxis()->GetAxisTitle()->SetText("Acceleration [m/s2]");
        chart->GetBottomAxis()->GetAxisTitle()->SetText("Time (Sampels 600/second)");

        DynamicArray<double> index;
        index.set_length(kPoints);
        for (int i = 0; i < kPoints; ++i) index.data()[i] = i;
        for (int kind = 0; kind < 2; ++kind) {  // raw traces, then filtered ones
            for (int k = 0; k < kTraces; ++k) {
                auto* s = new TFastLineSeries(&owner, chart);
                s->SetTitle(kTitles[k]);
                s->SetSeriesColor(kColours[k]);
                s->SetDrawAllPoints(kind == 1);
                s->XValues->Value = index;
                s->XValues->Count = kPoints;
                s->YValues->Value = Signal(static_cast<uint32_t>(k + 1), kind == 1);
                s->YValues->Count = kPoints;
                s->SetActive(false);
                (kind == 0 ? raw : filtered)[k] = s;
            }
        }
    }

    void Show(bool everyPoint, bool zoomed) {
        for (int k = 0; k < kTraces; ++k) {
            raw[k]->SetActive(!everyPoint);
            filtered[k]->SetActive(everyPoint);
        }
        if (zoomed)
            chart->ZoomTo(kPoints * 0.45, kPoints * 0.55, -20, 70);
        else
            chart->UndoZoom();
    }

    void MarkModified(bool everyPoint) {
        for (TFastLineSeries* s : everyPoint ? filtered : raw) s->YValues->SetModified(true);
    }

    TComponent owner{nullptr};
    TChart* chart = nullptr;
    TFastLineSeries* raw[kTraces] = {};
    TFastLineSeries* filtered[kTraces] = {};
};

Graph& TheGraph() {
    static Graph graph;
    return graph;
}

void Repaint(benchmark::State& state, bool everyPoint, bool zoomed, bool cold) {
    Graph& g = TheGraph();
    g.Show(everyPoint, zoomed);
    g.chart->Render();  // first paint outside the timing
    for (auto _ : state) {
        if (cold) g.MarkModified(everyPoint);
        QImage image = g.chart->Render();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The view moves on every repaint, as while zooming with the wheel: the data
// stays cached, the pixel columns are worked out afresh.
void ZoomStep(benchmark::State& state, bool everyPoint) {
    Graph& g = TheGraph();
    g.Show(everyPoint, true);
    int step = 0;
    for (auto _ : state) {
        const double from = kPoints * (0.40 + 0.01 * (step++ % 10));
        g.chart->ZoomTo(from, from + kPoints * 0.1, -20, 70);
        QImage image = g.chart->Render();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// As far in as the wheel goes, around the middle of the hour, then one more
// notch on every repaint: the step is refused and the view stays.
void DeepestZoomStep(benchmark::State& state, bool everyPoint) {
    Graph& g = TheGraph();
    g.Show(everyPoint, true);
    const auto notch = [&g] { g.chart->ZoomAround(kPoints * 0.5 + 0.25, 1.0, 0.8); };
    for (int i = 0; i < 400; ++i) notch();
    g.chart->Render();
    for (auto _ : state) {
        notch();
        QImage image = g.chart->Render();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void Register() {
    for (bool everyPoint : {false, true})
        for (bool zoomed : {false, true})
            for (bool cold : {true, false}) {
                const std::string name = std::string("Repaint/") + (everyPoint ? "every_point" : "decimated") +
                                         (zoomed ? "/tenth" : "/full") + (cold ? "/cold" : "/warm");
                benchmark::RegisterBenchmark(name.c_str(), Repaint, everyPoint, zoomed, cold)
                    ->Unit(benchmark::kMillisecond);
            }
    for (bool everyPoint : {false, true})
        benchmark::RegisterBenchmark(everyPoint ? "ZoomStep/every_point" : "ZoomStep/decimated", ZoomStep,
                                     everyPoint)
            ->Unit(benchmark::kMillisecond);
    for (bool everyPoint : {false, true})
        benchmark::RegisterBenchmark(everyPoint ? "ZoomStep/deepest/every_point" : "ZoomStep/deepest/decimated",
                                     DeepestZoomStep, everyPoint)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
