/*
 * Helpers for chart tests: they send wheel and mouse events to a TChart's widget and count pixels
 * in rendered images. They also check the computed layout, so that axes stay readable and zooming
 * stops where doubles can no longer tell pixels apart. ExpectSmallDragsStopThenUndo combines them:
 * it zooms step by step until the limit, then undoes to the automatic axes and the original image.
 */
#include "support/ChartDriving.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Charts.h"

namespace testsupport {

namespace {

void ExpectResolved(const platform::charts::Range& r, int pixels) {
    // Each pixel must span at least one ulp of the larger end's magnitude. For example, 1 ..
    // 1+1e-13 over 500 pixels gives 2e-16 per pixel, below Ulp(1) ≈ 2.2e-16, and fails.
    EXPECT_GE((r.high - r.low) / pixels, Ulp(std::max(-r.low, r.high))) << r.low << " .. " << r.high;
}

}  // namespace

// Distance from |v| to the next larger double, the spacing of doubles at that magnitude.
double Ulp(double v) { return std::nextafter(std::abs(v), std::numeric_limits<double>::infinity()) - std::abs(v); }

int CountColor(const QImage& image, const QRect& area, const QColor& color) {
    int n = 0;
    // Clipped to the image, so an area partly outside it only counts the pixels inside.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == color) ++n;
    return n;
}

DynamicArray<double> Array(const std::vector<double>& values) {
    DynamicArray<double> a;
    a.set_length(values.size());
    std::copy(values.begin(), values.end(), a.data());
    return a;
}

platform::charts::ChartLayout LayoutOf(const TChart& chart) {
    return platform::charts::ChartPainter::Layout(chart, chart.Widget()->size());
}

void WheelNotches(TChart& chart, QPointF at, int notches) {
    QWidget* w = chart.Widget();
    // Each notch is a vertical angle delta of 120.
    QWheelEvent wheel(at, w->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

void DragMouse(TChart& chart, QPoint from, QPoint to) {
    QWidget* w = chart.Widget();
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

void ExpectAxesReadable(const TChart& chart) {
    const platform::charts::ChartLayout L = LayoutOf(chart);
    for (const auto* ticks : {&L.xTicks, &L.yTicks})
        for (std::size_t i = 1; i < ticks->size(); ++i) {
            // Neighbouring ticks must rise strictly and have different labels, so labels never
            // repeat from rounding.
            EXPECT_LT((*ticks)[i - 1].value, (*ticks)[i].value);
            EXPECT_NE((*ticks)[i - 1].text, (*ticks)[i].text);
        }
    EXPECT_FALSE(L.xTicksRepeat);
    EXPECT_FALSE(L.yTicksRepeat);
    ExpectResolved(L.xRange, L.plot.width());
    ExpectResolved(L.yRange, L.plot.height());
}

void ExpectSmallDragsStopThenUndo(TChart& chart, QPoint at, QPoint undoFrom, const QImage& whole) {
    const auto xWidth = [&chart] {
        const auto r = chart.GetBottomAxis()->ShownRange();
        return r.high - r.low;
    };
    double before = xWidth();
    int taken = 0;
    // Twelve 4-pixel drags from the same point: the shown x width may never grow, must shrink at
    // least 3 times, and must stop shrinking before the last drag.
    for (int drag = 0; drag < 12; ++drag) {
        DragMouse(chart, at, at + QPoint(4, 4));
        ASSERT_LE(xWidth(), before);
        taken += xWidth() < before;
        before = xWidth();
        ASSERT_FALSE(chart.Render().isNull());
    }
    EXPECT_GE(taken, 3);
    EXPECT_LT(taken, 12) << "the last drags are past the limit";
    ExpectAxesReadable(chart);
    // Dragging from undoFrom back to at must return both axes to automatic and give the same image
    // as before the drags.
    DragMouse(chart, undoFrom, at);
    EXPECT_TRUE(chart.GetBottomAxis()->GetAutomatic());
    EXPECT_TRUE(chart.GetLeftAxis()->GetAutomatic());
    EXPECT_EQ(chart.Render(), whole);
}

}  // namespace testsupport
