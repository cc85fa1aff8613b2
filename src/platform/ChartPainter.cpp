/*
 * Lays out and paints a chart, either flat or in 3-D with walls and a floor. PaintChart first runs
 * Prepare, which rebuilds the block data of every active trace whose values changed, splitting the
 * work across threads, then computes the layout and builds the polylines of traces whose view
 * changed. Paint then only reads the results: it draws panel, titles, walls, grid and axes, then
 * bars and traces under a clip, and the legend last. Layout is the one source of geometry, so
 * PlotOf and AxesRead see exactly the plot that painting at the same size would draw.
 */
#include "platform/ChartPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Parallel.h"

namespace platform::charts {

namespace {

// Also the offset of labels and titles from the axis line; Layout reserves room with the same
// constant, so the two must change together.
constexpr int kTick = 4;   // length of a tick mark
constexpr int kGap = 4;    // space between the chart's parts
// Width of a legend colour square; the legend's width in Layout is 6 + kSwatch + 5 + text + 6.
constexpr int kSwatch = 14;

// How far past the plot a coordinate may lie once it is a whole pixel: far
// enough that what is cut off is never seen, near enough that sums of
// coordinates stay well inside int and Qt's fixed-point raster.
constexpr int kBand = 1 << 16;

// kWall fills the left wall and floor; the back wall uses it 4% lighter.
const QColor kBlack(0, 0, 0);
const QColor kGrid(192, 192, 192);
const QColor kWall(234, 234, 234);
const QColor kWallEdge(128, 128, 128);

// Device coordinate d as a whole pixel, pulled into the band around lo .. hi;
// NaN goes to the band's low end.
int ToPixel(double d, int lo, int hi) {
    // Computed in double so that lo - kBand cannot overflow int: for a plot from 10 to 500 the
    // band is -65526 .. 66036, and 1e12 becomes 66036.
    const double low = static_cast<double>(lo) - kBand, high = static_cast<double>(hi) + kBand;
    // Written as a negated comparison so that NaN, which compares false, also lands here.
    if (!(d >= low)) return static_cast<int>(low);
    if (d > high) return static_cast<int>(high);
    // Truncates toward zero rather than rounding: 12.7 gives 12 and -0.5 gives 0.
    return static_cast<int>(d);
}

// A data value through the axis map, then into the band; the result may still lie outside the
// plot, so callers that need the plot itself test for that.
int XPixel(const ChartLayout& L, double v) { return ToPixel(L.xmap.Pixel(v), L.plot.left(), L.plot.right()); }
int YPixel(const ChartLayout& L, double v) { return ToPixel(L.ymap.Pixel(v), L.plot.top(), L.plot.bottom()); }

// True when the reduction reports its values stale, or its view stale for these maps, the plot's
// columns and the draw-all flag; Prepare rebuilds polylines only for these traces.
bool TraceStale(const TFastLineSeries& series, const AxisMap& xmap, const AxisMap& ymap, const QRect& plot) {
    const TraceReduction& r = series.Reduction();
    return r.Stale(series.Values()) ||
           r.ViewStale(xmap, ymap, plot.left(), plot.right(), series.GetDrawAllPoints());
}

// Layout widens the left margin by this width plus kTick + 3, so every y label fits left of its
// tick.
int WidestText(const QFontMetrics& fm, const std::vector<Tick>& ticks) {
    int w = 0;
    for (const Tick& t : ticks) w = std::max(w, fm.horizontalAdvance(QString::fromUtf8(t.text.c_str())));
    return w;
}

// Series order decides which one counts; a series with no points still counts here, unlike in
// DrawnBars. Its presence drops the vertical grid and supplies the x labels.
const TBarSeries* FirstActiveBars(const TChart& chart) {
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        auto* bars = dynamic_cast<const TBarSeries*>(chart.GetSeries(i));
        if (bars && bars->GetActive()) return bars;
    }
    return nullptr;
}

// The bar series that draw: active, with points.
std::vector<const TBarSeries*> DrawnBars(const TChart& chart) {
    std::vector<const TBarSeries*> active;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        auto* bars = dynamic_cast<const TBarSeries*>(chart.GetSeries(i));
        if (bars && bars->GetActive() && bars->DrawableCount() > 0) active.push_back(bars);
    }
    return active;
}

// Series stand side by side within each class, each in a slot of its width:
// a whole number of pixels, at least one; kept as a double, since a deep zoom
// makes it wider than any int.
double BarWidth(const TBarSeries& series, double scale, std::size_t perClass) {
    // Example: class width 1, 100 pixels per unit and 2 series give a 50-pixel slot; at 80% the
    // bar is 40 pixels wide.
    const double slot = series.ClassWidth() * std::abs(scale) / static_cast<double>(perClass);
    const double width = std::round(slot * series.GetBarWidthPercent() / 100.0);
    // A NaN width fails the comparison and also becomes 1.
    return width >= 1 ? width : 1;  // NaN too
}

// A box as deep as the walls would hide its narrow neighbours, so a bar is
// about as deep as it is wide.
int BarDepth(double width, int depth) {
    // Examples with depth 20: width 40 gives 30, capped at 20; width 8 gives 6; width 1 gives 0,
    // raised to 2. So any depth above zero yields at least 2.
    if (depth <= 0) return 0;
    const double deep = std::floor(width * 3 / 4);
    return deep >= depth ? depth : std::max(2, static_cast<int>(deep));
}

QFont ChartFont(const TChart& chart) {
    // Without a widget the default font is used.
    QFont font = chart.Widget() ? chart.Widget()->font() : QFont();
    // Sized in pixels, so that the chart scales as a whole onto a printer.
    if (font.pixelSize() <= 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return font;
}

// Gathers every bar of every drawn series first, so that bars of different series can be sorted
// together before painting.
void PaintBars(QPainter& painter, const TChart& chart, const ChartLayout& L) {
    struct Bar {
        int left, width, top, base;
        QColor color;
    };
    const std::vector<const TBarSeries*> active = DrawnBars(chart);
    if (active.empty()) return;
    std::vector<Bar> all;
    for (std::size_t s = 0; s < active.size(); ++s) {
        const TBarSeries& series = *active[s];
        // Width of one class in pixels; each of the active series takes an equal slot of it.
        const double unit = series.ClassWidth() * std::abs(L.xmap.scale);
        const double slot = unit / static_cast<double>(active.size());
        const double width = BarWidth(series, L.xmap.scale, active.size());
        const int64_t n = series.DrawableCount();
        const double* x = series.XValues->Value.data();
        const double* y = series.YValues->Value.data();
        for (int64_t i = 0; i < n; ++i) {
            if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
            // Class centre minus half a class, plus s slots, plus half the slot's spare room.
            // Example: centre 200, unit 100, 2 series, width 40: series 1 starts at 200 - 50 + 50
            // + 5 = 205.
            const double left =
                std::round(L.xmap.Device(x[i]) - unit / 2 + slot * static_cast<double>(s) + (slot - width) / 2);
            // Both edges in the band: a bar wider than the band still
            // covers the plot from side to side.
            const int l = ToPixel(left, L.plot.left(), L.plot.right());
            const int r = ToPixel(left + width, L.plot.left(), L.plot.right());
            // The bar spans from its value to zero, so min and max below let a negative value hang
            // down from the baseline.
            const int a = YPixel(L, y[i]), b = YPixel(L, 0.0);
            // A per-point colour where the series has one for this index, otherwise the series
            // colour.
            const TColor c = static_cast<std::size_t>(i) < series.Colors().size()
                                 ? series.Colors()[static_cast<std::size_t>(i)]
                                 : series.GetSeriesColor();
            all.push_back({l, r - l, std::min(a, b), std::max(a, b), ChartPainter::ToQColor(c)});
        }
    }
    // Left to right: a bar's front covers the depth faces of the bar to its
    // left.
    std::stable_sort(all.begin(), all.end(), [](const Bar& p, const Bar& q) { return p.left < q.left; });
    // The sort is stable, so bars with the same left edge keep series order and a later series
    // paints over an earlier one.
    for (const Bar& bar : all) {
        const int d = BarDepth(bar.width, L.depth);
        const int right = bar.left + bar.width;
        // Bars narrower than 6 pixels get an edge in a darker shade of their own colour instead of
        // black.
        const QPen edge(bar.width >= 6 ? kBlack : bar.color.darker(140), 1);
        painter.setPen(edge);
        // Right face, then top face, then the front last, so the front covers the edges it shares
        // with the faces.
        if (d > 0) {
            painter.setBrush(bar.color.darker(130));
            painter.drawPolygon(QPolygon({QPoint(right, bar.top), QPoint(right + d, bar.top - d),
                                          QPoint(right + d, bar.base - d), QPoint(right, bar.base)}));
            painter.setBrush(bar.color.lighter(125));
            painter.drawPolygon(QPolygon({QPoint(bar.left, bar.top), QPoint(right, bar.top),
                                          QPoint(right + d, bar.top - d), QPoint(bar.left + d, bar.top - d)}));
        }
        painter.setBrush(bar.color);
        // A bar of zero height, at zero or with both ends pulled to the same pixel, draws no
        // front.
        if (bar.base > bar.top) painter.drawRect(bar.left, bar.top, bar.width, bar.base - bar.top);
    }
    // Leaves no fill behind for the outline-only drawing that follows.
    painter.setBrush(Qt::NoBrush);
}

void PaintWalls(QPainter& painter, const ChartLayout& L) {
    painter.setPen(QPen(kWallEdge, 1));
    // Flat chart: only the plot outline. The rectangle is shrunk by one because a one-pixel pen
    // outline covers one pixel past the right and bottom edges.
    if (L.depth <= 0) {
        painter.drawRect(L.plot.adjusted(0, 0, -1, -1));
        return;
    }
    // In 3-D the left wall and floor are filled polygons and the back wall a lighter rectangle.
    const ChartBox box = ChartPainter::Box(L);
    painter.setBrush(kWall);
    painter.drawPolygon(box.leftWall);
    painter.drawPolygon(box.floor);
    painter.setBrush(kWall.lighter(104));
    painter.drawRect(box.backWall.adjusted(0, 0, -1, -1));
    painter.setBrush(Qt::NoBrush);
}

// Horizontal grid lines at the y ticks; in 3-D each first climbs the left wall by the depth, then
// crosses the back wall.
void PaintGrid(QPainter& painter, const ChartLayout& L, bool bars) {
    QPen pen(kGrid, 1, Qt::DotLine);
    painter.setPen(pen);
    const int d = L.depth;
    const QRect back = L.plot.translated(d, -d);
    for (const Tick& t : L.yTicks) {
        const int y = YPixel(L, t.value);
        // ToPixel only pulls into the band, so ticks beyond the plot come back outside it and are
        // skipped here.
        if (y < L.plot.top() || y > L.plot.bottom()) continue;
        if (d > 0) painter.drawLine(L.plot.left(), y, back.left(), y - d);
        painter.drawLine(back.left(), y - d, back.right(), y - d);
    }
    if (bars) return;  // classes need no vertical grid
    for (const Tick& t : L.xTicks) {
        const int x = XPixel(L, t.value);
        if (x < L.plot.left() || x > L.plot.right()) continue;
        // Vertical lines lie on the back wall only, shifted right by the depth.
        painter.drawLine(x + d, back.top(), x + d, back.bottom());
    }
}

void PaintAxes(QPainter& painter, const TChart& chart, const ChartLayout& L) {
    const TChartAxis& left = *chart.GetLeftAxis();
    const TChartAxis& bottom = *chart.GetBottomAxis();
    const QRect& p = L.plot;
    const QFontMetrics fm(L.font);
    const int lh = L.lineHeight;
    painter.setPen(QPen(kBlack, 1));
    if (left.GetVisible()) {
        if (left.GetAxisLineVisible()) painter.drawLine(p.left(), p.top(), p.left(), p.bottom());
        for (const Tick& t : L.yTicks) {
            const int y = YPixel(L, t.value);
            if (y < p.top() || y > p.bottom()) continue;
            painter.drawLine(p.left() - kTick, y, p.left() - 1, y);
            // The label is right-aligned in a box from the chart's left edge to just short of the
            // tick, centred on the tick's row.
            painter.drawText(QRect(0, y - lh / 2, p.left() - kTick - 2, lh), Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromUtf8(t.text.c_str()));
        }
        const QString title = QString::fromUtf8(left.GetAxisTitle()->GetText().c_str());
        if (!title.isEmpty()) {
            painter.save();
            // At the left margin, where Layout reserved lh + kGap; rotated so the title reads
            // bottom to top.
            const int x = L.size.width() * chart.Margins.Left / 100;
            painter.translate(x, p.center().y());
            painter.rotate(-90);
            // After the rotation x runs along the axis, so a box from -height to +height centres
            // the title on the plot's middle.
            painter.drawText(QRect(-p.height(), 0, 2 * p.height(), lh), Qt::AlignHCenter | Qt::AlignTop, title);
            painter.restore();
        }
    }
    if (bottom.GetVisible()) {
        if (bottom.GetAxisLineVisible()) painter.drawLine(p.left(), p.bottom(), p.right(), p.bottom());
        // Starts at the smallest int so the first label is always drawn.
        int lastRight = std::numeric_limits<int>::min();
        for (const Tick& t : L.xTicks) {
            const int x = XPixel(L, t.value);
            if (x < p.left() || x > p.right()) continue;
            painter.drawLine(x, p.bottom() + 1, x, p.bottom() + kTick);
            const QString text = QString::fromUtf8(t.text.c_str());
            const int w = fm.horizontalAdvance(text);
            const int textLeft = x - w / 2;
            if (textLeft <= lastRight + kGap) continue;  // would overlap the label before
            painter.drawText(QRect(textLeft, p.bottom() + kTick + 1, w + 1, lh), Qt::AlignLeft | Qt::AlignTop, text);
            lastRight = textLeft + w;
        }
        const QString title = QString::fromUtf8(bottom.GetAxisTitle()->GetText().c_str());
        // Below the labels: kTick + 1 + lh + 2 matches the room Layout subtracted for the labels
        // and the title.
        if (!title.isEmpty())
            painter.drawText(QRect(p.left(), p.bottom() + kTick + 1 + lh + 2, p.width(), lh),
                             Qt::AlignHCenter | Qt::AlignTop, title);
    }
}

// A white box with one row per active series: a swatch inset 3 pixels top and bottom, then the
// series' text.
void PaintLegend(QPainter& painter, const ChartLayout& L) {
    if (L.legend.isEmpty()) return;
    painter.setPen(QPen(kBlack, 1));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(L.legend.adjusted(0, 0, -1, -1));
    int y = L.legend.top() + kGap;
    for (const TChartSeries* s : L.legendSeries) {
        const QRect swatch(L.legend.left() + 6, y + 3, kSwatch, L.lineHeight - 6);
        painter.setBrush(ChartPainter::ToQColor(s->GetSeriesColor()));
        painter.drawRect(swatch);
        painter.drawText(QRect(swatch.right() + 5, y, L.legend.right() - swatch.right() - 5, L.lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(s->LegendText().c_str()));
        y += L.lineHeight;
    }
    painter.setBrush(Qt::NoBrush);
}

std::vector<const TFastLineSeries*> ActiveTraces(const TChart& chart) {
    std::vector<const TFastLineSeries*> traces;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        auto* line = dynamic_cast<const TFastLineSeries*>(chart.GetSeries(i));
        if (line && line->GetActive()) traces.push_back(line);
    }
    return traces;
}

}  // namespace

// Refreshes the trace's reduction from its current values and returns its polyline for this view.
// Called in parallel by Prepare to fill the cache and again by Paint to read it.
const std::vector<QPointF>& TracePolyline(const TFastLineSeries& series, const AxisMap& xmap, const AxisMap& ymap,
                                          const QRect& plot) {
    TraceReduction& r = series.Reduction();
    r.Update(series.Values());
    return r.Polyline(xmap, ymap, plot.left(), plot.right(), series.GetDrawAllPoints());
}

// Only red, green and blue are taken; the QColor is opaque.
QColor ChartPainter::ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

QPen ChartPainter::TracePen(TColor color) { return QPen(ToQColor(color), 1); }

// Flat: wall, floor and back wall are all the plot itself. In 3-D the back wall is the plot moved
// right and up by the depth; the left wall joins the two left edges and the floor the two bottom
// edges.
ChartBox ChartPainter::Box(const ChartLayout& L) {
    const QRect& p = L.plot;
    if (L.depth <= 0) return {QPolygon(p), QPolygon(p), p};
    const QRect back = p.translated(L.depth, -L.depth);
    return {QPolygon({p.topLeft(), back.topLeft(), back.bottomLeft(), p.bottomLeft()}),
            QPolygon({p.bottomLeft(), back.bottomLeft(), back.bottomRight(), p.bottomRight()}), back};
}

// Returns the line unchanged if it fits; otherwise keeps its start and end and puts an ellipsis
// between them.
QString ChartPainter::TitleLine(const QString& line, const QFont& font, int chartWidth) {
    // A gap at either side: the ink of a glyph may reach a little past its advance.
    const int width = std::max(0, chartWidth - 2 * kGap);
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(line) <= width) return line;
    // The end of a line names the file, the layout and the start time, its
    // start the folder's root: the end gets two thirds of the room, the start
    // what is left, and the ellipsis stands between them.
    const QString ellipsis(QChar(0x2026));
    const int room = width - fm.horizontalAdvance(ellipsis);
    // Too narrow even for the ellipsis: Qt's own middle elision decides.
    if (room <= 0) return fm.elidedText(line, Qt::ElideMiddle, width);
    // The most characters, up to limit, whose text fits `pixels`; widths grow with the count.
    const auto mostThatFit = [&](auto part, qsizetype limit, int pixels) {
        qsizetype low = 0, high = limit;
        while (low < high) {
            // Rounds up so that low = mid always moves forward and the loop ends.
            const qsizetype mid = (low + high + 1) / 2;
            if (fm.horizontalAdvance(part(mid)) <= pixels)
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    };
    const auto end = [&](qsizetype n) { return line.right(n); };
    const auto start = [&](qsizetype n) { return line.left(n); };
    // Example: with 300 pixels of room the end gets up to 200, and the start gets 300 minus the
    // end's actual width.
    qsizetype tail = mostThatFit(end, line.size(), room * 2 / 3);
    // Never half a character of a surrogate pair.
    if (tail > 0 && tail < line.size() && line[line.size() - tail].isLowSurrogate()) --tail;
    // The start is capped at what the end left over, so the two parts never share a character.
    qsizetype head = mostThatFit(start, line.size() - tail, room - fm.horizontalAdvance(end(tail)));
    if (head > 0 && line[head - 1].isHighSurrogate()) --head;
    return start(head) + ellipsis + end(tail);
}

ChartLayout ChartPainter::Layout(const TChart& chart, const QSize& size) {
    ChartLayout L;
    L.size = size;
    L.font = ChartFont(chart);
    const QFontMetrics fm(L.font);
    L.lineHeight = fm.height();
    const int lh = L.lineHeight;
    const int W = size.width(), H = size.height();
    const TChartMargins& m = chart.Margins;
    // Margins are percentages; right and bottom are inclusive last pixels. Example: width 800,
    // Left 5, Right 3 give left 40 and right 799 - 24 = 775.
    int left = W * m.Left / 100, top = H * m.Top / 100;
    int right = W - 1 - W * m.Right / 100, bottom = H - 1 - H * m.Bottom / 100;

    const int titleLines = chart.GetTitle()->Lines().GetCount();
    // Each title line takes one line height, plus one gap below them all.
    if (titleLines > 0) top += titleLines * lh + kGap;

    // Every active series appears in the legend, bars and traces alike.
    for (int i = 0; i < chart.SeriesCount(); ++i)
        if (chart.GetSeries(i)->GetActive()) L.legendSeries.push_back(chart.GetSeries(i));
    if (!L.legendSeries.empty()) {
        int textWidth = 0;
        for (const TChartSeries* s : L.legendSeries)
            textWidth = std::max(textWidth, fm.horizontalAdvance(QString::fromUtf8(s->LegendText().c_str())));
        textWidth = std::min(textWidth, W);  // a longer title is cut at the chart's edge
        const int width = 6 + kSwatch + 5 + textWidth + 6;
        const int height = static_cast<int>(L.legendSeries.size()) * lh + 2 * kGap;
        // The legend sits top right of what is left; the plot's right edge stops 2 * kGap before
        // it.
        L.legend = QRect(right - width + 1, top, width, height);
        right = L.legend.left() - 2 * kGap;
    }

    const TChartAxis& leftAxis = *chart.GetLeftAxis();
    const TChartAxis& bottomAxis = *chart.GetBottomAxis();
    if (bottomAxis.GetVisible()) {
        // Room below the plot for the tick, one row of labels and one pixel.
        bottom -= kTick + lh + 1;
        if (!bottomAxis.GetAxisTitle()->GetText().empty()) bottom -= lh + 2;
    }
    if (leftAxis.GetVisible() && !leftAxis.GetAxisTitle()->GetText().empty()) left += lh + kGap;

    if (chart.GetView3D()) {
        // A quarter of Chart3DPercent of the shorter side: 600 x 400 at 100% gives a depth of 100.
        L.depth = std::max(0, std::min(W, H) * chart.Chart3DPercent / 400);
        top += L.depth;
        right -= L.depth;
    }

    L.xRange = bottomAxis.ShownRange();
    L.yRange = leftAxis.ShownRange();
    // An invalid range maps as 0 .. 1 so the scales stay finite; the flag stays false, so no ticks
    // are made for it.
    const Range yr = L.yRange.valid ? L.yRange : Range{0, 1, false};
    const Range xr = L.xRange.valid ? L.xRange : Range{0, 1, false};

    if (L.yRange.valid && leftAxis.GetVisible())
        L.yTicks = VerticalTicks(L.yRange, std::max(bottom - top + 1, 2), lh + 8, &L.yTicksRepeat);
    if (leftAxis.GetVisible()) left += WidestText(fm, L.yTicks) + kTick + 3;

    // The plot is always at least two pixels each way.
    L.plot = QRect(QPoint(left, top), QPoint(std::max(right, left + 1), std::max(bottom, top + 1)));

    // In 3-D the bars stand inside the box: clear of the left wall, with room
    // on the right for the depth faces of the last bar and at the top for
    // those of the tallest. Narrower bars are no deeper, so the depth found
    // at the full width is enough.
    int padLeft = 0, padRight = 0, padTop = 0;
    const std::vector<const TBarSeries*> bars = DrawnBars(chart);
    if (L.depth > 0 && !bars.empty()) {
        // Measured on the unpadded width; since narrower bars are never deeper, padding found at
        // this scale is enough.
        const double fullScale = (L.plot.width() - 1) / (xr.high - xr.low);
        int deepest = 0;
        for (const TBarSeries* s : bars)
            deepest = std::max(deepest, BarDepth(BarWidth(*s, fullScale, bars.size()), L.depth));
        padLeft = L.depth + 2;
        padRight = deepest + 1;
        padTop = deepest + 1;
        // Padding that would leave less than one pixel of span is dropped entirely.
        if (L.plot.width() - 1 - padLeft - padRight < 1) padLeft = padRight = 0;
        if (L.plot.height() - 1 - padTop < 1) padTop = 0;
    }
    // Each map is built from the range's low end, the pixel it lands on and the pixels per unit;
    // y's scale is negative because pixel rows grow downward. Example: 401 rows over 0 .. 100 give
    // -4 pixels per unit.
    L.xmap = {xr.low, static_cast<double>(L.plot.left() + padLeft),
              (L.plot.width() - 1 - padLeft - padRight) / (xr.high - xr.low)};
    L.ymap = {yr.low, static_cast<double>(L.plot.bottom()), -(L.plot.height() - 1 - padTop) / (yr.high - yr.low)};

    if (L.xRange.valid && bottomAxis.GetVisible()) {
        // For bars the x labels are the first bar series' own labels at its x values, as many as
        // it has both points and labels for.
        if (const TBarSeries* first = FirstActiveBars(chart)) {
            const int64_t n = first->DrawableCount();
            const double* x = first->XValues->Value.data();
            for (int64_t i = 0; i < n && i < static_cast<int64_t>(first->Labels().size()); ++i)
                L.xTicks.push_back({x[i], first->Labels()[static_cast<std::size_t>(i)]});
        } else {
            // Otherwise numeric ticks sized to the measured label widths, kept 2 * kGap apart.
            L.xTicks = HorizontalTicks(
                L.xRange, L.plot.width(),
                [&fm](const std::string& text) { return fm.horizontalAdvance(QString::fromUtf8(text.c_str())); },
                2 * kGap, &L.xTicksRepeat);
        }
    }
    return L;
}

ChartLayout ChartPainter::Prepare(const TChart& chart, const QSize& size) {
    // One pass over the values of every trace marked modified, in parts of
    // about 256K values, so that the threads share the work evenly.
    constexpr int64_t kPartBlocks = 4096;
    struct Part {
        TraceReduction* reduction;
        int64_t firstBlock, endBlock;
    };
    std::vector<TraceReduction*> fresh;
    std::vector<Part> parts;
    for (const TFastLineSeries* s : ActiveTraces(chart)) {
        TraceReduction& r = s->Reduction();
        const TraceValues values = s->Values();
        // Traces whose values are unchanged keep their blocks.
        if (!r.Stale(values)) continue;
        r.Begin(values);
        fresh.push_back(&r);
        for (int64_t b = 0; b < r.BlockCount(); b += kPartBlocks)
            parts.push_back({&r, b, std::min(b + kPartBlocks, r.BlockCount())});
    }
    // If any part throws, every reduction begun here is invalidated so that half-built blocks are
    // never used, and the exception goes on.
    try {
        ParallelFor(parts.size(), [&](std::size_t i) {
            const Part& p = parts[i];
            p.reduction->BuildBlocks(p.firstBlock, p.endBlock);
        });
    } catch (...) {
        for (TraceReduction* r : fresh) r->Invalidate();
        throw;
    }
    // Finish runs only once every part of every trace is built.
    for (TraceReduction* r : fresh) r->Finish();

    ChartLayout L = Layout(chart, size);
    std::vector<const TFastLineSeries*> stale;
    // The polylines are built now, in parallel, so that Paint finds them ready.
    for (const TFastLineSeries* s : ActiveTraces(chart))
        if (TraceStale(*s, L.xmap, L.ymap, L.plot)) stale.push_back(s);
    ParallelFor(stale.size(), [&](std::size_t i) { TracePolyline(*stale[i], L.xmap, L.ymap, L.plot); });
    return L;
}

void ChartPainter::Paint(QPainter& painter, const TChart& chart, const ChartLayout& L) {
    painter.save();
    // Antialiasing off, so lines on whole-pixel coordinates stay one pixel sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(L.font);
    painter.fillRect(QRect(QPoint(0, 0), L.size), ToQColor(chart.PanelColor));

    painter.setPen(QPen(kBlack, 1));
    // Title lines start at the top margin, each cut to the chart's width by TitleLine.
    int y = L.size.height() * chart.Margins.Top / 100;
    for (const std::string& line : chart.GetTitle()->Lines().Lines) {
        painter.drawText(QRect(0, y, L.size.width(), L.lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         TitleLine(QString::fromUtf8(line.c_str()), L.font, L.size.width()));
        y += L.lineHeight;
    }

    const bool bars = FirstActiveBars(chart) != nullptr;
    PaintWalls(painter, L);
    PaintGrid(painter, L, bars);
    PaintAxes(painter, chart, L);

    // The series over the axes.
    painter.save();
    // The clip extends by the depth above and right of the plot so that 3-D bar faces show; traces
    // are then clipped to the plot alone.
    const QRect plotArea = L.plot.adjusted(0, -L.depth, L.depth, 0);
    painter.setClipRect(plotArea);
    PaintBars(painter, chart, L);
    for (const TFastLineSeries* line : ActiveTraces(chart)) {
        const std::vector<QPointF>& points = TracePolyline(*line, L.xmap, L.ymap, L.plot);
        if (points.empty()) continue;
        painter.setClipRect(L.plot);
        painter.setPen(TracePen(line->GetSeriesColor()));
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    painter.restore();

    // After the clip is restored, so the legend is never cut off and lies over everything else.
    PaintLegend(painter, L);
    painter.restore();
}

// Uses the same Layout as painting, so the answer holds for exactly what is drawn at that size.
ReadableAxes AxesRead(const TChart& chart, const QSize& size) {
    const ChartLayout L = ChartPainter::Layout(chart, size);
    // Every pixel along the axis stands for a value of its own.
    const auto resolved = [](const Range& r, int pixels) {
        if (!r.valid) return true;
        const double magnitude = std::max(std::abs(r.low), std::abs(r.high));
        const double up = std::nextafter(magnitude, std::numeric_limits<double>::infinity());
        // One ulp at the larger end; at the largest double the step up is infinite, so the step
        // down is used. Example: 1e16 .. 1e16 + 100 over 500 pixels gives 0.2 per pixel against an
        // ulp of 2, so the axis is unreadable.
        const double ulp = std::isfinite(up) ? up - magnitude : magnitude - std::nextafter(magnitude, 0.0);
        return (r.high - r.low) / std::max(pixels, 1) >= ulp;
    };
    return {!L.xTicksRepeat && resolved(L.xRange, L.plot.width()),
            !L.yTicksRepeat && resolved(L.yRange, L.plot.height())};
}

// Layout only: trace reductions are neither read nor rebuilt.
PlotGeometry PlotOf(const TChart& chart, const QSize& size) {
    const ChartLayout L = ChartPainter::Layout(chart, size);
    return {L.plot, L.xmap, L.ymap};
}

// Prepare's layout goes straight to Paint, so both use the same geometry.
void PaintChart(QPainter& painter, const TChart& chart, const QSize& size) {
    ChartPainter::Paint(painter, chart, ChartPainter::Prepare(chart, size));
}

}  // namespace platform::charts
