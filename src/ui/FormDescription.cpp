// The window's components in creation order: a component's position in the
// window's component list is what the handlers use to tell the active tab
// (TabSheet1 is 2, TabSheet2 is 25), so the order here is fixed.
#include <QApplication>
#include <QFontMetrics>
#include <QFont>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <array>

#include "ui/Form1.h"
#include "ui/SlotTable.h"
#include "ui/WindowIcon.h"

namespace {

// Chart1's traces by position, each with whether it is drawn decimated: the
// raw and the speed traces are, the filtered traces draw every point.
struct LineSeriesAt {
    // Null until Chart1Layout places a row at this position.
    const TraceRow* trace = nullptr;
    bool decimated = false;
};

// Indexing by each row's position creates the series in position order, whatever the order of
// Slots. Chart1 is component 3, so the series at position p becomes component 4 + p.
std::array<LineSeriesAt, Chart1SeriesCount> Chart1Layout() {
    std::array<LineSeriesAt, Chart1SeriesCount> layout{};
    for (const SlotRow& row : Slots) {
        // Raw traces are drawn decimated; filtered traces draw every point.
        layout[row.raw.position] = {&row.raw, true};
        layout[row.filtered.position] = {&row.filtered, false};
    }
    // The speed trace is not part of any slot row, so it is placed on its own.
    layout[SpeedTraceRow.position] = {&SpeedTraceRow, true};
    return layout;
}

// Places the bar rows by position in the same way, for Chart2.
std::array<const BarsRow*, Chart2SeriesCount> Chart2Layout() {
    std::array<const BarsRow*, Chart2SeriesCount> layout{};
    for (const SlotRow& row : Slots) layout[row.bars.position] = &row.bars;
    return layout;
}

// The speed box is not in the slot table; its top edge is given separately, just below.
constexpr BoxRow SpeedBox = {&TForm1::CBSpeed, "CBSpeed", "Speed", 97, 0, &TForm1::CBSpeedClick};
constexpr int SpeedBoxTop = 45;

// Only red, green and blue are carried over; alpha is dropped.
TColor FromQColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

// Tahoma where installed; otherwise the closest narrow sans serif at hand.
QFont WindowFont() {
    // Families are tried in list order. The size is in pixels, so it does not follow the screen's
    // point scaling.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

}  // namespace

// Each component created with this window as owner joins the window's component list in creation
// order. The numbered comments give those positions. Adding, removing or moving a component shifts
// every later index, including those the handlers use to tell the active tab.
void TForm1::CreateComponents() {
    Name = "Form1";
    SetText("Tovel X Data Analysis");
    SetClientSize(1168, 639);
    QWidget* window = Widget();
    QPalette palette = window->palette();
    // The window background takes the palette's button colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setFont(WindowFont());
    window->setWindowIcon(MakeWindowIcon());

    // Taken once from the application palette and used as the panel colour of both charts.
    const TColor buttonHighlight = FromQColor(QApplication::palette().color(QPalette::Light));
    // Turns a member-function pointer into a callable that runs it on this window, so the handler
    // tables can hold plain method pointers.
    auto bind = [this](ClickHandler handler) { return [this, handler](TObject* sender) { (this->*handler)(sender); }; };

    // 0
    StatusBar = new TStatusBar(this, this);
    StatusBar->Name = "StatusBar";
    StatusBar->SetBounds(0, 602, 1168, 0);
    StatusBar->SetAlign(TAlign::alBottom);

    // 1, 2
    PageControl1 = new TPageControl(this, this);
    PageControl1->Name = "PageControl1";
    PageControl1->SetBounds(145, 0, 1023, 602);
    // Client alignment makes the page control fill whatever the status bar and the side panel
    // leave free.
    PageControl1->SetAlign(TAlign::alClient);
    PageControl1->OnChange = bind(&TForm1::PageControl1Change);
    TabSheet1 = new TTabSheet(this, PageControl1);
    TabSheet1->Name = "TabSheet1";
    TabSheet1->SetCaption("Graph");

    // 3 .. 24
    Chart1 = new TChart(this, TabSheet1);
    Chart1->Name = "Chart1";
    Chart1->SetBounds(0, 0, 1015, 574);
    Chart1->SetAlign(TAlign::alClient);
    Chart1->GetTitle()->Clear();
    Chart1->GetTitle()->Add("TChart");
    Chart1->GetLeftAxis()->GetAxisTitle()->SetText("Acceleration [m/s2]");
    Chart1->GetBottomAxis()->GetAxisTitle()->SetText("Time (Sampels 600/second)");
    Chart1->SetView3D(false);
    Chart1->MouseWheelZooms = true;
    Chart1->PanelColor = buttonHighlight;
    Chart1->PrintMargins = {15, 21, 15, 21};
    // Each new series is stored through its row's member pointer, so Series1 and the other fields
    // get filled here.
    for (const LineSeriesAt& at : Chart1Layout()) {
        TFastLineSeries* series = new TFastLineSeries(this, Chart1);
        this->*at.trace->member = series;
        series->Name = at.trace->name;
        series->SetTitle(at.trace->title);
        series->SetSeriesColor(at.trace->color);
        series->SetDrawAllPoints(!at.decimated);
        // Decimated traces use the min-max style.
        if (at.decimated) series->SetDrawAllPointsStyle(TDrawAllPointsStyle::daMinMax);
    }

    // 25 .. 36
    TabSheet2 = new TTabSheet(this, PageControl1);
    TabSheet2->Name = "TabSheet2";
    TabSheet2->SetCaption("ICI");
    Chart2 = new TChart(this, TabSheet2);
    Chart2->Name = "Chart2";
    Chart2->SetBounds(0, 0, 1015, 574);
    Chart2->SetAlign(TAlign::alClient);
    Chart2->GetTitle()->Clear();
    Chart2->GetTitle()->Add("TChart");
    Chart2->GetLeftAxis()->GetAxisTitle()->SetText("Number of impacts");
    Chart2->GetLeftAxis()->SetAxisLineVisible(false);
    Chart2->GetBottomAxis()->GetAxisTitle()->SetText("Acceleration [m/s2]");
    // Unlike Chart1, the ICI chart is drawn in 3D, with its own depth, perspective and zoom.
    Chart2->SetView3D(true);
    Chart2->Chart3DPercent = 21;
    Chart2->Perspective = 18;
    Chart2->ZoomPercent = 99;
    Chart2->Margins.Right = 10;
    Chart2->Margins.Top = 2;
    Chart2->PanelColor = buttonHighlight;
    Chart2->PrintMargins = {15, 20, 15, 20};
    for (const BarsRow* bars : Chart2Layout()) {
        TBarSeries* series = new TBarSeries(this, Chart2);
        this->*bars->member = series;
        series->Name = bars->name;
        series->SetTitle(bars->title);
        series->SetSeriesColor(bars->color);
        // Rows marked fullWidth draw their bars at 100 percent width; the others keep the series'
        // default width.
        if (bars->fullWidth) series->SetBarWidthPercent(100);
        series->SetMarksVisible(false);
    }
    // The Graph tab is shown first.
    PageControl1->SetActivePage(TabSheet1);

    // 37 .. 62: the channel panel
    Panel1 = new TPanel(this, this);
    Panel1->Name = "Panel1";
    Panel1->SetBounds(0, 0, 145, 602);
    Panel1->SetAlign(TAlign::alLeft);

    Label5 = new TLabel(this, Panel1);
    Label5->Name = "Label5";
    Label5->SetCaption("Channel Explorer");
    // The label sizes itself to its caption: the fallback font can be a few
    // pixels wider than the one the panel was laid out with.
    const int captionWidth = Label5->Widget()->fontMetrics().horizontalAdvance(QStringLiteral("Channel Explorer"));
    // The label is never narrower than 82 pixels, but it grows when the caption needs more room.
    Label5->SetBounds(8, 7, std::max(82, captionWidth), 13);

    // The speed box and the channel boxes start enabled, the invert boxes disabled.
    auto makeBox = [&](const BoxRow& row, int left, int top, bool enabled) {
        TCheckBox* box = new TCheckBox(this, Panel1);
        this->*row.member = box;
        box->Name = row.name;
        box->SetCaption(row.caption);
        box->SetBounds(left, top, row.width, BoxHeight);
        box->SetTabOrder(row.tabOrder);
        box->SetEnabled(enabled);
        box->OnClick = bind(row.onClick);
    };
    makeBox(SpeedBox, ChannelBoxLeft, SpeedBoxTop, true);
    // These start enabled here; FormCreate disables the channel boxes until Open enables them.
    for (const SlotRow& row : Slots) makeBox(row.channelBox, ChannelBoxLeft, row.top, true);

    Button1 = new TButton(this, Panel1);
    Button1->Name = "Button1";
    Button1->SetCaption("Clear filter");
    Button1->SetBounds(15, 530, 75, 25);
    Button1->SetTabOrder(11);
    Button1->OnClick = bind(&TForm1::Button1Click);

    RadioGroup1 = new TRadioGroup(this, Panel1);
    RadioGroup1->Name = "RadioGroup1";
    RadioGroup1->SetCaption("Filter channels");
    RadioGroup1->SetItems({"50 Hz", "100 Hz", "150 Hz", "200 Hz", "250 Hz"});
    RadioGroup1->SetBounds(8, 358, 100, 147);
    RadioGroup1->SetTabOrder(12);
    RadioGroup1->OnClick = bind(&TForm1::RadioGroup1Click);

    // The invert boxes are created after the button and the radio group. StaticText1 is inserted
    // right after the invert box of InvertCaptionAfterSlot, so its index in the component list
    // depends on that constant.
    for (const SlotRow& row : Slots) {
        makeBox(row.invertBox, InvertBoxLeft, row.top, false);
        if (row.slot != InvertCaptionAfterSlot) continue;
        StaticText1 = new TStaticText(this, Panel1);
        StaticText1->Name = "StaticText1";
        StaticText1->SetCaption("Invert");
        StaticText1->SetBounds(105, 61, 34, 17);
        StaticText1->SetTabOrder(17);
    }

    // 63
    Panel2 = new TPanel(this, this);
    Panel2->Name = "Panel2";
    Panel2->SetBounds(0, 602, 1168, 37);
    Panel2->SetAlign(TAlign::alBottom);
    Panel2->SetBevelOuter(false);

    // 64 .. 74: the menu tree
    MainMenu = new TMainMenu(this);
    MainMenu->Name = "MainMenu";
    struct MenuRow {
        TMenuItem* TForm1::*member;
        const char* name;
        const char* caption;
        TMenuItem* TForm1::*under;  // null: the menu bar
        ClickHandler onClick;
    };
    // A parent row must come before its children, because a child reads the parent's member, which
    // the earlier row has already set.
    const MenuRow menuTable[] = {
        {&TForm1::File, "File", "&File", nullptr, nullptr},
        {&TForm1::Open1, "Open1", "&Open...", &TForm1::File, &TForm1::Open1Click},
        {&TForm1::SaveGPSdata1, "SaveGPSdata1", "Save file with GPS map data", &TForm1::File,
         &TForm1::SaveGPSdata1Click},
        {&TForm1::SavenoGPS1, "SavenoGPS1", "Save file without route data", &TForm1::File,
         &TForm1::SavenoGPS1Click},
        {&TForm1::SaveBmp1, "SaveBmp1", "Save to a .bmp file", &TForm1::File, &TForm1::SaveBmp1Click},
        {&TForm1::Print, "Print", "&Print", &TForm1::File, &TForm1::PrintClick},
        {&TForm1::N1, "N1", "-", &TForm1::File, nullptr},
        {&TForm1::Exit2, "Exit2", "&Exit", &TForm1::File, &TForm1::Exit2Click},
        {&TForm1::Help, "Help", "&Help", nullptr, nullptr},
        {&TForm1::About, "About", "A&bout...", &TForm1::Help, &TForm1::AboutClick},
    };
    for (const MenuRow& row : menuTable) {
        // A null parent puts the item on the menu bar.
        TMenuItem* parentItem = row.under ? this->*row.under : nullptr;
        TMenuItem* item = new TMenuItem(this, MainMenu, parentItem, row.caption);
        this->*row.member = item;
        item->Name = row.name;
        // Rows without a handler get no OnClick: the two top-level menus and the separator.
        if (row.onClick) item->OnClick = bind(row.onClick);
    }
    SetMenu(MainMenu);

    // 75, 76
    OpenFileDialog = new TOpenDialog(this);
    OpenFileDialog->Name = "OpenFileDialog";
    // Only the open dialog gets its filter here; FormCreate sets the save dialog's filter.
    OpenFileDialog->SetFilter("*.DAT|*.DAT");
    SaveFileDialog = new TSaveDialog(this);
    SaveFileDialog->Name = "SaveFileDialog";

    // Bound last; the platform runs the create event once construction is done.
    OnCreate = bind(&TForm1::FormCreate);
}
