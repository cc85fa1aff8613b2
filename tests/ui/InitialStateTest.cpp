// The window as it stands after start-up, before any recording is opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "seam/Testing.h"
#include "ui/Form1.h"

namespace {

class InitialState : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::StartHeadless();
        // A fatal failure in SetUp makes gtest skip the test body, so no test here goes on to
        // dereference a null Form1.
        ASSERT_NE(Form1, nullptr);
    }
};

TEST_F(InitialState, ComponentsInCreationOrder) {
    // The form's components by owner index, 77 names. Series22 to Series31 come between Series11
    // and TabSheet2, which fits Chart1's 21 series and Chart2's ten.
    const std::vector<std::string> expected = {
        "StatusBar", "PageControl1", "TabSheet1", "Chart1",
        "Series1", "Series2", "Series3", "Series4", "Series5", "Series6", "Series7", "Series8", "Series9",
        "Series10", "Series11",
        "Series22", "Series23", "Series24", "Series25", "Series26", "Series27", "Series28", "Series29",
        "Series30", "Series31",
        "TabSheet2", "Chart2",
        "Series12", "Series13", "Series14", "Series15", "Series16", "Series17", "Series18", "Series19",
        "Series20", "Series21",
        "Panel1", "Label5", "CBSpeed",
        "CBHullX", "CBHullY", "CBHullZ", "CBPilotX", "CBPilotY", "CBPilotZ", "CBNavigatorX", "CBNavigatorY",
        "CBNavigatorZ", "CBSpare",
        "Button1", "RadioGroup1", "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "StaticText1",
        "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10",
        "Panel2", "MainMenu",
        "File", "Open1", "SaveGPSdata1", "SavenoGPS1", "SaveBmp1", "Print", "N1", "Exit2", "Help", "About",
        "OpenFileDialog", "SaveFileDialog"};
    // The count is asserted first so that the loop cannot read past the expected names.
    ASSERT_EQ(Form1->GetComponentCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < Form1->GetComponentCount(); ++i)
        EXPECT_EQ(Form1->GetComponent(i)->Name, expected[static_cast<std::size_t>(i)]) << "position " << i;
    // The handlers tell the active tab by these two positions.
    EXPECT_EQ(Form1->TabSheet1->GetComponentIndex(), 2);
    // StatusBar, PageControl1, TabSheet1 and Chart1 take 0 to 3 and the 21 series take 4 to 24,
    // which puts TabSheet2 at 25; adding or removing a component before it moves this index.
    EXPECT_EQ(Form1->TabSheet2->GetComponentIndex(), 25);
    // The Graph tab is the one shown at start-up.
    EXPECT_EQ(Form1->PageControl1->GetActivePage(), Form1->TabSheet1);
}

// Before any recording the channel and invert boxes are disabled and unticked, while the filter
// choice, the clear button and the two labels are enabled; all 25 controls are visible.
TEST_F(InitialState, PanelControlsBeforeTheFirstRecording) {
    // One expected control: its caption and whether it is enabled.
    struct Row {
        TControl* control;
        const char* caption;
        bool enabled;
    };
    // The ten invert boxes, CheckBox1 to CheckBox10, expect an empty caption.
    const Row rows[] = {
        {Form1->CBSpeed, "Speed", false},
        {Form1->CBHullX, "Hull x", false},
        {Form1->CBHullY, "Hull y", false},
        {Form1->CBHullZ, "Hull z", false},
        {Form1->CBPilotX, "Pilot x", false},
        {Form1->CBPilotY, "Pilot y", false},
        {Form1->CBPilotZ, "Pilot z", false},
        {Form1->CBNavigatorX, "Nav. x", false},
        {Form1->CBNavigatorY, "Nav. y", false},
        {Form1->CBNavigatorZ, "Nav. z", false},
        {Form1->CBSpare, "Spare", false},
        {Form1->CheckBox1, "", false},
        {Form1->CheckBox2, "", false},
        {Form1->CheckBox3, "", false},
        {Form1->CheckBox4, "", false},
        {Form1->CheckBox5, "", false},
        {Form1->CheckBox6, "", false},
        {Form1->CheckBox7, "", false},
        {Form1->CheckBox8, "", false},
        {Form1->CheckBox9, "", false},
        {Form1->CheckBox10, "", false},
        {Form1->RadioGroup1, "Filter channels", true},
        {Form1->Button1, "Clear filter", true},
        {Form1->Label5, "Channel Explorer", true},
        {Form1->StaticText1, "Invert", true},
    };
    for (const Row& row : rows) {
        // Names the control in every failure of this pass.
        SCOPED_TRACE(row.control->Name);
        EXPECT_EQ(row.control->GetCaption(), row.caption);
        EXPECT_EQ(row.control->GetEnabled(), row.enabled);
        EXPECT_TRUE(row.control->GetVisible());
        // Only the rows that are check boxes have a checked state; for the radio group, the button
        // and the labels the cast yields null and the check is skipped.
        if (auto* box = dynamic_cast<TCheckBox*>(row.control)) {
            EXPECT_FALSE(box->GetChecked());
        }
    }
    // -1 means no filter frequency is chosen until the user picks one.
    EXPECT_EQ(Form1->RadioGroup1->GetItemIndex(), -1);
    EXPECT_EQ(Form1->RadioGroup1->GetItems(),
              (std::vector<std::string>{"50 Hz", "100 Hz", "150 Hz", "200 Hz", "250 Hz"}));
    for (int slot = 1; slot <= 10; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // Each slot's channel box and invert box share a row, 23 pixels below the previous one.
        EXPECT_EQ(Form1->ChannelBox(slot)->GetTop(), 84 + 23 * (slot - 1));
        // Worked: slot 1 sits at top 84 and slot 10 at 84 + 23 * 9 = 291; the invert box shares
        // that top and lies to the right of its channel box.
        EXPECT_EQ(Form1->InvertBox(slot)->GetTop(), Form1->ChannelBox(slot)->GetTop());
        EXPECT_LT(Form1->ChannelBox(slot)->GetLeft(), Form1->InvertBox(slot)->GetLeft());
    }
}

// Before a recording only File, Open, Exit, Help and About can be chosen; the three save commands
// and Print stay disabled.
TEST_F(InitialState, MenuItemsBeforeTheFirstRecording) {
    struct Row {
        TMenuItem* item;
        const char* caption;
        bool enabled;
    };
    const Row rows[] = {
        {Form1->File, "&File", true},
        {Form1->Open1, "&Open...", true},
        {Form1->SaveGPSdata1, "Save file with GPS map data", false},
        {Form1->SavenoGPS1, "Save file without route data", false},
        {Form1->SaveBmp1, "Save to a .bmp file", false},
        {Form1->Print, "&Print", false},
        {Form1->Exit2, "&Exit", true},
        {Form1->Help, "&Help", true},
        {Form1->About, "A&bout...", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item->Name);
        EXPECT_EQ(row.item->GetCaption(), row.caption);
        EXPECT_EQ(row.item->GetEnabled(), row.enabled);
    }
    // The File menu's items in order, N1 included, although the table above does not check its
    // caption.
    EXPECT_EQ(Form1->File->GetItems(),
              (std::vector<TMenuItem*>{Form1->Open1, Form1->SaveGPSdata1, Form1->SavenoGPS1, Form1->SaveBmp1,
                                       Form1->Print, Form1->N1, Form1->Exit2}));
    EXPECT_EQ(Form1->Help->GetItems(), std::vector<TMenuItem*>{Form1->About});
    // Each filter is a description|mask pair. Both dialogs offer a single pair, and FilterIndex
    // counts from 1, so 1 picks it.
    EXPECT_EQ(Form1->OpenFileDialog->GetFilter(), "*.DAT|*.DAT");
    EXPECT_EQ(Form1->SaveFileDialog->GetFilter(), "*.bmp|*.bmp");
    EXPECT_EQ(Form1->SaveFileDialog->GetFilterIndex(), 1);
}

// Both charts keep the default "TChart" title and automatic axes until a load replaces the title.
TEST_F(InitialState, ChartsAndTheirSeries) {
    for (TChart* chart : {Form1->Chart1, Form1->Chart2}) {
        SCOPED_TRACE(chart->Name);
        EXPECT_EQ(chart->GetTitle()->Lines().Lines, std::vector<std::string>{"TChart"});
        EXPECT_TRUE(chart->GetLeftAxis()->GetAutomatic());
        EXPECT_TRUE(chart->GetBottomAxis()->GetAutomatic());
    }
    EXPECT_EQ(Form1->Chart1->GetLeftAxis()->GetAxisTitle()->GetText(), "Acceleration [m/s2]");
    EXPECT_EQ(Form1->Chart1->GetBottomAxis()->GetAxisTitle()->GetText(), "Time (Sampels 600/second)");
    EXPECT_EQ(Form1->Chart2->GetLeftAxis()->GetAxisTitle()->GetText(), "Number of impacts");
    EXPECT_EQ(Form1->Chart2->GetBottomAxis()->GetAxisTitle()->GetText(), "Acceleration [m/s2]");

    // One Chart1 trace: its title, its colour, and whether it is decimated.
    struct LineRow {
        const char* title;
        TColor color;
        bool decimated;
    };
    // Chart1 by position: ten decimated traces at 0 to 9, Speed (also decimated) at 10, then ten
    // traces drawn in full at 11 to 20.
    const LineRow lines[21] = {
        {"Hull X", RGBColor(255, 0, 0), true},         {"Hull Y", RGBColor(0, 128, 0), true},
        {"Hull Z", RGBColor(0, 64, 128), true},        {"Pilot X", RGBColor(185, 185, 0), true},
        {"Pilot Y", RGBColor(128, 64, 64), true},      {"Pilot Z", RGBColor(0, 0, 0), true},
        {"Navigator X", RGBColor(255, 128, 64), true}, {"Navigator Y", RGBColor(128, 0, 255), true},
        {"Navigator Z", RGBColor(128, 128, 128), true}, {"Spare", RGBColor(255, 128, 192), true},
        {"Speed", RGBColor(0, 0, 255), true},
        {"Hull X", RGBColor(255, 0, 0), false},        {"Hull Y", RGBColor(0, 128, 0), false},
        {"Hull Z", RGBColor(0, 64, 128), false},       {"Pilot X", RGBColor(189, 189, 0), false},
        {"Pilot Y", RGBColor(128, 64, 64), false},     {"Pilot Z", RGBColor(0, 0, 0), false},
        {"Navigator X", RGBColor(255, 128, 64), false}, {"Navigator Y", RGBColor(128, 0, 255), false},
        {"Navigator Z", RGBColor(128, 128, 128), false}, {"Spare", RGBColor(255, 128, 192), false},
    };
    // Asserted so that lines[i] and GetSeries(i) stay in range.
    ASSERT_EQ(Form1->Chart1->SeriesCount(), 21);
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE("Chart1 position " + std::to_string(i));
        // A null cast means the series at this position is not a fast line; ASSERT returns from
        // the test before the pointer is used.
        auto* series = dynamic_cast<TFastLineSeries*>(Form1->Chart1->GetSeries(i));
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->GetTitle(), lines[i].title);
        EXPECT_EQ(series->GetSeriesColor(), lines[i].color);
        // Decimated rows need DrawAllPoints off together with the daMinMax style; the others draw
        // every point.
        EXPECT_EQ(series->GetDrawAllPoints(), !lines[i].decimated);
        if (lines[i].decimated) {
            EXPECT_EQ(series->GetDrawAllPointsStyle(), TDrawAllPointsStyle::daMinMax);
        }
        // Raw and speed traces hidden; filtered traces shown but empty.
        EXPECT_EQ(series->GetActive(), i >= 11);
        // All 21 traces hold no points before a load.
        EXPECT_EQ(series->Count(), 0);
    }

    // One Chart2 bar series as it starts.
    struct BarRow {
        const char* title;
        TColor color;
        int widthPercent;  // 0: the component's default
    };
    // Only the first three bars are titled at start-up; the titles of the rest come from a load.
    const BarRow bars[10] = {
        {"Hull X", RGBColor(255, 0, 0), 100},  {"Hull Y", RGBColor(0, 128, 0), 100},
        {"Hull Z", RGBColor(0, 64, 128), 0},   {"", RGBColor(206, 206, 0), 0},
        {"", RGBColor(128, 64, 64), 0},        {"", RGBColor(0, 0, 0), 0},
        {"", RGBColor(255, 128, 64), 0},       {"", RGBColor(128, 0, 255), 0},
        {"", RGBColor(128, 128, 128), 0},      {"", RGBColor(255, 128, 192), 0},
    };
    // Series14 sits at Chart2 position 2, a row marked 0, so its width is taken as the default.
    // The next check makes sure that default differs from 100; otherwise the two 100% rows would
    // prove nothing.
    const int defaultWidth = Form1->Series14->GetBarWidthPercent();
    EXPECT_NE(defaultWidth, 100);
    ASSERT_EQ(Form1->Chart2->SeriesCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("Chart2 position " + std::to_string(i));
        auto* series = dynamic_cast<TBarSeries*>(Form1->Chart2->GetSeries(i));
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->GetTitle(), bars[i].title);
        EXPECT_EQ(series->GetSeriesColor(), bars[i].color);
        // Worked: position 0 expects 100, and position 3 expects defaultWidth.
        EXPECT_EQ(series->GetBarWidthPercent(), bars[i].widthPercent ? bars[i].widthPercent : defaultWidth);
        // Marks are hidden, and each bar series is shown but empty.
        EXPECT_FALSE(series->GetMarksVisible());
        EXPECT_TRUE(series->GetActive());
        EXPECT_EQ(series->Count(), 0);
    }
}

// Before any Open the recording is empty: no samples, no plotted points, the ten-channel flag off,
// no file name, and empty raw, sample and filtered arrays in every slot. The impact class levels
// are already set.
TEST_F(InitialState, RecordingIsEmptyAndLevelsFilled) {
    EXPECT_EQ(Form1->SampleCount, 0);
    EXPECT_EQ(Form1->PlotCount, 0);
    EXPECT_FALSE(Form1->TenChannels);
    EXPECT_TRUE(Form1->DataFileName.empty());
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_TRUE(Form1->Raw(slot).empty());
        EXPECT_TRUE(Form1->Samples(slot).empty());
        EXPECT_TRUE(Form1->Filtered(slot).empty());
    }
    // Level k is 20 + 10k m/s^2: 20, 30, 40 and so on.
    for (int k = 0; k < ImpactClassCount; ++k) EXPECT_EQ(Form1->ICILevels[k], 20.0 + 10.0 * k);
    // Together with the loop, this pins ImpactClassCount: 20 + 10(N - 1) = 250 gives N = 24.
    EXPECT_EQ(Form1->ICILevels[ImpactClassCount - 1], 250.0);
}

// Pixels that stand out from the most common grey of a rectangle: text and
// lines, also the grey text of a disabled control.
int InkPixels(const QImage& image, const QRect& rect) {
    // Clipping keeps pixel() inside the image. A rectangle wholly outside leaves an empty range,
    // so no pixel is counted and the result is 0.
    const QRect r = rect.intersected(image.rect());
    // The number of pixels at each grey level from 0 to 255, as qGray gives it.
    int histogram[256] = {};
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++histogram[qGray(image.pixel(x, y))];
    // The most common grey is taken as the background; on a tie, max_element returns the darker
    // level.
    const int background = static_cast<int>(std::max_element(histogram, histogram + 256) - histogram);
    int count = 0;
    for (int g = 0; g < 256; ++g)
        if (std::abs(g - background) > 24) count += histogram[g];
    return count;
}

// Shows the real window, then checks its title and icon, how the client area is split and how
// large each part is, and that the tab and panel captions are drawn.
TEST_F(InitialState, WindowIsLaidOutAndDrawn) {
    Form1->Show();
    // Lets the pending show, layout and paint events run before any geometry is read or the window
    // is grabbed.
    QApplication::processEvents();
    QWidget* window = Form1->Widget();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tovel X Data Analysis"));
    EXPECT_FALSE(window->windowIcon().isNull());

    QWidget* client = Form1->ClientWidget();
    // This client size fixes the exact rectangles checked below.
    EXPECT_EQ(client->size(), QSize(1168, 639));
    // Maps a control's widget origin into client coordinates and keeps its size.
    auto inClient = [client](TControl* control) {
        QWidget* w = control->Widget();
        return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
    };
    // The channel panel at the left and the tabs beside it, above the bottom
    // panel, share the client area without gap or overlap.
    const QRect panel = inClient(Form1->Panel1), pages = inClient(Form1->PageControl1),
                bottom = inClient(Form1->Panel2);
    EXPECT_EQ(panel.topLeft(), QPoint(0, 0));
    EXPECT_GT(panel.width(), 0);
    // topRight() is the panel's last pixel column, so adding 1 puts the tabs right against it: 144
    // + 1 = 145.
    EXPECT_EQ(pages.topLeft(), panel.topRight() + QPoint(1, 0));
    EXPECT_EQ(pages.right(), client->width() - 1);
    EXPECT_EQ(pages.bottom(), panel.bottom());
    // The bottom panel spans the full width and takes the height the panel leaves: 639 - 602 = 37.
    EXPECT_EQ(bottom, QRect(0, panel.bottom() + 1, client->width(), client->height() - panel.height()));
    EXPECT_GT(bottom.height(), 0);
    EXPECT_EQ(panel, QRect(0, 0, 145, 602));
    // 145 + 1023 = 1168, the client's width.
    EXPECT_EQ(pages, QRect(145, 0, 1023, 602));
    EXPECT_EQ(bottom, QRect(0, 602, 1168, 37));

    // grab() renders the window into a pixmap, which is then read as an image.
    const QImage image = window->grab().toImage();
    QSet<QRgb> colours;
    // Sampling every third pixel in each direction is enough to tell a drawn window from a blank
    // fill.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10) << "the window is drawn blank";

    // Moves a rectangle given in w's coordinates into the window's, which are the image's pixel
    // coordinates.
    auto inWindow = [window](QWidget* w, const QRect& r) { return r.translated(w->mapTo(window, QPoint(0, 0))); };
    // The page control's child QTabBar gives the rectangles where the tab captions are drawn.
    auto* tabs = Form1->PageControl1->Widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Graph"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("ICI"));
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(InkPixels(image, inWindow(tabs, tabs->tabRect(i))), 5) << "caption of tab " << i << " not drawn";

    // The panel's captions: "Channel Explorer", a channel box and the filter items.
    auto drawnAt = [&](TControl* control) {
        QWidget* w = control->Widget();
        // geometry() is given in the parent's coordinates, so it is the parent that maps it into
        // the window.
        return inWindow(w->parentWidget(), w->geometry());
    };
    EXPECT_GT(InkPixels(image, drawnAt(Form1->Label5)), 20);
    EXPECT_GT(InkPixels(image, drawnAt(Form1->CBHullX)), 20);
    // The radio group draws its title and five item captions, hence the higher threshold.
    EXPECT_GT(InkPixels(image, drawnAt(Form1->RadioGroup1)), 40);
}

}  // namespace
