// Zooming the window's two charts as far as the mouse goes, on a loaded
// recording: the graph by wheel and drag, the impact chart by drag (its
// wheel does not zoom). Each stops at its limits and a drag to the left
// brings back the picture of the whole data.
#include <QImage>
#include <QWidget>
#include <cmath>
#include <string>
#include <utility>

#include "PanelFixture.h"
#include "platform/Charts.h"
#include "support/ChartDriving.h"

namespace panel_test {
namespace {

using testsupport::DragMouse;
using testsupport::LayoutOf;
using testsupport::Ulp;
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

// From the deepest zoom of a small graph with every channel shown, where the
// x axis is left a few doubles wide, each backward notch widens both axes about
// the value under the pointer, also after the window was enlarged there.
TEST_F(PanelTest, WheelZoomsOutFromTheDeepestZoomOfASmallGraph) {
    Load(MakeRecording(true, 3000));
    Click(F().CBSpeed);
    for (int slot = 1; slot <= F().LayoutSlotCount(); ++slot) Click(F().ChannelBox(slot));
    TChart& graph = *F().Chart1;
    const QSize first = graph.Widget()->size();
    // Where the wheel turns: a column of the plot, a little above its middle.
    const auto pointer = [&graph](double across) {
        const QRect plot = LayoutOf(graph).plot;
        return QPoint(plot.left() + static_cast<int>(across * (plot.width() - 1)), plot.center().y() - 5);
    };
    // The range a notch out about the value under `at` asks for, in more
    // precision than a double holds.
    const auto outAbout = [](const platform::charts::Range& r, long double at) {
        const long double f = 1 / 0.8L;
        return std::pair<long double, long double>{at - (at - r.low) * f, at + (r.high - at) * f};
    };
    const auto expectNear = [](double end, long double exact, const char* what) {
        EXPECT_LE(std::fabs(static_cast<long double>(end) - exact), Ulp(static_cast<double>(exact))) << what;
    };

    for (QSize small : {QSize(160, 120), QSize(120, 90)})
        for (double across : {0.25, 0.5, 1.0})
            for (bool enlarged : {false, true}) {
                SCOPED_TRACE(std::to_string(small.width()) + " x " + std::to_string(small.height()) + ", column at " +
                             std::to_string(across) + (enlarged ? ", enlarged at the deepest" : ""));
                graph.UndoZoom();
                graph.Widget()->resize(small);
                for (int notch = 0; notch < 400; ++notch) WheelNotches(graph, pointer(across), 1);
                const auto deepX = graph.GetBottomAxis()->ShownRange(), deepY = graph.GetLeftAxis()->ShownRange();
                ASSERT_LT(deepX.high - deepX.low, 8 * Ulp(deepX.high)) << "only a few doubles wide";
                testsupport::ExpectAxesReadable(graph);
                if (enlarged) graph.Widget()->resize(first);

                for (int notch = 0; notch < 30; ++notch) {
                    SCOPED_TRACE(notch);
                    const auto L = LayoutOf(graph);
                    const QPoint at = L.plot.contains(pointer(across)) ? pointer(across) : L.plot.center();
                    const auto x = graph.GetBottomAxis()->ShownRange(), y = graph.GetLeftAxis()->ShownRange();
                    const auto wantX = outAbout(x, L.xmap.Value(at.x())), wantY = outAbout(y, L.ymap.Value(at.y()));
                    WheelNotches(graph, at, -1);
                    const auto nowX = graph.GetBottomAxis()->ShownRange(), nowY = graph.GetLeftAxis()->ShownRange();
                    // Each end where the step puts it, to the nearest double outward.
                    expectNear(nowX.low, wantX.first, "x low");
                    expectNear(nowX.high, wantX.second, "x high");
                    expectNear(nowY.low, wantY.first, "y low");
                    expectNear(nowY.high, wantY.second, "y high");
                    ASSERT_GT(nowX.high - nowX.low, x.high - x.low);
                    ASSERT_GT(nowY.high - nowY.low, y.high - y.low);
                }
                const auto backX = graph.GetBottomAxis()->ShownRange(), backY = graph.GetLeftAxis()->ShownRange();
                EXPECT_GE(backX.high - backX.low, 100 * (deepX.high - deepX.low));
                EXPECT_GE(backY.high - backY.low, 100 * (deepY.high - deepY.low));
                graph.Widget()->resize(first);
            }
}

}  // namespace
}  // namespace panel_test
