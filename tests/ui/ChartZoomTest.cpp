// Zooming the window's two charts as far as the mouse goes, on a loaded
// recording: the graph by wheel and drag, the impact chart by drag (its
// wheel does not zoom). Each stops at its limits and a drag to the left
// brings back the picture of the whole data.
#include <QImage>

#include "PanelFixture.h"
#include "platform/Charts.h"
#include "support/ChartDriving.h"

namespace panel_test {
namespace {

using testsupport::DragMouse;
using testsupport::LayoutOf;
using testsupport::WheelNotches;

double XWidth(const TChart& chart) {
    const auto r = chart.GetBottomAxis()->ShownRange();
    return r.high - r.low;
}

// A dozen drags of a 4-pixel rectangle, then undone by a drag to the left.
void SmallDragsThenUndo(TChart& chart) {
    const QImage whole = chart.Render();
    const QPoint at = LayoutOf(chart).plot.center() + QPoint(-30, 20);
    testsupport::ExpectSmallDragsStopThenUndo(chart, at, at + QPoint(50, 0), whole);
}

TEST_F(PanelTest, BothChartsZoomAsFarAsTheMouseGoesAndBack) {
    Load(MakeRecording(true, 3000));
    Click(F().CBHullX);
    Click(F().CBPilotZ);
    TChart& graph = *F().Chart1;
    const QImage whole = graph.Render();
    const double all = XWidth(graph);
    const QPointF at = LayoutOf(graph).plot.center() + QPoint(90, -40);

    for (int notch = 0; notch < 300; ++notch) WheelNotches(graph, at, 1);
    const double deepest = XWidth(graph);
    EXPECT_LT(deepest, all * 1e-9);
    testsupport::ExpectAxesReadable(graph);
    for (int notch = 0; notch < 400; ++notch) WheelNotches(graph, at, -1);
    EXPECT_GT(XWidth(graph), all * 500);
    EXPECT_LE(XWidth(graph), all * TChart::MaxZoomOut);
    testsupport::ExpectAxesReadable(graph);
    DragMouse(graph, at.toPoint() + QPoint(40, 0), at.toPoint());
    EXPECT_EQ(graph.Render(), whole);

    SmallDragsThenUndo(graph);

    ShowTab(F().TabSheet2);
    TChart& impacts = *F().Chart2;
    const auto notZoomed = impacts.GetBottomAxis()->ShownRange();
    for (int notch = 0; notch < 50; ++notch) WheelNotches(impacts, LayoutOf(impacts).plot.center(), 1);
    EXPECT_TRUE(impacts.GetBottomAxis()->GetAutomatic());
    EXPECT_EQ(impacts.GetBottomAxis()->ShownRange().high, notZoomed.high);
    SmallDragsThenUndo(impacts);
}

}  // namespace
}  // namespace panel_test
