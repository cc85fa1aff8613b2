#pragma once
// Layout and painting of a TChart with QPainter. The layout is worked out
// afresh for every paint from the chart's state and size; what is costly (the
// reduction of long traces) is cached per series.
#include <QFont>
#include <QPen>
#include <QRect>
#include <QString>
#include <vector>

#include "platform/Charts.h"
#include "platform/Decimation.h"

namespace platform::charts {

struct Tick {
    double value;
    QString text;
};

struct Range {
    double low = 0, high = 0;
    bool valid = false;
};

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
    std::vector<const TChartSeries*> legendSeries;
};

class ChartPainter {
public:
    // The range an axis shows: fixed, or the data of the active series.
    static Range AxisRange(const TChart& chart, const TChartAxis& axis);
    static ChartLayout Layout(const TChart& chart, const QSize& size);
    // The layout, with the reduction of every active trace brought up to date
    // for it first. Traces whose values changed or whose view moved are
    // reduced side by side on worker threads; all drawing stays on the
    // calling thread.
    static ChartLayout Prepare(const TChart& chart, const QSize& size);
    static void Paint(QPainter& painter, const TChart& chart, const ChartLayout& layout);

    // The pen of every trace: one pixel, solid.
    static QPen TracePen(TColor color);
    static QColor ToQColor(TColor color);

private:
    static Range DataRange(const TChart& chart, bool horizontal);
};

// The points of a series that can be drawn: its count, clipped to the
// length of both value arrays.
int64_t DrawableCount(const TChartSeries& series);

// The polyline that a fast line series draws for the given view (cached).
const std::vector<QPointF>& TracePolyline(TFastLineSeries& series, const AxisMap& xmap, const AxisMap& ymap,
                                          const QRect& plot);

}  // namespace platform::charts

struct TFastLineSeries::Cache {
    // The values the blocks were built from; n < 0 forces a rebuild.
    const double* x = nullptr;
    const double* y = nullptr;
    int64_t n = -1;
    platform::charts::BlockExtents blocks;
    platform::charts::BlockExtents::Extreme extent{};

    // Pixel columns for one horizontal view.
    bool columnsValid = false;
    platform::charts::AxisMap xmap;
    double colLo = 0, colHi = 0;
    std::vector<platform::charts::Column> columns;

    // The polyline for one vertical view.
    bool polylineValid = false;
    platform::charts::AxisMap ymap;
    bool allPoints = false;
    std::vector<QPointF> polyline;
};
