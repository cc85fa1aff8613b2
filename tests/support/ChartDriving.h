#pragma once
// The mouse on a chart, as a user moves it: wheel notches and drags through
// real Qt events; and what a user can see of it afterwards.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <vector>

#include "platform/ChartPainter.h"
#include "platform/DynamicArray.h"

class QImage;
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

// A dozen drags of a 4-pixel rectangle at `at`: none widens the view, at
// least three zoom, the last ones are past the limit and the axes can still
// be read; then a drag to the left from `undoFrom` brings back `whole`.
void ExpectSmallDragsStopThenUndo(TChart& chart, QPoint at, QPoint undoFrom, const QImage& whole);

// The pixels of `area` in exactly that colour.
int CountColor(const QImage& image, const QRect& area, const QColor& color);

// A value array for a series, holding values.
DynamicArray<double> Array(const std::vector<double>& values);

// The distance from |v| to the next double away from zero.
double Ulp(double v);

}  // namespace testsupport
