/*
 * Draws the window icon in code. MakeWindowIcon paints the same picture at six square sizes and
 * gathers them into one QIcon, from which Qt picks the size nearest each use. Each picture is a
 * rounded dark tile, a pale baseline and a red trace, with every coordinate a fraction of the
 * side.
 */
#include "ui/WindowIcon.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

// A dark tile with a trace that rests, then rings out after one sharp impact.
QPixmap DrawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 56, 96));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);

    // Baseline.
    p.setPen(QPen(QColor(90, 130, 170), std::max(1.0, s / 32)));
    p.drawLine(QPointF(s * 0.08, s * 0.62), QPointF(s * 0.92, s * 0.62));

    QPainterPath trace;
    trace.moveTo(s * 0.08, s * 0.62);
    trace.lineTo(s * 0.30, s * 0.62);
    trace.lineTo(s * 0.36, s * 0.12);  // the impact
    trace.lineTo(s * 0.44, s * 0.86);
    trace.lineTo(s * 0.52, s * 0.40);
    trace.lineTo(s * 0.60, s * 0.74);
    trace.lineTo(s * 0.68, s * 0.54);
    trace.lineTo(s * 0.76, s * 0.66);
    trace.lineTo(s * 0.92, s * 0.62);
    QPen pen(QColor(255, 96, 64), std::max(1.5, s / 14));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The brush is cleared first, so the open path is stroked and never filled.
    p.drawPath(trace);
    return pixmap;
}

}  // namespace

QIcon MakeWindowIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(DrawIcon(size));
    return icon;
}
