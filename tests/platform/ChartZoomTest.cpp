// Zooming as far as the mouse goes: the wheel and the drag stop at the
// axes' limits, every range on the way paints, and a drag to the left brings
// back the whole picture. Ranges set from code paint whatever they are.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ChartPaint.h"
#include "platform/ChartPainter.h"
#include "platform/Charts.h"
#include "support/ChartMouse.h"
#include "support/QtApp.h"

namespace {

using platform::charts::ChartLayout;
using platform::charts::ChartPainter;
using platform::charts::Range;

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kBlue = RGBColor(0, 0, 255);
constexpr double kInf = std::numeric_limits<double>::infinity();

DynamicArray<double> Array(const std::vector<double>& values) {
    DynamicArray<double> a;
    a.set_length(values.size());
    std::copy(values.begin(), values.end(), a.data());
    return a;
}

double Ulp(double v) { return std::nextafter(std::abs(v), kInf) - std::abs(v); }

int CountColor(const QImage& image, const QRect& area, const QColor& color) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == color) ++n;
    return n;
}

struct Shown {
    Range x, y;
};

class ChartZoom : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        chart = new TChart(&owner, nullptr);
        chart->SetBounds(0, 0, 1015, 574);
    }

    // The graph as the window has it: 2-D, the wheel zooms, one long trace.
    void MakeGraph() {
        chart->SetView3D(false);
        chart->MouseWheelZooms = true;
        const int n = 36000;
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = i;
            y[i] = 40 * std::sin(i * 0.003) + 5 * std::sin(i * 0.7);
        }
        auto* s = new TFastLineSeries(&owner, chart);
        s->SetSeriesColor(kRed);
        s->SetDrawAllPoints(false);
        s->XValues->Value = Array(x);
        s->XValues->Count = n;
        s->YValues->Value = Array(y);
        s->YValues->Count = n;
        s->YValues->SetModified(true);
    }

    // The impact chart as the window has it: 3-D bars of 24 classes.
    void MakeImpacts() {
        chart->SetView3D(true);
        chart->MouseWheelZooms = false;
        chart->Chart3DPercent = 21;
        chart->Margins.Right = 10;
        for (TColor c : {kRed, kBlue}) {
            auto* bars = new TBarSeries(&owner, chart);
            bars->SetSeriesColor(c);
            for (int i = 0; i < 24; ++i) bars->AddXY(i + 1.0, 1000.0 / (1 + i) + (c == kBlue ? 40 : 0), std::to_string(20 + 10 * i), c);
        }
    }

    ChartLayout Layout() const { return testsupport::LayoutOf(*chart); }
    Shown Now() const { return {chart->GetBottomAxis()->ShownRange(), chart->GetLeftAxis()->ShownRange()}; }
    void Wheel(int notches) { testsupport::WheelNotches(*chart, Layout().plot.center() + QPoint(37, -21), notches); }
    void Drag(QPoint from, QPoint to) { testsupport::DragMouse(*chart, from, to); }
    void ExpectReadable() const { testsupport::ExpectAxesReadable(*chart); }

    TComponent owner{nullptr};
    TChart* chart = nullptr;
};

double Width(const Range& r) { return r.high - r.low; }
double Widest(const Range& whole) { return TChart::MaxZoomOut * Width(whole); }

// Hundreds of notches in stop where the labels would read alike, hundreds
// out stop short of a thousand times the whole range; each step paints, and
// a drag to the left brings back the very picture of the whole data.
TEST_F(ChartZoom, WheelStopsAtTheLimitsBothWays) {
    MakeGraph();
    const QImage whole = chart->Render();
    const Shown all = Now();

    Shown before = Now();
    int unchanged = 0;
    for (int notch = 0; notch < 400; ++notch) {
        Wheel(1);
        const Shown now = Now();
        ASSERT_LE(Width(now.x), Width(before.x));
        ASSERT_LE(Width(now.y), Width(before.y));
        unchanged = (now.x.low == before.x.low && now.x.high == before.x.high) ? unchanged + 1 : 0;
        before = now;
        if (notch % 20 == 0) ASSERT_FALSE(chart->Render().isNull());
    }
    EXPECT_GT(unchanged, 100) << "the zoom stopped well before the last notch";
    EXPECT_LT(Width(before.x), 1e-3) << "and only deep in";
    EXPECT_LT(Width(before.y), 1e-6);
    ExpectReadable();
    // One more notch in leaves the range as it is.
    Wheel(1);
    EXPECT_EQ(Now().x.low, before.x.low);
    EXPECT_EQ(Now().y.high, before.y.high);

    for (int notch = 0; notch < 600; ++notch) {
        Wheel(-1);
        const Shown now = Now();
        ASSERT_GE(Width(now.x), Width(before.x));
        ASSERT_LE(Width(now.x), Widest(all.x));
        ASSERT_LE(Width(now.y), Widest(all.y));
        before = now;
    }
    EXPECT_GT(Width(before.x), 500 * Width(all.x)) << "out as far as the limit lets it";
    EXPECT_GT(Width(before.y), 500 * Width(all.y));
    ASSERT_FALSE(chart->Render().isNull());
    ExpectReadable();

    const QRect p = Layout().plot;
    Drag(p.center() + QPoint(40, 0), p.center() - QPoint(40, 5));
    EXPECT_TRUE(chart->GetBottomAxis()->GetAutomatic());
    EXPECT_EQ(chart->Render(), whole);
}

// A dozen drags of a 4-pixel rectangle, each some hundred times in, stop
// where the axes can no longer be read; a click is no zoom; a drag to the
// left brings back the whole picture.
TEST_F(ChartZoom, SmallDragsStopAtTheLimit) {
    for (bool impacts : {false, true}) {
        SCOPED_TRACE(impacts ? "impact chart" : "graph");
        while (chart->SeriesCount() > 0) delete chart->GetSeries(0);
        chart->GetLeftAxis()->SetAutomatic(true);
        chart->GetBottomAxis()->SetAutomatic(true);
        impacts ? MakeImpacts() : MakeGraph();
        const QImage whole = chart->Render();

        const QPoint at = Layout().plot.center() + QPoint(-20, 15);
        Drag(at, at);
        EXPECT_TRUE(chart->GetBottomAxis()->GetAutomatic()) << "a click";
        if (impacts) {
            Wheel(5);
            EXPECT_TRUE(chart->GetBottomAxis()->GetAutomatic()) << "the impact chart's wheel does not zoom";
        }

        Shown before = Now();
        int taken = 0;
        for (int drag = 0; drag < 12; ++drag) {
            Drag(at, at + QPoint(4, 4));
            const Shown now = Now();
            ASSERT_LE(Width(now.x), Width(before.x));
            if (Width(now.x) < Width(before.x)) ++taken;
            before = now;
            ASSERT_FALSE(chart->Render().isNull());
        }
        EXPECT_GE(taken, 3);
        EXPECT_LT(taken, 12) << "the last drags are past the limit";
        ExpectReadable();

        Drag(at + QPoint(30, 0), at);
        EXPECT_TRUE(chart->GetBottomAxis()->GetAutomatic());
        EXPECT_TRUE(chart->GetLeftAxis()->GetAutomatic());
        EXPECT_EQ(chart->Render(), whole);
    }
}

// Ranges set from code, far past what a zoom reaches: the painter keeps every
// coordinate in a band around the plot, so a line across the view is still
// drawn across it and a bar wider than any int still covers the plot.
TEST_F(ChartZoom, ExtremeRangesPaintWhatTheyShow) {
    struct Case {
        const char* name;
        double xLow, xHigh, yLow, yHigh;
    };
    const double e17 = 1e17;
    const Case lines[] = {
        {"tiny around large values", 1e6, 1e6 + 1e-9, 1e5, 1e5 + 1e-10},
        {"huge", -1e300, 1e300, -1e15, 1e15},
        {"negative", -1e12 - 1, -1e12, -5e3 - 1e-9, -5e3},
        {"a few units in the last place", e17, e17 + 3 * Ulp(e17), 1, 1 + 5 * Ulp(1)},
        {"below the normal doubles", 0, 1e-310, -1e-320, 1e-320},
    };
    chart->SetView3D(false);
    auto* trace = new TFastLineSeries(&owner, chart);
    trace->SetSeriesColor(kRed);
    for (const Case& c : lines) {
        SCOPED_TRACE(c.name);
        chart->GetBottomAxis()->SetMinMax(c.xLow, c.xHigh);
        chart->GetLeftAxis()->SetMinMax(c.yLow, c.yHigh);
        // Far out on either side, level in the middle of the view.
        const Range x = chart->GetBottomAxis()->ShownRange(), y = chart->GetLeftAxis()->ShownRange();
        const double w = x.high - x.low, middle = y.low / 2 + y.high / 2;
        trace->XValues->Value = Array({x.low - w, x.low / 2 + x.high / 2, x.high + w});
        trace->YValues->Value = Array({middle, middle, middle});
        trace->XValues->Count = trace->YValues->Count = 3;
        trace->YValues->SetModified(true);
        const QImage image = chart->Render();
        const ChartLayout L = Layout();
        const QColor red = ChartPainter::ToQColor(kRed);
        ASSERT_GT(L.plot.width(), 500);
        EXPECT_GE(CountColor(image, L.plot, red), L.plot.width() - 2);
        EXPECT_EQ(CountColor(image, image.rect(), red) - CountColor(image, L.legend, red),
                  CountColor(image, L.plot, red))
            << "nothing outside the plot";
        for (const auto* ticks : {&L.xTicks, &L.yTicks})
            for (std::size_t i = 1; i < ticks->size(); ++i) EXPECT_NE((*ticks)[i - 1].text, (*ticks)[i].text);
    }
    delete trace;

    const Case bars[] = {
        {"inside one bar, a few units in the last place", 5, 5 + 4 * Ulp(5), 10, 20},
        {"inside one bar, wider than any int", 5 - 1e-9, 5 + 1e-9, 10, 10 + 1e-12},
        {"all bars in one pixel", -1e300, 1e300, -1e307, 1e307},
        {"far from every bar", -1e12 - 1, -1e12, 0, 50},
    };
    MakeImpacts();
    while (chart->SeriesCount() > 1) delete chart->GetSeries(1);
    for (const Case& c : bars) {
        SCOPED_TRACE(c.name);
        chart->GetBottomAxis()->SetMinMax(c.xLow, c.xHigh);
        chart->GetLeftAxis()->SetMinMax(c.yLow, c.yHigh);
        const QImage image = chart->Render();
        const ChartLayout L = Layout();
        const int front = CountColor(image, L.plot, ChartPainter::ToQColor(kRed));
        if (c.xLow > 0)
            EXPECT_GT(front, L.plot.width() * L.plot.height() * 8 / 10) << "the bar covers the plot";
        else if (c.xLow < -1e100)
            EXPECT_LT(front, L.plot.height() * 4) << "a line at most";
        else
            EXPECT_EQ(front, 0);
    }
}

}  // namespace
