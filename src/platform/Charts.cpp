/*
 * Implements the chart components declared in Charts.h: the widget that paints a chart and turns
 * mouse drags and the wheel into zooms, the axes' scaling, the storage of series values, printing,
 * bitmap export and zoom limits. Every setter stores its value and calls Invalidate, which only
 * schedules a widget update; the actual painting goes through PaintTo to PaintChart. An automatic
 * axis gets its range from the chart's DataRange, which merges the ValueRange of each active
 * series. Series add themselves to their chart's Series list when built and remove themselves when
 * destroyed, and the chart's destructor nulls the series' and widget's back-pointers so neither
 * reaches a dead chart.
 */
#include "platform/Charts.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ChartPaint.h"
#include "platform/FileSaving.h"

namespace platform::charts {

// The chart's window: paints the chart and turns mouse drags and the wheel
// into zooms.
class ChartWidget : public QWidget {
public:
    // WA_OpaquePaintEvent tells Qt that the paint covers every pixel, so Qt does not erase the
    // background before each paint.
    explicit ChartWidget(TChart* chart) : chart_(chart) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // TChart's destructor sets this to null, so every handler checks it before use.
    TChart* chart_;  // null once the chart is gone

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!chart_) return;
        try {
            chart_->PaintTo(painter, size());
        } catch (...) {
            // A paint has no one to report to; the next one tries again.
        }
        // The rubber band is drawn only while dragging to the right; a leftward drag means undo,
        // so no rectangle is shown for it.
        if (dragging_ && current_.x() > start_.x()) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(start_, current_).normalized());
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        dragging_ = true;
        // Start and current begin equal, so the rectangle starts empty until the mouse moves.
        start_ = current_ = event->position().toPoint();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) return;
        current_ = event->position().toPoint();
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !dragging_) return;
        dragging_ = false;
        const QPoint end = event->position().toPoint();
        // Repaints in every case, so the rubber band disappears even when the release zooms
        // nothing.
        update();
        if (!chart_) return;
        // Dragged to the left: back to the whole data.
        if (end.x() < start_.x()) {
            chart_->UndoZoom();
            return;
        }
        // A drag narrower or flatter than 3 pixels counts as a click: from (10,10) to (12,50) the
        // width is 2, so nothing happens.
        if (end.x() - start_.x() < 3 || std::abs(end.y() - start_.y()) < 3) return;  // a click
        // Without data neither axis shows a valid range, so there is nothing to zoom into and the
        // drag is dropped.
        if (!chart_->GetBottomAxis()->ShownRange().valid || !chart_->GetLeftAxis()->ShownRange().valid) return;
        // The geometry is recomputed at the widget's current size so the rectangle's pixels map
        // back to the values drawn there.
        const PlotGeometry G = PlotOf(*chart_, size());
        const QRect r = QRect(start_, end).normalized();
        // Screen y grows downward, so the rectangle's bottom edge gives the lower Y value and its
        // top edge the upper one.
        chart_->ZoomTo(G.xmap.Value(r.left()), G.xmap.Value(r.right()), G.ymap.Value(r.bottom()),
                       G.ymap.Value(r.top()));
    }

    void wheelEvent(QWheelEvent* event) override {
        if (!chart_ || !chart_->MouseWheelZooms) {
            // An ignored wheel event goes on to the parent widget, so scrolling still works when
            // the chart does not zoom.
            event->ignore();
            return;
        }
        event->accept();
        // One wheel notch is 120, so one forward notch gives a factor of 0.8 (the range shrinks to
        // 80%) and one backward notch gives 1.25.
        const int delta = event->angleDelta().y();
        if (delta == 0) return;
        const PlotGeometry G = PlotOf(*chart_, size());
        // Forward zooms in around the mouse, backward out.
        QPoint at = event->position().toPoint();
        // When the mouse is outside the plot, the zoom centres on the plot's middle instead.
        if (!G.plot.contains(at)) at = G.plot.center();
        chart_->ZoomAround(G.xmap.Value(at.x()), G.ymap.Value(at.y()), std::pow(0.8, delta / 120.0));
    }

private:
    bool dragging_ = false;
    QPoint start_, current_;
};

}  // namespace platform::charts

using platform::charts::ChartWidget;
using platform::charts::Range;

// --- titles and axes -------------------------------------------------------

void TChartTitle::Clear() {
    // Each title change asks the chart to repaint; without a chart only the text changes.
    Text.Clear();
    if (chart_) chart_->Invalidate();
}

void TChartTitle::Add(const std::string& line) {
    Text.Add(line);
    if (chart_) chart_->Invalidate();
}

void TChartAxisTitle::SetText(const std::string& text) {
    Text = text;
    if (chart_) chart_->Invalidate();
}

void TChartAxis::SetAutomatic(bool value) {
    // Turning automatic scaling off freezes the range shown now into Minimum and Maximum, so the
    // view does not jump.
    if (!value && Automatic) {
        // Keep showing what is shown now.
        const Range r = ShownRange();
        Minimum = r.low;
        Maximum = r.high;
    }
    Automatic = value;
    chart_->Invalidate();
}

void TChartAxis::SetScaling(const Scaling& scaling) {
    // Puts back a state saved by GetScaling, as ZoomTo does when a step is refused.
    Automatic = scaling.automatic;
    Minimum = scaling.minimum;
    Maximum = scaling.maximum;
    chart_->Invalidate();
}

void TChartAxis::SetMinMax(double minimum, double maximum) {
    // Reversed bounds are swapped: SetMinMax(5, 2) stores the range 2..5.
    if (minimum > maximum) std::swap(minimum, maximum);
    Minimum = minimum;
    Maximum = maximum;
    Automatic = false;
    chart_->Invalidate();
}

// While automatic, the stored Minimum is not used; the widened data range is read instead.
double TChartAxis::GetMinimum() const { return Automatic ? ShownRange().low : Minimum; }

double TChartAxis::GetMaximum() const { return Automatic ? ShownRange().high : Maximum; }

Range TChartAxis::ShownRange() const {
    // A fixed range is also passed through Widened before drawing.
    if (!Automatic) return platform::charts::Widened({Minimum, Maximum, true});
    // An axis scales to the X values only if it is the chart's bottom axis; any other axis uses
    // the Y values.
    return platform::charts::Widened(chart_->DataRange(this == chart_->GetBottomAxis()));
}

// --- series ----------------------------------------------------------------

void TChartValueList::SetModified(bool value) {
    Modified = value;
    // Only marking a list as modified notifies the series; clearing the flag does not.
    if (value && owner_) owner_->ValuesChanged();
}

TCustomChartSeries::TCustomChartSeries(TComponent* owner, TChart* chart) : TComponent(owner), chart_(chart) {}

void TCustomChartSeries::SetActive(bool value) {
    if (Active == value) return;
    Active = value;
    Repaint();
}

void TCustomChartSeries::SetTitle(const std::string& title) {
    Title = title;
    Repaint();
}

void TCustomChartSeries::SetSeriesColor(TColor color) {
    SeriesColor = color;
    Repaint();
}

void TCustomChartSeries::Repaint() {
    if (chart_) chart_->Invalidate();
}

TChartSeries::TChartSeries(TComponent* owner, TChart* chart)
    : TCustomChartSeries(owner, chart), XValues(&xValues_), YValues(&yValues_) {
    // The chart keeps a raw pointer to this series; the destructor takes it out again.
    if (chart_) chart_->Series.push_back(this);
}

TChartSeries::~TChartSeries() {
    if (!chart_) return;
    auto& list = chart_->Series;
    // Erase-remove drops every entry for this series, then repaints so it vanishes from the plot.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    chart_->Invalidate();
}

int64_t TChartSeries::DrawableCount() const {
    // Takes the least of the count and both array lengths: Count 10, an X length of 8 and a Y
    // length of 12 give 8. A negative count gives 0.
    const int64_t n = std::min({static_cast<int64_t>(XValues->Count), static_cast<int64_t>(XValues->Value.Length()),
                                static_cast<int64_t>(YValues->Value.Length())});
    return std::max<int64_t>(n, 0);
}

// A plain series has no values to scale to, so it returns a default Range and adds nothing to the
// axes' extent.
Range TChartSeries::ValueRange(bool) const { return {}; }

void TChartSeries::Clear() {
    for (TChartValueList* list : {XValues, YValues}) {
        list->Value.clear();
        list->Count = 0;
    }
    // Virtual, so a line series' override also drops its cached reduction.
    ValuesChanged();
}

namespace {

// Appends to a value list without writing into an array it shares.
void Append(TChartValueList& list, double value) {
    DynamicArray<double>& a = list.Value;
    // A negative count is treated as 0.
    const auto count = static_cast<std::size_t>(std::max(list.Count, 0));
    // The array grows by doubling, with at least 16 slots, and is replaced whenever it is shared.
    // From count 0 the length becomes 16; at count 16 with length 16 it becomes 32.
    if (count >= a.Length() || a.use_count() > 1) a.set_length(std::max<std::size_t>(16, 2 * count));
    a[static_cast<std::ptrdiff_t>(count)] = value;
    list.Count = static_cast<int32_t>(count + 1);
}

}  // namespace

int TChartSeries::AddXY(double x, double y, const std::string&, TColor) {
    const int index = std::max(XValues->Count, 0);
    Append(*XValues, x);
    // The Y value goes to the same index as the X value, even if the two counts had drifted apart.
    // With an X count of 5 and a Y count of 3, the Y value goes to index 5 and the Y count becomes
    // 6.
    YValues->Count = index;
    Append(*YValues, y);
    ValuesChanged();
    return index;
}

void TFastLineSeries::SetDrawAllPoints(bool value) {
    DrawAllPoints = value;
    Repaint();
}

// Base Clear calls the virtual ValuesChanged, which here also drops the reduction.
void TFastLineSeries::Clear() { TChartSeries::Clear(); }

void TFastLineSeries::ValuesChanged() {
    // Drops the cached reduction so the next paint or Y range computes it again from the new
    // values.
    reduction_.Invalidate();
    Repaint();
}

platform::charts::TraceValues TFastLineSeries::Values() const {
    // Hands out raw pointers into the arrays; these stay valid only while the arrays are not
    // replaced.
    return {XValues->Value.data(), YValues->Value.data(), DrawableCount()};
}

Range TFastLineSeries::ValueRange(bool horizontal) const {
    const int64_t n = DrawableCount();
    if (n <= 0) return {};
    Range r;
    // X is taken as ascending, so only the first and last points are read. The min/max still order
    // them: x[0]=2 and x[n-1]=-1 give -1..2.
    if (horizontal) {  // X ascends
        const double* x = XValues->Value.data();
        r = {std::min(x[0], x[n - 1]), std::max(x[0], x[n - 1]), true};
    } else {
        // The Y extent comes from the reduction, which is brought up to date first and cached
        // between calls.
        reduction_.Update(Values());
        const auto& e = reduction_.Extent();
        // A negative lowIndex means the reduction found no point, so there is no range.
        if (e.lowIndex < 0) return {};
        r = {e.low, e.high, true};
    }
    // If either end is not finite, the range is invalid and the chart skips this series.
    r.valid = std::isfinite(r.low) && std::isfinite(r.high);
    return r;
}

void TBarSeries::Clear() {
    labels_.clear();
    colors_.clear();
    TChartSeries::Clear();
}

int TBarSeries::AddXY(double x, double y, const std::string& label, TColor color) {
    // Labels are padded or trimmed to the current X count before the new point is added. With 3
    // points and 1 label, 2 empty labels are added, and colours are padded with SeriesColor.
    labels_.resize(static_cast<std::size_t>(std::max(XValues->Count, 0)));
    colors_.resize(labels_.size(), SeriesColor);
    labels_.push_back(label);
    colors_.push_back(color);
    return TChartSeries::AddXY(x, y, label, color);
}

double TBarSeries::ClassWidth() const {
    const int64_t n = DrawableCount();
    const double* x = XValues->Value.data();
    // Sorts a copy and keeps the smallest positive gap, so duplicates are skipped. X values
    // 0,2,2,5 give gaps of 2 and 3, so the width is 2; a single bar gives 1.
    std::vector<double> xs(x, x + n);
    std::sort(xs.begin(), xs.end());
    double unit = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (xs[i] > xs[i - 1]) unit = std::min(unit, xs[i] - xs[i - 1]);
    return std::isfinite(unit) ? unit : 1.0;
}

Range TBarSeries::ValueRange(bool horizontal) const {
    const int64_t n = DrawableCount();
    if (n <= 0) return {};
    const double* v = (horizontal ? XValues : YValues)->Value.data();
    // Starts at +inf..-inf; non-finite values are skipped, so low > high afterwards means no
    // finite value was found.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (int64_t i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) continue;
        low = std::min(low, v[i]);
        high = std::max(high, v[i]);
    }
    if (low > high) return {};
    if (horizontal) {
        const double unit = ClassWidth();
        // Half a class is added at each end so the outer bars fit: X 0..4 with a width of 2 gives
        // -1..5.
        low -= unit / 2;
        high += unit / 2;
    } else {  // bars stand on zero
        // Y 3..8 becomes 0..8, and -2..-1 becomes -2..0.
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    return {low, high, true};
}

void TBarSeries::SetBarWidthPercent(int percent) {
    // Out-of-range values are clamped: 0 becomes 1 and 150 becomes 100.
    BarWidthPercent = std::clamp(percent, 1, 100);
    Repaint();
}

// --- panel -----------------------------------------------------------------

void TCustomTeePanel::PrintLandscape() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw Exception("No printer is installed.");
    QPrinter printer(info, QPrinter::HighResolution);
    PrintOn(printer);
}

void TCustomTeePanel::PrintOn(QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    // With full-page mode, coordinates are measured from the paper's edge rather than the
    // printable area, which matches fullRectPixels below.
    printer.setFullPage(true);
    // The on-screen size becomes the painter's window, so the chart is laid out as on screen and
    // then scaled onto the target.
    const QSize size = PaintSize();
    const std::string failed = "Printing on \"" + printer.printerName().toStdString() + "\" failed.";

    QPainter painter;
    if (!painter.begin(&printer)) throw Exception(failed);
    // The chart keeps its proportions of the screen, stretched to the page
    // inside the margins (per cent of the paper).
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const TChartMargins& m = PrintMargins;
    // With a 1000-pixel-wide paper and left and right margins of 15, the target starts at x=150
    // and is 700 wide.
    const QRect target(paper.left() + paper.width() * m.Left / 100, paper.top() + paper.height() * m.Top / 100,
                       paper.width() * (100 - m.Left - m.Right) / 100,
                       paper.height() * (100 - m.Top - m.Bottom) / 100);
    // With an empty size or target the page is still begun and ended, so a blank page is printed.
    if (!size.isEmpty() && !target.isEmpty()) {
        painter.setViewport(target);
        painter.setWindow(QRect(QPoint(0, 0), size));
        PaintTo(painter, size);
    }
    if (!painter.end()) throw Exception(failed);
}

void TCustomTeePanel::SaveToBitmapFile(const std::string& fileName) {
    const QImage image = Render();
    // Made whole in memory, then saved as every file is saved.
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    // A null image, for example from a widget with no size, also ends in this exception.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !QImageWriter(&buffer, "bmp").write(image))
        throw Exception("Cannot write \"" + fileName + "\": the graph could not be made into a bitmap");
    WriteFileReplacing(fileName, bitmap.constData(), static_cast<uint64_t>(bitmap.size()));
}

// --- chart -----------------------------------------------------------------

QSize TCustomTeePanel::PaintSize() const { return Widget() ? Widget()->size() : QSize(GetWidth(), GetHeight()); }

TChartSeries* TCustomAxisPanel::GetSeries(int index) const {
    // Throws ERangeError for any index outside 0..SeriesCount()-1.
    if (index < 0 || index >= SeriesCount())
        throw ERangeError("List index out of bounds (" + std::to_string(index) + ")");
    return Series[static_cast<std::size_t>(index)];
}

TChart::TChart(TComponent* owner, TWinControl* parent) : TCustomChart(owner, parent) {
    AttachWidget(new ChartWidget(this));
}

TChart::~TChart() {
    // Series destroyed after the chart then skip unregistering, because their chart_ is null.
    for (TChartSeries* s : Series) s->chart_ = nullptr;
    Series.clear();
    // The widget may outlive the chart; with a null chart_ it paints nothing and ignores the
    // mouse.
    if (auto* w = dynamic_cast<ChartWidget*>(Widget())) w->chart_ = nullptr;
}

void TChart::SetView3D(bool value) {
    View3D = value;
    Invalidate();
}

std::vector<std::string> TChart::LegendItems() const {
    std::vector<std::string> items;
    for (const TChartSeries* s : Series)
        if (s->GetActive()) items.push_back(s->LegendText());
    return items;
}

Range TChart::DataRange(bool horizontal) const {
    // Starts from an empty +inf..-inf range and widens it with each valid series range.
    Range r{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), false};
    for (const TChartSeries* s : Series) {
        if (!s->GetActive()) continue;
        const Range sr = s->ValueRange(horizontal);
        if (!sr.valid) continue;
        r.low = std::min(r.low, sr.low);
        r.high = std::max(r.high, sr.high);
        r.valid = true;
    }
    if (!r.valid) return {};
    return r;
}

void TChart::ZoomTo(double xMin, double xMax, double yMin, double yMax) {
    // Non-finite or zero-width bounds are refused, and the axes stay as they are.
    if (!(std::isfinite(xMin) && std::isfinite(xMax) && std::isfinite(yMin) && std::isfinite(yMax))) return;
    if (xMin == xMax || yMin == yMax) return;
    const QSize size = PaintSize();
    // The previous shown widths and scalings are kept to judge the step and to put an axis back.
    const Range xWas = BottomAxis.ShownRange(), yWas = LeftAxis.ShownRange();
    const TChartAxis::Scaling bottomWas = BottomAxis.GetScaling(), leftWas = LeftAxis.GetScaling();
    BottomAxis.SetMinMax(xMin, xMax);
    LeftAxis.SetMinMax(yMin, yMax);

    // A narrower axis is refused only when its labels are no longer readable. A wider one is
    // refused only when it exceeds MaxZoomOut times the widened data range (or 1 without data):
    // data 0..10 allows up to 10000. An equal width always passes.
    const auto pastLimit = [this](const TChartAxis& axis, const Range& was, bool readable, bool horizontal) {
        const Range now = axis.ShownRange();
        if (!now.valid) return true;
        const double width = now.high - now.low;
        const double before = was.valid ? was.high - was.low : std::numeric_limits<double>::infinity();
        if (width < before) return !readable;
        const Range whole = platform::charts::Widened(DataRange(horizontal));
        return width > before && width > MaxZoomOut * (whole.valid ? whole.high - whole.low : 1.0);
    };
    // Putting one axis back moves the plot's edges, which can take the
    // other past its limit: a second look settles it.
    bool bottomKept = false, leftKept = false;
    for (int look = 0; look < 2; ++look) {
        // Readability is judged at the ranges set now, so each look sees what the other axis's
        // restore changed.
        const platform::charts::ReadableAxes readable = platform::charts::AxesRead(*this, size);
        const bool keepBottom = !bottomKept && pastLimit(BottomAxis, xWas, readable.x, true);
        const bool keepLeft = !leftKept && pastLimit(LeftAxis, yWas, readable.y, false);
        if (keepBottom) BottomAxis.SetScaling(bottomWas);
        if (keepLeft) LeftAxis.SetScaling(leftWas);
        bottomKept |= keepBottom;
        leftKept |= keepLeft;
        if (!keepBottom && !keepLeft) break;
    }
}

namespace {

// The range r scaled by factor about at. Zooming out, an end that rounding
// to the nearest double pulled back inside the step goes one double further
// out: a range only a few doubles wide would otherwise round back to itself
// and never widen again.
Range ScaledAbout(const Range& r, double at, double factor) {
    // For r = 0..10, at = 5 and factor 1.25, both sides become 6.25, giving -1.25..11.25.
    const double below = (at - r.low) * factor, above = (r.high - at) * factor;
    Range scaled{at - below, at + above, true};
    if (factor > 1) {
        if (at - scaled.low < below) scaled.low = std::nextafter(scaled.low, -std::numeric_limits<double>::infinity());
        if (scaled.high - at < above) scaled.high = std::nextafter(scaled.high, std::numeric_limits<double>::infinity());
    }
    return scaled;
}

}  // namespace

void TChart::ZoomAround(double x, double y, double factor) {
    const Range xr = BottomAxis.ShownRange(), yr = LeftAxis.ShownRange();
    // Without data on either axis there is nothing to scale, so nothing happens.
    if (!xr.valid || !yr.valid) return;
    const Range xs = ScaledAbout(xr, x, factor), ys = ScaledAbout(yr, y, factor);
    ZoomTo(xs.low, xs.high, ys.low, ys.high);
}

void TChart::UndoZoom() {
    // Each call repaints; both axes go back to their data ranges.
    LeftAxis.SetAutomatic(true);
    BottomAxis.SetAutomatic(true);
}

void TChart::Invalidate() {
    // This only schedules an update; without a widget nothing happens.
    if (QWidget* w = Widget()) w->update();
}

QImage TChart::Render() const {
    const QSize size = PaintSize();
    // An empty size gives a null image, which SaveToBitmapFile reports as an error.
    if (size.isEmpty()) return QImage();
    // RGB32 has no alpha channel, so any pixel the chart leaves unpainted is undefined rather than
    // transparent.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintTo(painter, size);
    return image;
}

void TChart::PaintTo(QPainter& painter, const QSize& size) const { platform::charts::PaintChart(painter, *this, size); }
