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
#include "support/ChartDriving.h"
#include "support/QtApp.h"

namespace {

using platform::charts::ChartLayout;
using platform::charts::ChartPainter;
using platform::charts::Range;

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kBlue = RGBColor(0, 0, 255);
constexpr double kInf = std::numeric_limits<double>::infinity();

using testsupport::Array;
using testsupport::CountColor;
using testsupport::Ulp;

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
    // Right of the middle, where a zoom about the middle would move what is under it away.
    QPoint Pointer() const { return Layout().plot.center() + QPoint(Layout().plot.width() / 4, -21); }
    void Wheel(int notches) { testsupport::WheelNotches(*chart, Pointer(), notches); }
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

    // The value under the pointer stays under it (within the few pixels that
    // wider labels move the plot by).
    const QPoint at = Pointer();
    const double pointed = Layout().xmap.Value(at.x());
    Wheel(10);
    EXPECT_NEAR(Layout().xmap.Device(pointed), at.x(), 12);
    EXPECT_LT(Width(Now().x), Width(all.x) / 9);

    Shown before = Now();
    int xLast = -1, yLast = -1;  // the notch that last narrowed each axis
    for (int notch = 0; notch < 400; ++notch) {
        Wheel(1);
        const Shown now = Now();
        ASSERT_LE(Width(now.x), Width(before.x));
        ASSERT_LE(Width(now.y), Width(before.y));
        if (Width(now.x) < Width(before.x)) xLast = notch;
        if (Width(now.y) < Width(before.y)) yLast = notch;
        before = now;
        if (notch % 20 == 0) {
            ASSERT_FALSE(chart->Render().isNull());
        }
    }
    EXPECT_LT(std::max(xLast, yLast), 300) << "the zoom stopped well before the last notch";
    EXPECT_NE(xLast, yLast) << "each axis stops at its own limit";
    ExpectReadable();
    // At the limit: one more step of either axis would be past it.
    for (TChartAxis* axis : {chart->GetBottomAxis(), chart->GetLeftAxis()}) {
        const auto was = axis->GetScaling();
        const double middle = was.minimum / 2 + was.maximum / 2, half = (was.maximum - was.minimum) / 2 * 0.8;
        axis->SetMinMax(middle - half, middle + half);
        const auto readable = platform::charts::AxesRead(*chart, chart->Widget()->size());
        EXPECT_FALSE(axis == chart->GetBottomAxis() ? readable.x : readable.y);
        axis->SetScaling(was);
    }
    // One more notch in leaves the ranges as they are.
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

        testsupport::ExpectSmallDragsStopThenUndo(*chart, at, at + QPoint(30, 0), whole);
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

// Each axis takes its part of a zoom or keeps its range, on its own; an axis
// already past a limit may still come back towards it.
TEST_F(ChartZoom, EachAxisTakesOrKeepsItsPart) {
    MakeGraph();  // x 0 .. 35999, y within +-45
    struct Case {
        const char* name;
        Range from;  // set first; invalid: the whole data
        double xLow, xHigh, yLow, yHigh;
        bool xTaken, yTaken;
    };
    const Range whole{};
    const Case cases[] = {
        {"both within the limits", whole, 100, 200, -10, 10, true, true},
        {"x finer than a double tells apart", whole, 1000, 1000 + 1e-12, -10, 10, false, true},
        {"y labels alike near zero", whole, 100, 200, -1e-16, 1e-16, true, false},
        {"y wider than a thousand times the data", whole, 100, 200, -1e6, 1e6, true, false},
        {"x wider than a thousand times the data", whole, -4e7, 4e7, -10, 10, false, true},
        {"both past", whole, 1000, 1000 + 1e-12, -1e6, 1e6, false, false},
        {"x past the widest already, a step back in", {0, 1e9, true}, 0, 5e8, -10, 10, true, true},
        {"x past the widest already, a step further out", {0, 1e9, true}, 0, 2e9, -10, 10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart->UndoZoom();
        if (c.from.valid) chart->GetBottomAxis()->SetMinMax(c.from.low, c.from.high);
        const Shown was = Now();
        chart->ZoomTo(c.xLow, c.xHigh, c.yLow, c.yHigh);
        const Shown now = Now();
        // Taken: the asked range. Kept: the range and the scaling it had.
        const auto expectAxis = [](const char* axis, const Range& now, const Range& was, bool taken, double low,
                                   double high, bool automatic, bool wasAutomatic) {
            SCOPED_TRACE(axis);
            EXPECT_EQ(now.low, taken ? low : was.low);
            EXPECT_EQ(now.high, taken ? high : was.high);
            EXPECT_EQ(automatic, !taken && wasAutomatic);
        };
        expectAxis("x", now.x, was.x, c.xTaken, c.xLow, c.xHigh, chart->GetBottomAxis()->GetAutomatic(),
                   !c.from.valid);
        expectAxis("y", now.y, was.y, c.yTaken, c.yLow, c.yHigh, chart->GetLeftAxis()->GetAutomatic(), true);
    }
}

}  // namespace
