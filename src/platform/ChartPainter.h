#pragma once
// Layout and painting of a TChart with QPainter. The layout is worked out
// afresh for every paint from the chart's state and size; what is costly (the
// reduction of long traces) is cached by each series.
#include <QFont>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <vector>

#include "platform/AxisTicks.h"
#include "platform/ChartPaint.h"
#include "platform/Charts.h"
#include "platform/Decimation.h"

namespace platform::charts {

struct ChartLayout {
    QSize size;
    QFont font;
    int lineHeight = 0;
    int depth = 0;  // oblique 3-D offset: the back plane lies depth pixels right and up
    QRect plot;     // the front plane of the plot area
    QRect legend;   // empty without active series
    Range xRange, yRange;
    AxisMap xmap, ymap;
    std::vector<Tick> xTicks, yTicks;
    bool xTicksRepeat = false, yTicksRepeat = false;  // a label was left out: it read as its neighbour
    std::vector<const TChartSeries*> legendSeries;
};

// The box the plot is drawn in, as its faces appear: the left wall and the
// floor run from the front plane to the back wall.
struct ChartBox {
    QPolygon leftWall, floor;
    QRect backWall;
};

class ChartPainter {
public:
    static ChartLayout Layout(const TChart& chart, const QSize& size);
    // The layout, with the reduction of every active trace brought up to date
    // for it first. Traces whose values changed or whose view moved are
    // reduced side by side on worker threads; all drawing stays on the
    // calling thread.
    static ChartLayout Prepare(const TChart& chart, const QSize& size);
    static void Paint(QPainter& painter, const TChart& chart, const ChartLayout& layout);

    // The walls and floor of a 3-D layout; without depth all three are the
    // plot itself.
    static ChartBox Box(const ChartLayout& layout);
    // A title line as drawn across a chart that wide: whole when it fits,
    // else with its middle elided, so that its start and end stay in view.
    static QString TitleLine(const QString& line, const QFont& font, int chartWidth);

    // The pen of every trace: one pixel, solid.
    static QPen TracePen(TColor color);
    static QColor ToQColor(TColor color);
};

// The polyline that a fast line series draws for the given view (cached by
// the series).
const std::vector<QPointF>& TracePolyline(const TFastLineSeries& series, const AxisMap& xmap, const AxisMap& ymap,
                                          const QRect& plot);

}  // namespace platform::charts
