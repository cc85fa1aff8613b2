#pragma once
// What the chart classes ask of the painter. Declared apart from both, so
// that the chart classes need not know the painter: the painter depends on
// the chart classes and defines these, never the other way round.
#include <QRect>

#include "platform/Decimation.h"

class QPainter;
class QSize;
class TChart;

namespace platform::charts {

// Where the plot lies in a chart of some size, and how data maps onto it.
struct PlotGeometry {
    QRect plot;
    AxisMap xmap, ymap;
};

PlotGeometry PlotOf(const TChart& chart, const QSize& size);

// Whether each axis of the chart, as it stands at that size, can still be
// read: no two neighbouring labels alike, and a value of its own at every
// pixel along it.
struct ReadableAxes {
    bool x = true, y = true;
};
ReadableAxes AxesRead(const TChart& chart, const QSize& size);

// Paints the whole chart as it looks at that size.
void PaintChart(QPainter& painter, const TChart& chart, const QSize& size);

}  // namespace platform::charts
