#pragma once
// Chart components: a chart panel that paints its series with QPainter, fast
// line series drawn straight from shared arrays, and bar series. The painting
// itself lives in the painter, reached through ChartPaint.h.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AxisTicks.h"
#include "platform/Controls.h"
#include "platform/Decimation.h"
#include "platform/DynamicArray.h"

// 0x00BBGGRR, as the window library stores colours.
using TColor = uint32_t;
constexpr TColor RGBColor(int r, int g, int b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

class QImage;
class QPainter;
class QPrinter;
class QSize;
class TChart;
class TChartSeries;
namespace platform::charts {
class ChartWidget;
}  // namespace platform::charts

// A list of texts, e.g. the lines of a chart title.
class TStrings {
public:
    void Clear() { Lines.clear(); }
    int Add(const std::string& line) {
        Lines.push_back(line);
        return static_cast<int>(Lines.size()) - 1;
    }
    int GetCount() const { return static_cast<int>(Lines.size()); }
    const std::string& Strings(int i) const { return Lines.at(static_cast<std::size_t>(i)); }
    std::vector<std::string> Lines;
};

class TChartTitle {
public:
    explicit TChartTitle(TChart* chart) : chart_(chart) {}
    // Empties the title.
    void Clear();
    // Appends one line.
    void Add(const std::string& line);
    TStrings* GetText() { return &Text; }
    const TStrings& Lines() const { return Text; }

private:
    TChart* chart_;
    TStrings Text;
};

class TChartAxisTitle {
public:
    explicit TChartAxisTitle(TChart* chart) : chart_(chart) {}
    void SetText(const std::string& text);
    std::string GetText() const { return Text; }

private:
    TChart* chart_;
    std::string Text;
};

class TChartAxis {
public:
    explicit TChartAxis(TChart* chart) : chart_(chart), Title(chart) {}
    // True: scales from the data of the active series, which undoes a zoom.
    // False: keeps the range it shows now.
    void SetAutomatic(bool value);
    bool GetAutomatic() const { return Automatic; }
    // A fixed range; switches automatic scaling off.
    void SetMinMax(double minimum, double maximum);
    // The range shown: the data's while automatic (0 .. 0 without data).
    double GetMinimum() const;
    double GetMaximum() const;
    // The range drawn: the fixed one, or the data of the active series,
    // widened so that it can be drawn (invalid without data).
    platform::charts::Range ShownRange() const;
    TChartAxisTitle* GetAxisTitle() { return &Title; }
    const TChartAxisTitle* GetAxisTitle() const { return &Title; }
    void SetVisible(bool value) { Visible = value; }
    bool GetVisible() const { return Visible; }
    void SetAxisLineVisible(bool value) { AxisLineVisible = value; }
    bool GetAxisLineVisible() const { return AxisLineVisible; }

    // How the axis scales, to be put back when a zoom step is not taken.
    struct Scaling {
        bool automatic;
        double minimum, maximum;
    };
    Scaling GetScaling() const { return {Automatic, Minimum, Maximum}; }
    void SetScaling(const Scaling& scaling);

private:
    TChart* chart_;
    TChartAxisTitle Title;
    bool Automatic = true;
    bool Visible = true;
    bool AxisLineVisible = true;
    double Minimum = 0, Maximum = 0;
};

// X or Y values of a series: a shared array with a point count. The list
// keeps the array alive; nothing is copied.
class TChartValueList {
public:
    explicit TChartValueList(TChartSeries* owner) : owner_(owner) {}
    void SetCount(int32_t count) { Count = count; }
    int32_t GetCount() const { return Count; }
    void SetValueArray(const DynamicArray<double>& values) { Value = values; }
    const DynamicArray<double>& GetValueArray() const { return Value; }
    // Point i; range-checked against the array.
    double GetValue(int32_t i) const { return Value[i]; }
    // Tells the series that the values changed (drops cached drawing data).
    void SetModified(bool value);
    bool GetModified() const { return Modified; }

    DynamicArray<double> Value;
    int32_t Count = 0;

private:
    TChartSeries* owner_;
    bool Modified = false;
};

class TCustomChartSeries : public TComponent {
public:
    TCustomChartSeries(TComponent* owner, TChart* chart);
    TChart* GetParentChart() const { return chart_; }
    // An inactive series is neither drawn nor listed in the legend.
    void SetActive(bool value);
    bool GetActive() const { return Active; }
    void SetTitle(const std::string& title);
    std::string GetTitle() const { return Title; }
    void SetSeriesColor(TColor color);
    TColor GetSeriesColor() const { return SeriesColor; }
    // Asks the chart to draw again.
    void Repaint();
    // The legend's text: the title, or the component's name without one.
    std::string LegendText() const { return Title.empty() ? Name : Title; }

protected:
    friend class TChart;
    TChart* chart_;
    bool Active = true;
    std::string Title;
    TColor SeriesColor = 0;
};

class TChartSeries : public TCustomChartSeries {
public:
    TChartSeries(TComponent* owner, TChart* chart);
    TChartValueList* XValues;
    TChartValueList* YValues;
    // The number of points: the count of the X values.
    int32_t Count() const { return XValues->Count; }
    // The points that can be drawn: the count, clipped to the length of both
    // value arrays.
    int64_t DrawableCount() const;
    // The extent of the values along X (horizontal) or Y, as the axes scale
    // to it; invalid when nothing can be drawn.
    virtual platform::charts::Range ValueRange(bool horizontal) const;
    // Removes every point (bar series) / forgets the arrays (line series).
    virtual void Clear();
    // Appends one point with its label and colour; returns its index.
    virtual int AddXY(double x, double y, const std::string& label, TColor color);
    // Called when a value list is marked modified.
    virtual void ValuesChanged() { Repaint(); }

    ~TChartSeries() override;

protected:
    TChartValueList xValues_{this};
    TChartValueList yValues_{this};
};

enum class TDrawAllPointsStyle { daFirst, daMinMax };

class TFastLineSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    // False: within each pixel column only the lowest and highest point are drawn.
    void SetDrawAllPoints(bool value);
    bool GetDrawAllPoints() const { return DrawAllPoints; }
    void SetDrawAllPointsStyle(TDrawAllPointsStyle style) { DrawAllPointsStyle = style; }
    TDrawAllPointsStyle GetDrawAllPointsStyle() const { return DrawAllPointsStyle; }
    void Clear() override;
    void ValuesChanged() override;
    platform::charts::Range ValueRange(bool horizontal) const override;

    // The values as the reduction reads them: Count points at most.
    platform::charts::TraceValues Values() const;
    // The reduction of the values for drawing, kept between repaints and
    // brought up to date by whoever draws; a cache, so a const series hands
    // it out too.
    platform::charts::TraceReduction& Reduction() const { return reduction_; }

private:
    bool DrawAllPoints = true;
    TDrawAllPointsStyle DrawAllPointsStyle = TDrawAllPointsStyle::daFirst;
    mutable platform::charts::TraceReduction reduction_;
};

// Holds its own points; its value lists read them.
class TBarSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    void Clear() override;
    int AddXY(double x, double y, const std::string& label, TColor color) override;
    platform::charts::Range ValueRange(bool horizontal) const override;
    // The X distance between neighbouring bars: the smallest gap between
    // their X values (1 when there is none).
    double ClassWidth() const;
    const std::vector<std::string>& Labels() const { return labels_; }
    const std::vector<TColor>& Colors() const { return colors_; }
    void SetBarWidthPercent(int percent);
    int GetBarWidthPercent() const { return BarWidthPercent; }
    void SetMarksVisible(bool value) { MarksVisible = value; }
    bool GetMarksVisible() const { return MarksVisible; }

private:
    std::vector<std::string> labels_;
    std::vector<TColor> colors_;
    int BarWidthPercent = 70;
    bool MarksVisible = false;
};

struct TChartMargins {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TCustomTeePanel : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Prints on the default printer, landscape, with PrintMargins; no dialog.
    // Throws an Exception when there is no printer or printing fails.
    void PrintLandscape();
    // Prints one landscape page on the given printer, as PrintLandscape does.
    void PrintOn(QPrinter& printer);
    // Writes the chart as a Windows BMP under exactly that name, as
    // WriteFileReplacing saves a file. Throws an Exception when it cannot.
    void SaveToBitmapFile(const std::string& fileName);
    TChartMargins PrintMargins{15, 20, 15, 20};  // per cent of the page

    // Paints the whole panel into an image of the widget's size.
    virtual QImage Render() const = 0;
    // The size the panel paints at: its window's.
    QSize PaintSize() const;

protected:
    // Paints the panel as it looks at the given size.
    virtual void PaintTo(QPainter& painter, const QSize& size) const = 0;
};

class TCustomAxisPanel : public TCustomTeePanel {
public:
    using TCustomTeePanel::TCustomTeePanel;
    TChartSeries* GetSeries(int index) const;
    int SeriesCount() const { return static_cast<int>(Series.size()); }

protected:
    friend class TChartSeries;
    std::vector<TChartSeries*> Series;
};

class TCustomChart : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
};

class TChart : public TCustomChart {
public:
    TChart(TComponent* owner, TWinControl* parent);
    ~TChart() override;

    TChartTitle* GetTitle() { return &Title; }
    const TChartTitle* GetTitle() const { return &Title; }
    TChartAxis* GetLeftAxis() { return &LeftAxis; }
    const TChartAxis* GetLeftAxis() const { return &LeftAxis; }
    TChartAxis* GetBottomAxis() { return &BottomAxis; }
    const TChartAxis* GetBottomAxis() const { return &BottomAxis; }

    void SetView3D(bool value);
    bool GetView3D() const { return View3D; }
    int Chart3DPercent = 15;
    int Perspective = 15;        // kept; the 3-D view is drawn oblique
    int ZoomPercent = 100;
    TChartMargins Margins{3, 4, 3, 4};  // per cent of the chart's width and height
    bool MouseWheelZooms = false;
    TColor PanelColor = RGBColor(255, 255, 255);

    // The legend's lines: one per active series, in series order.
    std::vector<std::string> LegendItems() const;
    // The extent of the active series' values along X (horizontal) or Y.
    platform::charts::Range DataRange(bool horizontal) const;

    // Zooms both axes to a rectangle of data coordinates (as a drag and the
    // wheel do). An axis keeps its range where the step would pass a limit:
    // narrower, where its labels or a double could no longer tell values
    // apart; wider, beyond MaxZoomOut times the range that undoing gives.
    void ZoomTo(double xMin, double xMax, double yMin, double yMax);
    static constexpr double MaxZoomOut = 1000;
    // Zooms both axes by factor (below 1: in) about the data point x, y, which
    // stays where it is, as a notch of the wheel does. Zooming out widens
    // each axis by a double at least, however few doubles it spans.
    void ZoomAround(double x, double y, double factor);
    // Back to automatic scaling on both axes.
    void UndoZoom();

    // Schedules a repaint of the widget.
    void Invalidate();
    // Paints the whole chart into an image of the widget's size.
    QImage Render() const override;

protected:
    void PaintTo(QPainter& painter, const QSize& size) const override;

private:
    friend class platform::charts::ChartWidget;
    TChartTitle Title{this};
    TChartAxis LeftAxis{this};
    TChartAxis BottomAxis{this};
    bool View3D = true;
};
