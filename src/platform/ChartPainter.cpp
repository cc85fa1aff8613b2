#include "platform/ChartPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::charts {

namespace {

constexpr int kTick = 4;   // length of a tick mark
constexpr int kGap = 4;    // space between the chart's parts
constexpr int kSwatch = 14;
constexpr double kInf = std::numeric_limits<double>::infinity();

const QColor kBlack(0, 0, 0);
const QColor kGrid(192, 192, 192);
const QColor kWall(234, 234, 234);
const QColor kWallEdge(128, 128, 128);

bool DataStale(const TFastLineSeries& series) {
    const TFastLineSeries::Cache* c = series.cache_;
    return !c || c->n != DrawableCount(series) || c->x != series.XValues->Value.data() ||
           c->y != series.YValues->Value.data();
}

bool TraceStale(const TFastLineSeries& series, const AxisMap& xmap, const AxisMap& ymap, const QRect& plot) {
    if (DataStale(series)) return true;
    const TFastLineSeries::Cache& c = *series.cache_;
    return !c.columnsValid || !(c.xmap == xmap) || c.colLo != plot.left() || c.colHi != plot.right() ||
           !c.polylineValid || !(c.ymap == ymap) || c.allPoints != series.GetDrawAllPoints();
}

// Takes up the series' current values; the blocks are then to be built.
TFastLineSeries::Cache& BeginData(TFastLineSeries& series) {
    if (!series.cache_) series.cache_ = new TFastLineSeries::Cache;
    TFastLineSeries::Cache& c = *series.cache_;
    c.x = series.XValues->Value.data();
    c.y = series.YValues->Value.data();
    c.n = DrawableCount(series);
    c.blocks.Reset(c.n);
    c.columnsValid = false;
    c.polylineValid = false;
    return c;
}

void FinishData(TFastLineSeries::Cache& c) { c.extent = c.blocks.Find(c.y, 0, c.n); }

TFastLineSeries::Cache& DataCache(TFastLineSeries& series) {
    if (!DataStale(series)) return *series.cache_;
    TFastLineSeries::Cache& c = BeginData(series);
    c.blocks.BuildBlocks(c.y, 0, c.blocks.BlockCount());
    FinishData(c);
    return c;
}

// The X distance between neighbouring bars: the smallest gap between them.
double BarUnit(const TChartSeries& series) {
    const int64_t n = DrawableCount(series);
    const double* x = series.XValues->Value.data();
    std::vector<double> xs(x, x + n);
    std::sort(xs.begin(), xs.end());
    double unit = kInf;
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (xs[i] > xs[i - 1]) unit = std::min(unit, xs[i] - xs[i - 1]);
    return std::isfinite(unit) ? unit : 1.0;
}

Range SeriesRange(const TChartSeries& series, bool horizontal) {
    Range r;
    const int64_t n = DrawableCount(series);
    if (n <= 0) return r;
    if (dynamic_cast<const TBarSeries*>(&series)) {
        const double* v = (horizontal ? series.XValues : series.YValues)->Value.data();
        double low = kInf, high = -kInf;
        for (int64_t i = 0; i < n; ++i) {
            if (!std::isfinite(v[i])) continue;
            low = std::min(low, v[i]);
            high = std::max(high, v[i]);
        }
        if (low > high) return r;
        if (horizontal) {
            const double unit = BarUnit(series);
            low -= unit / 2;
            high += unit / 2;
        } else {  // bars stand on zero
            low = std::min(low, 0.0);
            high = std::max(high, 0.0);
        }
        return {low, high, true};
    }
    auto* line = dynamic_cast<const TFastLineSeries*>(&series);
    if (!line) return r;
    if (horizontal) {  // X ascends
        const double* x = series.XValues->Value.data();
        r = {std::min(x[0], x[n - 1]), std::max(x[0], x[n - 1]), true};
    } else {
        const TFastLineSeries::Cache& c = DataCache(const_cast<TFastLineSeries&>(*line));
        if (c.extent.lowIndex < 0) return r;
        r = {c.extent.low, c.extent.high, true};
    }
    r.valid = std::isfinite(r.low) && std::isfinite(r.high);
    return r;
}

// A range the axis can draw: ordered, finite and not empty.
Range Widened(Range r) {
    if (!r.valid) return r;
    if (r.low > r.high) std::swap(r.low, r.high);
    if (r.low == r.high) {
        if (r.low == 0) {
            r.high = 1;
        } else {
            r.low -= 1;
            r.high += 1;
        }
    }
    r.valid = std::isfinite(r.low) && std::isfinite(r.high) && std::isfinite(r.high - r.low);
    return r;
}

// The smallest of 1, 2, 5 x 10^k that is at least span / count.
double StepFor(double span, double count) {
    if (!(span > 0) || !(count >= 1)) return 0;
    const double raw = span / count;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= raw * (1 - 1e-9)) return m * decade;
    return 10 * decade;
}

double NextStep(double step) {
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / decade;
    return (m < 1.5 ? 2 : m < 3.5 ? 5 : 10) * decade;
}

QString FormatValue(double value, int decimals) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

std::vector<Tick> MakeTicks(const Range& r, double step) {
    std::vector<Tick> ticks;
    if (!r.valid || !(step > 0) || !std::isfinite(step)) return ticks;
    const double k0 = std::ceil(r.low / step - 1e-9), k1 = std::floor(r.high / step + 1e-9);
    if (!(k1 - k0 < 1000)) return ticks;
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 15);
    for (double k = k0; k <= k1; ++k) {
        double v = k * step;
        if (std::abs(v) < step * 1e-9) v = 0;  // no "-0"
        ticks.push_back({v, FormatValue(v, decimals)});
    }
    return ticks;
}

int WidestText(const QFontMetrics& fm, const std::vector<Tick>& ticks) {
    int w = 0;
    for (const Tick& t : ticks) w = std::max(w, fm.horizontalAdvance(t.text));
    return w;
}

const TBarSeries* FirstActiveBars(const TChart& chart) {
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        auto* bars = dynamic_cast<const TBarSeries*>(chart.GetSeries(i));
        if (bars && bars->GetActive()) return bars;
    }
    return nullptr;
}

QFont ChartFont(const TChart& chart) {
    QFont font = chart.Widget() ? chart.Widget()->font() : QFont();
    // Sized in pixels, so that the chart scales as a whole onto a printer.
    if (font.pixelSize() <= 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return font;
}

void PaintBars(QPainter& painter, const TChart& chart, const ChartLayout& L) {
    struct Bar {
        int left, width, top, base;
        QColor color;
    };
    std::vector<const TBarSeries*> active;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        auto* bars = dynamic_cast<const TBarSeries*>(chart.GetSeries(i));
        if (bars && bars->GetActive() && DrawableCount(*bars) > 0) active.push_back(bars);
    }
    if (active.empty()) return;
    // Series side by side within each class.
    std::vector<Bar> all;
    const double perClass = static_cast<double>(active.size());
    for (std::size_t s = 0; s < active.size(); ++s) {
        const TBarSeries& series = *active[s];
        const double unit = BarUnit(series) * std::abs(L.xmap.scale);
        const double slot = unit / perClass;
        const int width = std::max(1, static_cast<int>(std::lround(slot * series.GetBarWidthPercent() / 100.0)));
        const int64_t n = DrawableCount(series);
        const double* x = series.XValues->Value.data();
        const double* y = series.YValues->Value.data();
        for (int64_t i = 0; i < n; ++i) {
            if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
            const double left = L.xmap.Device(x[i]) - unit / 2 + slot * static_cast<double>(s) + (slot - width) / 2;
            const double a = L.ymap.Pixel(y[i]), b = L.ymap.Pixel(0.0);
            const TColor c = static_cast<std::size_t>(i) < series.Colors().size()
                                 ? series.Colors()[static_cast<std::size_t>(i)]
                                 : series.GetSeriesColor();
            all.push_back({static_cast<int>(std::lround(left)), width, static_cast<int>(std::min(a, b)),
                           static_cast<int>(std::max(a, b)), ChartPainter::ToQColor(c)});
        }
    }
    // Left to right: a bar's front covers the depth faces of the bar to its
    // left. A box as deep as the walls would hide its narrow neighbours, so a
    // bar is about as deep as it is wide.
    std::stable_sort(all.begin(), all.end(), [](const Bar& p, const Bar& q) { return p.left < q.left; });
    for (const Bar& bar : all) {
        const int d = std::min(L.depth, std::max(2, bar.width * 3 / 4));
        const int right = bar.left + bar.width;
        const QPen edge(bar.width >= 6 ? kBlack : bar.color.darker(140), 1);
        painter.setPen(edge);
        if (L.depth > 0) {
            painter.setBrush(bar.color.darker(130));
            painter.drawPolygon(QPolygon({QPoint(right, bar.top), QPoint(right + d, bar.top - d),
                                          QPoint(right + d, bar.base - d), QPoint(right, bar.base)}));
            painter.setBrush(bar.color.lighter(125));
            painter.drawPolygon(QPolygon({QPoint(bar.left, bar.top), QPoint(right, bar.top),
                                          QPoint(right + d, bar.top - d), QPoint(bar.left + d, bar.top - d)}));
        }
        painter.setBrush(bar.color);
        if (bar.base > bar.top) painter.drawRect(bar.left, bar.top, bar.width, bar.base - bar.top);
    }
    painter.setBrush(Qt::NoBrush);
}

void PaintWalls(QPainter& painter, const ChartLayout& L) {
    const QRect& p = L.plot;
    const int d = L.depth;
    if (d <= 0) {
        painter.setPen(QPen(kWallEdge, 1));
        painter.drawRect(p.adjusted(0, 0, -1, -1));
        return;
    }
    const QRect back = p.translated(d, -d);
    painter.setPen(QPen(kWallEdge, 1));
    painter.setBrush(kWall);
    painter.drawPolygon(QPolygon({p.topLeft(), back.topLeft(), back.bottomLeft(), p.bottomLeft()}));      // left
    painter.drawPolygon(QPolygon({p.bottomLeft(), back.bottomLeft(), back.bottomRight(), p.bottomRight()}));  // floor
    painter.setBrush(kWall.lighter(104));
    painter.drawRect(back.adjusted(0, 0, -1, -1));
    painter.setBrush(Qt::NoBrush);
}

void PaintGrid(QPainter& painter, const ChartLayout& L, bool bars) {
    QPen pen(kGrid, 1, Qt::DotLine);
    painter.setPen(pen);
    const int d = L.depth;
    const QRect back = L.plot.translated(d, -d);
    for (const Tick& t : L.yTicks) {
        const int y = static_cast<int>(L.ymap.Pixel(t.value));
        if (y < L.plot.top() || y > L.plot.bottom()) continue;
        if (d > 0) painter.drawLine(L.plot.left(), y, back.left(), y - d);
        painter.drawLine(back.left(), y - d, back.right(), y - d);
    }
    if (bars) return;  // classes need no vertical grid
    for (const Tick& t : L.xTicks) {
        const int x = static_cast<int>(L.xmap.Pixel(t.value));
        if (x < L.plot.left() || x > L.plot.right()) continue;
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
            const int y = static_cast<int>(L.ymap.Pixel(t.value));
            if (y < p.top() || y > p.bottom()) continue;
            painter.drawLine(p.left() - kTick, y, p.left() - 1, y);
            painter.drawText(QRect(0, y - lh / 2, p.left() - kTick - 2, lh), Qt::AlignRight | Qt::AlignVCenter, t.text);
        }
        const QString title = QString::fromUtf8(left.GetAxisTitle()->GetText().c_str());
        if (!title.isEmpty()) {
            painter.save();
            const int x = L.size.width() * chart.Margins.Left / 100;
            painter.translate(x, p.center().y());
            painter.rotate(-90);
            painter.drawText(QRect(-p.height(), 0, 2 * p.height(), lh), Qt::AlignHCenter | Qt::AlignTop, title);
            painter.restore();
        }
    }
    if (bottom.GetVisible()) {
        if (bottom.GetAxisLineVisible()) painter.drawLine(p.left(), p.bottom(), p.right(), p.bottom());
        int lastRight = std::numeric_limits<int>::min();
        for (const Tick& t : L.xTicks) {
            const int x = static_cast<int>(L.xmap.Pixel(t.value));
            if (x < p.left() || x > p.right()) continue;
            painter.drawLine(x, p.bottom() + 1, x, p.bottom() + kTick);
            const int w = fm.horizontalAdvance(t.text);
            const int textLeft = x - w / 2;
            if (textLeft <= lastRight + kGap) continue;  // would overlap the label before
            painter.drawText(QRect(textLeft, p.bottom() + kTick + 1, w + 1, lh), Qt::AlignLeft | Qt::AlignTop, t.text);
            lastRight = textLeft + w;
        }
        const QString title = QString::fromUtf8(bottom.GetAxisTitle()->GetText().c_str());
        if (!title.isEmpty())
            painter.drawText(QRect(p.left(), p.bottom() + kTick + 1 + lh + 2, p.width(), lh),
                             Qt::AlignHCenter | Qt::AlignTop, title);
    }
}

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

// Runs work(i) for i in [0, count), on up to one thread per core; the first
// exception is passed on once all are done.
template <typename Work>
void ParallelFor(std::size_t count, const Work& work) {
    const std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::exception_ptr error;
    std::mutex errorLock;
    auto run = [&] {
        for (std::size_t i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(errorLock);
                if (!error) error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(run);
        } catch (const std::system_error&) {
            break;  // fewer helpers; the work gets done all the same
        }
    }
    run();
    for (std::thread& t : pool) t.join();
    if (error) std::rethrow_exception(error);
}

std::vector<TFastLineSeries*> ActiveTraces(const TChart& chart) {
    std::vector<TFastLineSeries*> traces;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        auto* line = dynamic_cast<TFastLineSeries*>(chart.GetSeries(i));
        if (line && line->GetActive()) traces.push_back(line);
    }
    return traces;
}

}  // namespace

int64_t DrawableCount(const TChartSeries& series) {
    const int64_t count = series.XValues->Count;
    const int64_t n = std::min({count, static_cast<int64_t>(series.XValues->Value.Length()),
                                static_cast<int64_t>(series.YValues->Value.Length())});
    return std::max<int64_t>(n, 0);
}

const std::vector<QPointF>& TracePolyline(TFastLineSeries& series, const AxisMap& xmap, const AxisMap& ymap,
                                          const QRect& plot) {
    TFastLineSeries::Cache& c = DataCache(series);
    const double colLo = plot.left(), colHi = plot.right();
    if (!c.columnsValid || !(c.xmap == xmap) || c.colLo != colLo || c.colHi != colHi) {
        int64_t from = 0, to = 0;
        if (c.n > 0) VisibleRange(c.x, c.n, xmap, colLo, colHi, from, to);
        BuildColumns(c.x, c.y, from, to, xmap, c.blocks, c.columns);
        c.xmap = xmap;
        c.colLo = colLo;
        c.colHi = colHi;
        c.columnsValid = true;
        c.polylineValid = false;
    }
    const bool allPoints = series.GetDrawAllPoints();
    if (!c.polylineValid || !(c.ymap == ymap) || c.allPoints != allPoints) {
        ColumnsToPolyline(c.columns, c.y, c.blocks, ymap, allPoints, c.polyline);
        c.ymap = ymap;
        c.allPoints = allPoints;
        c.polylineValid = true;
    }
    return c.polyline;
}

QColor ChartPainter::ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

QPen ChartPainter::TracePen(TColor color) { return QPen(ToQColor(color), 1); }

Range ChartPainter::DataRange(const TChart& chart, bool horizontal) {
    Range r{kInf, -kInf, false};
    for (const TChartSeries* s : chart.Series) {
        if (!s->GetActive()) continue;
        const Range sr = SeriesRange(*s, horizontal);
        if (!sr.valid) continue;
        r.low = std::min(r.low, sr.low);
        r.high = std::max(r.high, sr.high);
        r.valid = true;
    }
    if (!r.valid) return {};
    return r;
}

Range ChartPainter::AxisRange(const TChart& chart, const TChartAxis& axis) {
    if (!axis.Automatic) return Widened({axis.Minimum, axis.Maximum, true});
    return Widened(DataRange(chart, &axis == &chart.BottomAxis));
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
    int left = W * m.Left / 100, top = H * m.Top / 100;
    int right = W - 1 - W * m.Right / 100, bottom = H - 1 - H * m.Bottom / 100;

    const int titleLines = chart.Title.Lines().GetCount();
    if (titleLines > 0) top += titleLines * lh + kGap;

    for (const TChartSeries* s : chart.Series)
        if (s->GetActive()) L.legendSeries.push_back(s);
    if (!L.legendSeries.empty()) {
        int textWidth = 0;
        for (const TChartSeries* s : L.legendSeries)
            textWidth = std::max(textWidth, fm.horizontalAdvance(QString::fromUtf8(s->LegendText().c_str())));
        const int width = 6 + kSwatch + 5 + textWidth + 6;
        const int height = static_cast<int>(L.legendSeries.size()) * lh + 2 * kGap;
        L.legend = QRect(right - width + 1, top, width, height);
        right = L.legend.left() - 2 * kGap;
    }

    const TChartAxis& leftAxis = chart.LeftAxis;
    const TChartAxis& bottomAxis = chart.BottomAxis;
    if (bottomAxis.GetVisible()) {
        bottom -= kTick + lh + 1;
        if (!bottomAxis.GetAxisTitle()->GetText().empty()) bottom -= lh + 2;
    }
    if (leftAxis.GetVisible() && !leftAxis.GetAxisTitle()->GetText().empty()) left += lh + kGap;

    if (chart.View3D) {
        L.depth = std::max(0, std::min(W, H) * chart.Chart3DPercent / 400);
        top += L.depth;
        right -= L.depth;
    }

    L.xRange = AxisRange(chart, bottomAxis);
    L.yRange = AxisRange(chart, leftAxis);
    const Range yr = L.yRange.valid ? L.yRange : Range{0, 1, false};
    const Range xr = L.xRange.valid ? L.xRange : Range{0, 1, false};

    if (L.yRange.valid && leftAxis.GetVisible()) {
        const int height = std::max(bottom - top + 1, 2);
        L.yTicks = MakeTicks(L.yRange, StepFor(yr.high - yr.low, std::max(1, height / (lh + 8))));
    }
    if (leftAxis.GetVisible()) left += WidestText(fm, L.yTicks) + kTick + 3;

    L.plot = QRect(QPoint(left, top), QPoint(std::max(right, left + 1), std::max(bottom, top + 1)));
    L.xmap = {xr.low, static_cast<double>(L.plot.left()), (L.plot.width() - 1) / (xr.high - xr.low)};
    L.ymap = {yr.low, static_cast<double>(L.plot.bottom()), -(L.plot.height() - 1) / (yr.high - yr.low)};

    if (L.xRange.valid && bottomAxis.GetVisible()) {
        if (const TBarSeries* bars = FirstActiveBars(chart)) {
            const int64_t n = DrawableCount(*bars);
            const double* x = bars->XValues->Value.data();
            for (int64_t i = 0; i < n && i < static_cast<int64_t>(bars->Labels().size()); ++i)
                L.xTicks.push_back({x[i], QString::fromUtf8(bars->Labels()[static_cast<std::size_t>(i)].c_str())});
        } else {
            // The smallest step whose labels keep apart.
            double step = StepFor(xr.high - xr.low, std::max(1, L.plot.width() / 50));
            for (int tries = 0; tries < 40 && step > 0 && std::isfinite(step); ++tries, step = NextStep(step)) {
                L.xTicks = MakeTicks(L.xRange, step);
                if (step * std::abs(L.xmap.scale) >= WidestText(fm, L.xTicks) + 2 * kGap) break;
            }
        }
    }
    return L;
}

ChartLayout ChartPainter::Prepare(const TChart& chart, const QSize& size) {
    // One pass over the values of every trace marked modified, in parts of
    // about 256K values, so that the threads share the work evenly.
    constexpr int64_t kPartBlocks = 4096;
    struct Part {
        TFastLineSeries::Cache* cache;
        int64_t firstBlock, endBlock;
    };
    std::vector<TFastLineSeries::Cache*> fresh;
    std::vector<Part> parts;
    for (TFastLineSeries* s : ActiveTraces(chart)) {
        if (!DataStale(*s)) continue;
        TFastLineSeries::Cache& c = BeginData(*s);
        fresh.push_back(&c);
        for (int64_t b = 0; b < c.blocks.BlockCount(); b += kPartBlocks)
            parts.push_back({&c, b, std::min(b + kPartBlocks, c.blocks.BlockCount())});
    }
    try {
        ParallelFor(parts.size(), [&](std::size_t i) {
            const Part& p = parts[i];
            p.cache->blocks.BuildBlocks(p.cache->y, p.firstBlock, p.endBlock);
        });
    } catch (...) {
        for (TFastLineSeries::Cache* c : fresh) c->n = -1;
        throw;
    }
    for (TFastLineSeries::Cache* c : fresh) FinishData(*c);

    ChartLayout L = Layout(chart, size);
    std::vector<TFastLineSeries*> stale;
    for (TFastLineSeries* s : ActiveTraces(chart))
        if (TraceStale(*s, L.xmap, L.ymap, L.plot)) stale.push_back(s);
    ParallelFor(stale.size(), [&](std::size_t i) { TracePolyline(*stale[i], L.xmap, L.ymap, L.plot); });
    return L;
}

void ChartPainter::Paint(QPainter& painter, const TChart& chart, const ChartLayout& L) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(L.font);
    painter.fillRect(QRect(QPoint(0, 0), L.size), ToQColor(chart.PanelColor));

    painter.setPen(QPen(kBlack, 1));
    int y = L.size.height() * chart.Margins.Top / 100;
    for (const std::string& line : chart.Title.Lines().Lines) {
        painter.drawText(QRect(0, y, L.size.width(), L.lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromUtf8(line.c_str()));
        y += L.lineHeight;
    }

    const bool bars = FirstActiveBars(chart) != nullptr;
    PaintWalls(painter, L);
    PaintGrid(painter, L, bars);
    PaintAxes(painter, chart, L);

    // The series over the axes.
    painter.save();
    const QRect plotArea = L.plot.adjusted(0, -L.depth, L.depth, 0);
    painter.setClipRect(plotArea);
    PaintBars(painter, chart, L);
    for (TChartSeries* s : chart.Series) {
        auto* line = dynamic_cast<TFastLineSeries*>(s);
        if (!line || !line->GetActive()) continue;
        const std::vector<QPointF>& points = TracePolyline(*line, L.xmap, L.ymap, L.plot);
        if (points.empty()) continue;
        painter.setClipRect(L.plot);
        painter.setPen(TracePen(line->GetSeriesColor()));
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    painter.restore();

    PaintLegend(painter, L);
    painter.restore();
}

}  // namespace platform::charts
