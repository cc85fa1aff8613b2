#pragma once
// The mouse on a chart, as a user moves it: wheel notches and drags through
// real Qt events; and what a user can read off its axes afterwards.
#include <QPoint>

#include "platform/ChartPainter.h"

class TChart;

namespace testsupport {

// The chart's layout at its window's size.
platform::charts::ChartLayout LayoutOf(const TChart& chart);

// Notches of the wheel at `at`: forward (zoom in) when positive.
void WheelNotches(TChart& chart, QPointF at, int notches);

// Press at `from`, move and release at `to`, with the left button.
void DragMouse(TChart& chart, QPoint from, QPoint to);

// Both axes as drawn: labels ascending, no two neighbours alike, none left
// out for reading like its neighbour, and a value of its own at every pixel.
void ExpectAxesReadable(const TChart& chart);

}  // namespace testsupport
