#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "platform/ChartPainter.h"
#include "platform/Charts.h"
#include "platform/Controls.h"
#include "platform/SysUtils.h"
#include "support/ChartDriving.h"
#include "support/QtApp.h"

namespace {

using platform::charts::ChartBox;
using platform::charts::ChartLayout;
using platform::charts::ChartPainter;

QColor Q(TColor c) { return ChartPainter::ToQColor(c); }

using testsupport::Array;
using testsupport::CountColor;

// The smallest rectangle holding every pixel of `area` in one of the colours.
QRect Bounds(const QImage& image, const QRect& area, const std::vector<QColor>& colors) {
    QRect bounds;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (std::find(colors.begin(), colors.end(), image.pixelColor(x, y)) != colors.end())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

DynamicArray<double> Ramp(std::size_t n) {
    DynamicArray<double> a;
    a.set_length(n);
    for (std::size_t i = 0; i < n; ++i) a.data()[i] = static_cast<double>(i);
    return a;
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        chart = new TChart(&owner, nullptr);
        chart->SetBounds(0, 0, 640, 420);
        chart->SetView3D(false);
    }

    TFastLineSeries* AddTrace(const std::string& title, TColor color, const DynamicArray<double>& x,
                              const DynamicArray<double>& y, int32_t count, bool drawAll) {
        auto* s = new TFastLineSeries(&owner, chart);
        s->SetTitle(title);
        s->SetSeriesColor(color);
        s->SetDrawAllPoints(drawAll);
        s->XValues->Value = x;
        s->XValues->Count = count;
        s->XValues->SetModified(true);
        s->YValues->Value = y;
        s->YValues->Count = count;
        s->YValues->SetModified(true);
        return s;
    }

    ChartLayout Layout() const { return ChartPainter::Layout(*chart, chart->Widget()->size()); }

    TComponent owner{nullptr};
    TChart* chart = nullptr;
};

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kGreen = RGBColor(0, 128, 0);
constexpr TColor kViolet = RGBColor(128, 0, 255);

TEST_F(ChartTest, LegendAndPlotShowOnlyActiveSeries) {
    const auto x = Ramp(1000);
    std::vector<double> wave(1000);
    for (int i = 0; i < 1000; ++i) wave[i] = std::sin(i * 0.05);
    const auto y = Array(wave);
    AddTrace("Hull X", kRed, x, y, 1000, false);
    TFastLineSeries* hidden = AddTrace("Hull Y", kGreen, x, y, 1000, true);
    TFastLineSeries* unnamed = AddTrace("", kViolet, x, y, 1000, true);
    unnamed->Name = "Series15";
    hidden->SetActive(false);

    EXPECT_EQ(chart->LegendItems(), (std::vector<std::string>{"Hull X", "Series15"}));
    const QImage image = chart->Render();
    EXPECT_EQ(CountColor(image, image.rect(), Q(kGreen)), 0) << "an inactive series is neither drawn nor listed";
    EXPECT_GT(CountColor(image, Layout().plot, Q(kViolet)), 100);
    EXPECT_GT(CountColor(image, Layout().legend, Q(kRed)), 20);

    hidden->SetActive(true);
    EXPECT_EQ(chart->LegendItems(), (std::vector<std::string>{"Hull X", "Hull Y", "Series15"}));
    EXPECT_GT(CountColor(chart->Render(), Layout().legend, Q(kGreen)), 20);
}

// On a page the chart fills its parent, and its window paints what Render gives.
TEST_F(ChartTest, AlignedChartFillsParentAndPaintsItself) {
    auto* panel = new TPanel(&owner, nullptr);
    panel->SetBounds(0, 0, 700, 500);
    auto* placed = new TChart(&owner, panel);
    placed->SetBounds(0, 0, 100, 100);
    placed->SetAlign(TAlign::alClient);
    placed->SetView3D(false);
    EXPECT_EQ(placed->Widget()->size(), panel->Widget()->size());
    auto* s = new TFastLineSeries(&owner, placed);
    s->SetSeriesColor(kViolet);
    s->XValues->Value = Ramp(500);
    s->XValues->Count = 500;
    s->YValues->Value = Ramp(500);
    s->YValues->Count = 500;
    s->Repaint();

    panel->SetBounds(0, 0, 800, 450);
    EXPECT_EQ(placed->Widget()->size(), QSize(800, 450));
    const QImage rendered = placed->Render();
    EXPECT_EQ(rendered.size(), QSize(800, 450));
    EXPECT_EQ(placed->Widget()->grab().toImage().convertToFormat(rendered.format()), rendered);
}

// The window replaces its array after handing it to a trace: the trace keeps
// the old block alive and goes on drawing it.
TEST_F(ChartTest, ValueListKeepsSharedArrayAfterOwnerReplacesIt) {
    const int n = 5000;
    DynamicArray<double> samples;
    samples.set_length(n);
    std::fill_n(samples.data(), n, 0.0);
    samples[2500] = 100.0;
    const DynamicArray<double> original = samples;
    TFastLineSeries* s = AddTrace("Hull X", kRed, Ramp(n), samples, n, false);

    samples.set_length_discarding(n);  // the owner's fresh block
    std::fill_n(samples.data(), n, 0.0);
    s->YValues->SetModified(true);

    EXPECT_TRUE(s->YValues->Value.SharesWith(original));
    EXPECT_FALSE(s->YValues->Value.SharesWith(samples));
    const ChartLayout L = Layout();
    EXPECT_DOUBLE_EQ(chart->GetLeftAxis()->GetMaximum(), 100.0);
    const int column = static_cast<int>(L.xmap.Pixel(2500));
    EXPECT_GT(CountColor(chart->Render(), QRect(column - 1, L.plot.top(), 3, 5), Q(kRed)), 0);
}

// Count below the array length draws only Count points; a count beyond it
// draws what the array holds and reads nothing past it.
TEST_F(ChartTest, DrawsOnlyCountedPointsWithinTheArray) {
    const int length = 4000;
    std::vector<double> values(length, 1.0);
    values[3500] = 50.0;  // beyond the count: not part of the trace
    values[100] = -1.0;
    const auto y = Array(values);
    TFastLineSeries* s = AddTrace("Hull X", kRed, Ramp(length), y, 3000, false);
    EXPECT_EQ(s->Count(), 3000);
    EXPECT_DOUBLE_EQ(chart->GetLeftAxis()->GetMaximum(), 1.0);
    EXPECT_DOUBLE_EQ(chart->GetBottomAxis()->GetMaximum(), 2999.0);

    s->XValues->Count = length + 1000;
    s->YValues->Count = length + 1000;
    s->YValues->SetModified(true);
    EXPECT_DOUBLE_EQ(chart->GetLeftAxis()->GetMaximum(), 50.0);
    EXPECT_DOUBLE_EQ(chart->GetBottomAxis()->GetMaximum(), length - 1.0);
    EXPECT_FALSE(chart->Render().isNull());
}

// Odd data draws what it can, never reads outside the arrays, and leaves
// NaN out of the automatic range.
TEST_F(ChartTest, OddDataIsDrawnWithoutFault) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> x, y;
        int32_t count;
        double yLow, yHigh;  // the left axis afterwards (both 0 when nothing is scaled)
    };
    const Case cases[] = {
        {"NaN among the values", {0, 1, 2, 3, 4}, {1, nan, 5, nan, 2}, 5, 1, 5},
        {"nothing but NaN", {0, 1, 2}, {nan, nan, nan}, 3, 0, 0},
        {"negative count", {0, 1, 2}, {1, 2, 3}, -5, 0, 0},
        {"count without arrays", {}, {}, 1000, 0, 0},
        {"X array shorter than the count", {0, 1}, {1, 2, 3, 4}, 4, 1, 2},
        {"one point", {3}, {7}, 1, 6, 8},
        {"descending X", {4, 3, 2, 1, 0}, {1, 2, 3, 4, 5}, 5, 1, 5},
        {"infinite value", {0, 1, 2}, {1, inf, 3}, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool drawAll : {false, true}) {
            auto* s = new TFastLineSeries(&owner, chart);
            s->SetDrawAllPoints(drawAll);
            if (!c.x.empty()) s->XValues->Value = Array(c.x);
            if (!c.y.empty()) s->YValues->Value = Array(c.y);
            s->XValues->Count = c.count;
            s->YValues->Count = c.count;
            s->YValues->SetModified(true);
            EXPECT_FALSE(chart->Render().isNull());
            EXPECT_EQ(chart->GetLeftAxis()->GetMinimum(), c.yLow);
            EXPECT_EQ(chart->GetLeftAxis()->GetMaximum(), c.yHigh);
            delete s;
        }
    }
}

// Two million points and one spike: the spike's pixel column still reaches
// the top, whichever way the trace is drawn; a decimated trace draws at most
// two points per pixel column.
TEST_F(ChartTest, LongTraceKeepsItsSpike) {
    const int n = 2'000'000, spike = 1'234'567;
    DynamicArray<double> y;
    y.set_length(n);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (int i = 0; i < n; ++i) y.data()[i] = noise(rng);
    y[spike] = 40.0;
    TFastLineSeries* s = AddTrace("Hull X", kRed, Ramp(n), y, n, false);

    for (bool drawAll : {false, true}) {
        SCOPED_TRACE(drawAll ? "every point" : "decimated");
        s->SetDrawAllPoints(drawAll);
        const QImage image = chart->Render();
        const ChartLayout L = Layout();
        const int column = static_cast<int>(L.xmap.Pixel(spike));
        EXPECT_GT(CountColor(image, QRect(column, L.plot.top(), 1, 3), Q(kRed)), 0);
        if (!drawAll) {
            const auto& points = platform::charts::TracePolyline(*s, L.xmap, L.ymap, L.plot);
            EXPECT_LE(points.size(), 2u * static_cast<std::size_t>(L.plot.width() + 2));
        }
    }
}

// A trace that draws every point gives exactly the pixels of drawing every
// point as one polyline, for several kinds of data.
TEST_F(ChartTest, EveryPointTraceMatchesFullPolyline) {
    struct Case {
        const char* name;
        int n;
        double quantum;  // values rounded to multiples of this (0: not rounded)
        bool walk;
    };
    const Case cases[] = {
        {"random walk", 400'000, 0, true},
        {"noise", 250'000, 0, false},
        {"stepped noise", 300'000, 0.5, false},
        {"fewer points than pixels", 300, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(11);
        std::normal_distribution<double> step(0.0, 1.0);
        std::vector<double> values(static_cast<std::size_t>(c.n));
        double level = 0;
        for (double& v : values) {
            level = c.walk ? level + step(rng) : 10 * step(rng);
            v = c.quantum > 0 ? std::round(level / c.quantum) * c.quantum : level;
        }
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        TFastLineSeries* s = AddTrace("Filtered", kViolet, Ramp(values.size()), Array(values), c.n, true);
        // Fixed ranges, so that the picture without the trace has the same layout.
        chart->GetBottomAxis()->SetMinMax(0, c.n - 1);
        chart->GetLeftAxis()->SetMinMax(*lo + (*hi - *lo) * 0.1, *hi);

        const QImage drawn = chart->Render();
        const ChartLayout L = Layout();
        s->XValues->Count = 0;
        QImage expected = chart->Render();
        {
            QPainter painter(&expected);
            painter.setClipRect(L.plot);
            painter.setPen(ChartPainter::TracePen(kViolet));
            std::vector<QPointF> points;
            for (int i = 0; i < c.n; ++i) points.emplace_back(L.xmap.Pixel(i), L.ymap.Pixel(values[i]));
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) differing += drawn.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0);
        delete s;
    }
}

TEST_F(ChartTest, SaveToBitmapFileWritesWindowsBitmapUnderTheGivenName) {
    AddTrace("Hull X", kRed, Ramp(100), Ramp(100), 100, false);
    const auto dir = std::filesystem::path(::testing::TempDir()) / "charts_bmp";
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "graph").string();  // no extension, none added
    std::filesystem::remove(name);

    chart->SaveToBitmapFile(name);
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), QByteArray("BM"));
    file.close();
    const QImage back(QString::fromStdString(name), "BMP");
    EXPECT_EQ(back.size(), QSize(640, 420));
    EXPECT_EQ(back.pixelColor(1, 1), Q(chart->PanelColor));

    const std::string bad = (dir / "missing" / "graph.bmp").string();
    try {
        chart->SaveToBitmapFile(bad);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Cannot write \"" + bad + "\": " + ErrorText(ENOENT));
    }

    // A chart squeezed to nothing has no picture to save; nothing is written.
    chart->SetBounds(0, 0, 0, 0);
    const std::string empty = (dir / "empty.bmp").string();
    std::filesystem::remove(empty);
    try {
        chart->SaveToBitmapFile(empty);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Cannot write \"" + empty + "\": the graph could not be made into a bitmap");
    }
    EXPECT_FALSE(std::filesystem::exists(empty));
}

TEST_F(ChartTest, FailedBitmapSaveLeavesTheEarlierFileIntact) {
    AddTrace("Hull X", kRed, Ramp(100), Ramp(100), 100, false);
    const auto dir = std::filesystem::path(::testing::TempDir()) / "charts_bmp_full";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "graph.bmp").string();
    {
        QFile earlier(QString::fromStdString(name));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // A full disk, as even root meets it.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        chart->SaveToBitmapFile(name);
    } catch (const Exception& e) {
        message = e.Message;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(message, "Cannot write \"" + name + "\": " + ErrorText(EFBIG));
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("earlier"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(ChartTest, TitlesReadBackAndTitleIsDrawn) {
    // The middle of the title's first line, clear of axes and legend; without
    // a title the plot's frame runs along its top.
    const QRect titleBand(160, 420 * 4 / 100 + 1, 320, Layout().lineHeight - 1);
    const QColor panel = Q(chart->PanelColor);
    const auto inked = [&] { return titleBand.width() * titleBand.height() - CountColor(chart->Render(), titleBand, panel); };
    chart->GetTitle()->Clear();
    EXPECT_EQ(inked(), 0);

    chart->GetTitle()->Add("TChart");
    chart->GetTitle()->GetText()->Add("Serial 1234 Sample start time 10:00:00");
    chart->GetLeftAxis()->GetAxisTitle()->SetText("Knots");
    chart->GetBottomAxis()->GetAxisTitle()->SetText("Time (Sampels 600/second)");
    EXPECT_EQ(chart->GetTitle()->GetText()->Lines,
              (std::vector<std::string>{"TChart", "Serial 1234 Sample start time 10:00:00"}));
    EXPECT_EQ(chart->GetLeftAxis()->GetAxisTitle()->GetText(), "Knots");
    EXPECT_EQ(chart->GetBottomAxis()->GetAxisTitle()->GetText(), "Time (Sampels 600/second)");
    EXPECT_GT(inked(), 50);
}

// A recording in a deep folder gives a title line wider than the graph: it
// is drawn with its middle elided, so that the folder's start and the file
// name with all after it stay in view, and it is cut at neither edge; on
// screen and in the bitmap alike. The title keeps its text.
TEST_F(ChartTest, TitleWiderThanTheChartLosesItsMiddle) {
    const int width = 1015;
    chart->SetBounds(0, 0, width, 574);  // the main window's graph
    std::string path = "/tmp/";
    while (path.size() < 300 - std::string("/REC01.DAT").size()) path += 'a';
    path += "/REC01.DAT";
    ASSERT_EQ(path.size(), 300u);
    // As the window writes it: path, layout, serial number, start time.
    const std::string tail = "REC01.DAT (10 channels) Ser. no 1234 Sample start time 12:34:56";
    const std::string line = path + " (10 channels) " + "Ser. no 1234" + " Sample start time 12:34:56";
    chart->GetTitle()->Clear();
    chart->GetTitle()->Add(line);
    EXPECT_EQ(chart->GetTitle()->GetText()->Lines, std::vector<std::string>{line});

    const ChartLayout L = Layout();
    const QString drawn = ChartPainter::TitleLine(QString::fromStdString(line), L.font, width);
    EXPECT_TRUE(drawn.startsWith(QStringLiteral("/tmp/aaaa"))) << drawn.toStdString();
    EXPECT_TRUE(drawn.endsWith(QString::fromStdString(tail))) << drawn.toStdString();
    // An ellipsis, or three dots with a font that has none.
    EXPECT_TRUE(drawn.contains(QChar(0x2026)) || drawn.contains(QStringLiteral("..."))) << drawn.toStdString();
    EXPECT_LE(QFontMetrics(L.font).horizontalAdvance(drawn), width);
    EXPECT_EQ(ChartPainter::TitleLine(QStringLiteral("TChart"), L.font, width), QStringLiteral("TChart"));

    const auto file = std::filesystem::path(::testing::TempDir()) / "charts_title.bmp";
    chart->SaveToBitmapFile(file.string());
    const QImage bitmap(QString::fromStdString(file.string()), "BMP");
    const QColor panel = Q(chart->PanelColor);
    const int top = 574 * chart->Margins.Top / 100;
    for (const QImage& image : {chart->Render(), bitmap}) {
        ASSERT_EQ(image.width(), width);
        int first = width, last = -1;
        for (int x = 0; x < width; ++x)
            for (int y = top; y < top + L.lineHeight; ++y)
                if (image.pixelColor(x, y) != panel) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        EXPECT_GT(first, 0) << "cut at the left";
        EXPECT_LT(last, width - 1) << "cut at the right";
        EXPECT_GT(last - first, width / 2) << "the width is used";
        EXPECT_LE(std::abs(first - (width - 1 - last)), 8) << "centred";
    }
}

// Where a UTF-16 text holds half a surrogate pair: a high half not followed by
// a low one, or a low half not preceded by a high one; -1 for none.
qsizetype LoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

// A folder named in characters outside the Basic Multilingual Plane: wherever
// the elision cuts, it never keeps half a surrogate pair; the folder's start
// and the file name with all after it stay whole, and the line fits.
TEST_F(ChartTest, TitleElisionNeverSplitsASurrogatePair) {
    const QString bold = QString::fromUcs4(U"\U0001D400");   // mathematical bold A
    const QString smile = QString::fromUcs4(U"\U0001F600");  // grinning face
    const struct {
        const char* what;
        QString unit;  // repeated to make the folder's name
    } cases[] = {
        {"bold letters", bold},
        {"faces", smile},
        {"pairs at odd and even offsets", bold + QStringLiteral("a") + smile + QStringLiteral("bc")},
        {"pairs side by side", bold + smile + bold + QStringLiteral("x")},
    };
    const QString start = QStringLiteral("/tmp/");
    const QString end = QStringLiteral("/REC01.DAT (10 channels) Ser. no 1234 Sample start time 12:34:56");
    const QChar ellipsis(0x2026);
    const QFont font = Layout().font;
    const QFontMetrics fm(font);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString folder;
        while (folder.size() < 120) folder += c.unit;
        const QString line = start + folder + end;
        ASSERT_EQ(LoneSurrogate(line), -1);
        // From twice the end's width, where start and end stay whole, to the whole line's.
        std::set<qsizetype> heads, tails;  // where the line was cut, on either side of the ellipsis
        for (int width = 2 * fm.horizontalAdvance(end); width < fm.horizontalAdvance(line); ++width) {
            const QString drawn = ChartPainter::TitleLine(line, font, width);
            SCOPED_TRACE("width " + std::to_string(width) + ": " + drawn.toStdString());
            EXPECT_EQ(LoneSurrogate(drawn), -1);
            EXPECT_LE(fm.horizontalAdvance(drawn), width);
            const qsizetype at = drawn.indexOf(ellipsis);
            ASSERT_GE(at, 0);
            const QString head = drawn.left(at), tail = drawn.mid(at + 1);
            EXPECT_TRUE(line.startsWith(head) && head.startsWith(start));
            EXPECT_TRUE(line.endsWith(tail) && tail.endsWith(end));
            heads.insert(head.size());
            tails.insert(line.size() - tail.size());
        }
        // Each side was cut over several pairs, at every place a pair allows:
        // just before and just after each one.
        const auto beforeAPair = [&](qsizetype cut) { return line[cut].isHighSurrogate(); };
        const auto afterAPair = [&](qsizetype cut) { return line[cut - 1].isLowSurrogate(); };
        for (const std::set<qsizetype>& cuts : {heads, tails}) {
            ASSERT_FALSE(cuts.empty());
            EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(), beforeAPair));
            EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(), afterAPair));
            EXPECT_GE(*cuts.rbegin() - *cuts.begin(), 3 * c.unit.size());
            for (qsizetype i = *cuts.begin(); i <= *cuts.rbegin(); ++i) {
                if (line[i].isLowSurrogate()) continue;
                EXPECT_TRUE(cuts.count(i)) << "never cut before position " << i;
            }
        }
    }
}

// Every way of zooming is undone by switching the axes back to automatic.
TEST_F(ChartTest, ZoomIsUndoneByAutomaticScaling) {
    std::vector<double> values(1000);
    for (int i = 0; i < 1000; ++i) values[i] = 5 * std::sin(i * 0.01);
    AddTrace("Hull X", kRed, Ramp(1000), Array(values), 1000, false);
    chart->MouseWheelZooms = true;
    QWidget* w = chart->Widget();
    const auto full = [&] {
        return std::array<double, 4>{chart->GetBottomAxis()->GetMinimum(), chart->GetBottomAxis()->GetMaximum(),
                                     chart->GetLeftAxis()->GetMinimum(), chart->GetLeftAxis()->GetMaximum()};
    }();
    EXPECT_DOUBLE_EQ(full[0], 0.0);
    EXPECT_DOUBLE_EQ(full[1], 999.0);

    struct Way {
        const char* name;
        std::function<void()> zoom;
    };
    const Way ways[] = {
        {"ZoomTo", [&] { chart->ZoomTo(100, 200, -1, 1); }},
        {"drag", [&] {
             const QRect p = Layout().plot;
             testsupport::DragMouse(*chart, p.topLeft() + QPoint(50, 20), p.topLeft() + QPoint(150, 120));
         }},
        {"wheel", [&] { testsupport::WheelNotches(*chart, Layout().plot.center(), 2); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.zoom();
        EXPECT_FALSE(chart->GetBottomAxis()->GetAutomatic());
        EXPECT_GT(chart->GetBottomAxis()->GetMinimum(), full[0]);
        EXPECT_LT(chart->GetBottomAxis()->GetMaximum(), full[1]);
        EXPECT_LT(chart->GetLeftAxis()->GetMaximum() - chart->GetLeftAxis()->GetMinimum(), full[3] - full[2]);
        chart->GetLeftAxis()->SetAutomatic(true);
        chart->GetBottomAxis()->SetAutomatic(true);
        EXPECT_EQ((std::array<double, 4>{chart->GetBottomAxis()->GetMinimum(), chart->GetBottomAxis()->GetMaximum(),
                                         chart->GetLeftAxis()->GetMinimum(), chart->GetLeftAxis()->GetMaximum()}),
                  full);
    }

    // A drag to the left undoes a zoom as well.
    chart->ZoomTo(100, 200, -1, 1);
    const QRect p = Layout().plot;
    QTest::mousePress(w, Qt::LeftButton, {}, p.center() + QPoint(60, 0));
    QTest::mouseRelease(w, Qt::LeftButton, {}, p.center() - QPoint(60, 10));
    EXPECT_TRUE(chart->GetBottomAxis()->GetAutomatic());
    EXPECT_TRUE(chart->GetLeftAxis()->GetAutomatic());
}

// The impact chart: bars of the active series in their points' colours, side
// by side in three dimensions, and no left axis line when it is switched off.
TEST_F(ChartTest, BarChartDrawsActiveSeriesInPointColours) {
    chart->SetView3D(true);
    chart->Chart3DPercent = 21;
    chart->GetLeftAxis()->SetAxisLineVisible(false);
    chart->GetLeftAxis()->GetAxisTitle()->SetText("Number of impacts");
    const TColor colours[] = {kRed, kGreen, kViolet};
    std::vector<TBarSeries*> bars;
    for (TColor c : colours) {
        auto* s = new TBarSeries(&owner, chart);
        s->SetSeriesColor(c);
        s->SetTitle("Slot");
        for (int i = 0; i < 24; ++i) s->AddXY(i + 1.0, 24.0 - i, std::to_string(20 + 10 * i), c);
        bars.push_back(s);
    }
    bars[1]->SetActive(false);
    EXPECT_EQ(bars[0]->Count(), 24);
    EXPECT_EQ(bars[0]->Labels()[23], "250");

    const QImage image = chart->Render();
    const ChartLayout L = Layout();
    EXPECT_EQ(chart->LegendItems().size(), 2u);
    EXPECT_GT(CountColor(image, L.plot, Q(kRed)), 200);
    EXPECT_GT(CountColor(image, L.plot, Q(kViolet)), 200);
    EXPECT_EQ(CountColor(image, image.rect(), Q(kGreen)), 0);
    EXPECT_LT(CountColor(image, QRect(L.plot.left(), L.plot.top(), 1, L.plot.height()), QColor(0, 0, 0)),
              L.plot.height() / 2);
    EXPECT_DOUBLE_EQ(chart->GetLeftAxis()->GetMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(chart->GetBottomAxis()->GetMinimum(), 0.5);
    EXPECT_DOUBLE_EQ(chart->GetBottomAxis()->GetMaximum(), 24.5);

    bars[0]->Clear();
    EXPECT_EQ(bars[0]->Count(), 0);
    EXPECT_TRUE(bars[0]->Labels().empty());
}

// The impact chart's 3-D box: every bar, front and depth faces, stands in
// it clear of the left wall, with room above the tallest and right of the
// last; the first class and one very tall bar included.
TEST_F(ChartTest, BarsStandInsideTheBox) {
    chart->SetBounds(0, 0, 1015, 574);
    chart->SetView3D(true);
    chart->Chart3DPercent = 21;
    chart->Margins.Right = 10;
    chart->Margins.Top = 2;
    chart->GetLeftAxis()->SetAxisLineVisible(false);
    chart->GetLeftAxis()->GetAxisTitle()->SetText("Number of impacts");
    chart->GetBottomAxis()->GetAxisTitle()->SetText("Acceleration [m/s2]");
    // Clear of the chart's black and greys, darkened and lightened too.
    const TColor colours[] = {RGBColor(255, 0, 0),   RGBColor(0, 160, 0),   RGBColor(0, 0, 255),  RGBColor(200, 200, 0),
                              RGBColor(255, 0, 255), RGBColor(0, 200, 200), RGBColor(255, 128, 0), kViolet,
                              RGBColor(0, 96, 48),   RGBColor(160, 64, 0)};
    for (std::size_t s = 0; s < std::size(colours); ++s) {
        auto* bars = new TBarSeries(&owner, chart);
        bars->SetSeriesColor(colours[s]);
        bars->SetTitle("Slot " + std::to_string(s + 1));
        if (s < 2) bars->SetBarWidthPercent(100);
        for (int i = 0; i < 24; ++i) {
            const double count = (s == 3 && i == 0) ? 5000 : 1000.0 / (1 + i) + 50.0 * static_cast<double>(s);
            bars->AddXY(i + 1.0, count, std::to_string(20 + 10 * i), colours[s]);
        }
    }
    const QImage image = chart->Render();
    const ChartLayout L = Layout();
    const ChartBox box = ChartPainter::Box(L);
    ASSERT_GT(L.depth, 0);
    const QRect beforeLegend(0, 0, L.legend.left(), image.height());
    for (TColor c : colours) {
        SCOPED_TRACE(Q(c).name().toStdString());
        const QRect front = Bounds(image, beforeLegend, {Q(c)});
        const QRect all = Bounds(image, beforeLegend, {Q(c), Q(c).darker(130), Q(c).lighter(125), Q(c).darker(140)});
        ASSERT_FALSE(front.isEmpty());
        EXPECT_GT(all.left(), box.leftWall.boundingRect().right()) << "over the left wall";
        EXPECT_GE(all.top(), L.plot.top()) << "above the box";
        EXPECT_LE(all.right(), box.backWall.right());
        EXPECT_LE(all.bottom(), L.plot.bottom());
        EXPECT_LE(front.right(), L.plot.right());
    }
    // The tallest bar still reaches up to the top.
    EXPECT_LE(Bounds(image, beforeLegend, {Q(colours[3])}).top(), L.plot.top() + L.depth);
}

TEST_F(ChartTest, PrintWithoutPrinterSaysSo) {
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");  // no print server, so no printer
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "the print system was asked before";
    try {
        chart->PrintLandscape();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "No printer is installed.");
    }
}

// Printing gives one landscape page.
TEST_F(ChartTest, PrintsOneLandscapePage) {
    AddTrace("Hull X", kRed, Ramp(1000), Ramp(1000), 1000, false);
    const auto file = std::filesystem::path(::testing::TempDir()) / "chart_print.pdf";
    std::filesystem::remove(file);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    chart->PrintOn(printer);

    QFile pdf(QString::fromStdString(file.string()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
    const auto box = QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 842, 1) << "A4 landscape";
    EXPECT_NEAR(box.captured(2).toDouble(), 595, 1);
}

}  // namespace
