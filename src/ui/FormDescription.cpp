// The window's components in creation order: a component's position in the
// window's component list is what the handlers use to tell the active tab
// (TabSheet1 is 2, TabSheet2 is 25), so the order here is fixed.
#include <QApplication>
#include <QFontMetrics>
#include <QFont>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "ui/Form1.h"
#include "ui/WindowIcon.h"

namespace {

using Handler = void (TForm1::*)(TObject*);
using BoxMember = TCheckBox* TForm1::*;
using LineMember = TFastLineSeries* TForm1::*;
using BarMember = TBarSeries* TForm1::*;

struct Rgb {
    int r, g, b;
};

struct LineSeriesRow {
    LineMember member;
    const char* name;
    const char* title;
    Rgb color;
    bool decimated;
};

// Chart1 by position: raw traces of slots 1-10, the speed trace, filtered traces of slots 1-10.
const LineSeriesRow LineSeriesTable[] = {
    {&TForm1::Series1, "Series1", "Hull X", {255, 0, 0}, true},
    {&TForm1::Series2, "Series2", "Hull Y", {0, 128, 0}, true},
    {&TForm1::Series3, "Series3", "Hull Z", {0, 64, 128}, true},
    {&TForm1::Series4, "Series4", "Pilot X", {185, 185, 0}, true},
    {&TForm1::Series5, "Series5", "Pilot Y", {128, 64, 64}, true},
    {&TForm1::Series6, "Series6", "Pilot Z", {0, 0, 0}, true},
    {&TForm1::Series7, "Series7", "Navigator X", {255, 128, 64}, true},
    {&TForm1::Series8, "Series8", "Navigator Y", {128, 0, 255}, true},
    {&TForm1::Series9, "Series9", "Navigator Z", {128, 128, 128}, true},
    {&TForm1::Series10, "Series10", "Spare", {255, 128, 192}, true},
    {&TForm1::Series11, "Series11", "Speed", {0, 0, 255}, true},
    {&TForm1::Series22, "Series22", "Hull X", {255, 0, 0}, false},
    {&TForm1::Series23, "Series23", "Hull Y", {0, 128, 0}, false},
    {&TForm1::Series24, "Series24", "Hull Z", {0, 64, 128}, false},
    {&TForm1::Series25, "Series25", "Pilot X", {189, 189, 0}, false},
    {&TForm1::Series26, "Series26", "Pilot Y", {128, 64, 64}, false},
    {&TForm1::Series27, "Series27", "Pilot Z", {0, 0, 0}, false},
    {&TForm1::Series28, "Series28", "Navigator X", {255, 128, 64}, false},
    {&TForm1::Series29, "Series29", "Navigator Y", {128, 0, 255}, false},
    {&TForm1::Series30, "Series30", "Navigator Z", {128, 128, 128}, false},
    {&TForm1::Series31, "Series31", "Spare", {255, 128, 192}, false},
};

struct BarSeriesRow {
    BarMember member;
    const char* name;
    const char* title;
    Rgb color;
    bool fullWidth;
};

// Chart2 by position: impact bars of slots 1-10.
const BarSeriesRow BarSeriesTable[] = {
    {&TForm1::Series12, "Series12", "Hull X", {255, 0, 0}, true},
    {&TForm1::Series13, "Series13", "Hull Y", {0, 128, 0}, true},
    {&TForm1::Series14, "Series14", "Hull Z", {0, 64, 128}, false},
    {&TForm1::Series15, "Series15", "", {206, 206, 0}, false},
    {&TForm1::Series16, "Series16", "", {128, 64, 64}, false},
    {&TForm1::Series17, "Series17", "", {0, 0, 0}, false},
    {&TForm1::Series18, "Series18", "", {255, 128, 64}, false},
    {&TForm1::Series19, "Series19", "", {128, 0, 255}, false},
    {&TForm1::Series20, "Series20", "", {128, 128, 128}, false},
    {&TForm1::Series21, "Series21", "", {255, 128, 192}, false},
};

struct BoxRow {
    BoxMember member;
    const char* name;
    const char* caption;
    int left, top, width, tabOrder;
    bool enabled;
    Handler onClick;
};

// Channel boxes: speed, then slots 1-10.
const BoxRow ChannelBoxTable[] = {
    {&TForm1::CBSpeed, "CBSpeed", "Speed", 20, 45, 97, 0, true, &TForm1::CBSpeedClick},
    {&TForm1::CBHullX, "CBHullX", "Hull x", 20, 84, 53, 1, true, &TForm1::CBHullXClick},
    {&TForm1::CBHullY, "CBHullY", "Hull y", 20, 107, 53, 2, true, &TForm1::CBHullYClick},
    {&TForm1::CBHullZ, "CBHullZ", "Hull z", 20, 130, 53, 3, true, &TForm1::CBHullZClick},
    {&TForm1::CBPilotX, "CBPilotX", "Pilot x", 20, 153, 53, 4, true, &TForm1::CBPilotXClick},
    {&TForm1::CBPilotY, "CBPilotY", "Pilot y", 20, 176, 53, 5, true, &TForm1::CBPilotYClick},
    {&TForm1::CBPilotZ, "CBPilotZ", "Pilot z", 20, 199, 53, 6, true, &TForm1::CBPilotZClick},
    {&TForm1::CBNavigatorX, "CBNavigatorX", "Nav. x", 20, 222, 53, 7, true, &TForm1::CBNavigatorXClick},
    {&TForm1::CBNavigatorY, "CBNavigatorY", "Nav. y", 20, 245, 53, 8, true, &TForm1::CBNavigatorYClick},
    {&TForm1::CBNavigatorZ, "CBNavigatorZ", "Nav. z", 20, 268, 53, 9, true, &TForm1::CBNavigatorZClick},
    {&TForm1::CBSpare, "CBSpare", "Spare", 20, 291, 97, 10, true, &TForm1::CBSpareClick},
};

// Invert boxes of slots 1-4 and 5-10 (StaticText1 is created between them).
const BoxRow InvertBoxTable[] = {
    {&TForm1::CheckBox1, "CheckBox1", "", 112, 84, 97, 13, false, &TForm1::CheckBox1Click},
    {&TForm1::CheckBox2, "CheckBox2", "", 112, 107, 97, 14, false, &TForm1::CheckBox2Click},
    {&TForm1::CheckBox3, "CheckBox3", "", 112, 130, 97, 15, false, &TForm1::CheckBox3Click},
    {&TForm1::CheckBox4, "CheckBox4", "", 112, 153, 89, 16, false, &TForm1::CheckBox4Click},
    {&TForm1::CheckBox5, "CheckBox5", "", 112, 176, 89, 18, false, &TForm1::CheckBox5Click},
    {&TForm1::CheckBox6, "CheckBox6", "", 112, 199, 89, 19, false, &TForm1::CheckBox6Click},
    {&TForm1::CheckBox7, "CheckBox7", "", 112, 222, 89, 20, false, &TForm1::CheckBox7Click},
    {&TForm1::CheckBox8, "CheckBox8", "", 112, 245, 89, 21, false, &TForm1::CheckBox8Click},
    {&TForm1::CheckBox9, "CheckBox9", "", 112, 268, 89, 22, false, &TForm1::CheckBox9Click},
    {&TForm1::CheckBox10, "CheckBox10", "", 112, 291, 89, 23, false, &TForm1::CheckBox10Click},
};

TColor FromQColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

// Tahoma where installed; otherwise the closest narrow sans serif at hand.
QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

}  // namespace

void TForm1::CreateComponents() {
    Name = "Form1";
    SetText("Tovel X Data Analysis");
    SetClientSize(1168, 639);
    QWidget* window = Widget();
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setFont(WindowFont());
    window->setWindowIcon(MakeWindowIcon());

    const TColor buttonHighlight = FromQColor(QApplication::palette().color(QPalette::Light));
    auto bind = [this](Handler handler) { return [this, handler](TObject* sender) { (this->*handler)(sender); }; };

    // 0
    StatusBar = new TStatusBar(this, this);
    StatusBar->Name = "StatusBar";
    StatusBar->SetBounds(0, 602, 1168, 0);
    StatusBar->SetAlign(TAlign::alBottom);

    // 1, 2
    PageControl1 = new TPageControl(this, this);
    PageControl1->Name = "PageControl1";
    PageControl1->SetBounds(145, 0, 1023, 602);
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
    for (const LineSeriesRow& row : LineSeriesTable) {
        TFastLineSeries* series = new TFastLineSeries(this, Chart1);
        this->*row.member = series;
        series->Name = row.name;
        series->SetTitle(row.title);
        series->SetSeriesColor(RGBColor(row.color.r, row.color.g, row.color.b));
        series->SetDrawAllPoints(!row.decimated);
        if (row.decimated) series->SetDrawAllPointsStyle(TDrawAllPointsStyle::daMinMax);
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
    Chart2->SetView3D(true);
    Chart2->Chart3DPercent = 21;
    Chart2->Perspective = 18;
    Chart2->ZoomPercent = 99;
    Chart2->Margins.Right = 10;
    Chart2->Margins.Top = 2;
    Chart2->PanelColor = buttonHighlight;
    Chart2->PrintMargins = {15, 20, 15, 20};
    for (const BarSeriesRow& row : BarSeriesTable) {
        TBarSeries* series = new TBarSeries(this, Chart2);
        this->*row.member = series;
        series->Name = row.name;
        series->SetTitle(row.title);
        series->SetSeriesColor(RGBColor(row.color.r, row.color.g, row.color.b));
        if (row.fullWidth) series->SetBarWidthPercent(100);
        series->SetMarksVisible(false);
    }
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
    Label5->SetBounds(8, 7, std::max(82, captionWidth), 13);

    auto makeBox = [&](const BoxRow& row) {
        TCheckBox* box = new TCheckBox(this, Panel1);
        this->*row.member = box;
        box->Name = row.name;
        box->SetCaption(row.caption);
        box->SetBounds(row.left, row.top, row.width, 17);
        box->SetTabOrder(row.tabOrder);
        box->SetEnabled(row.enabled);
        box->OnClick = bind(row.onClick);
    };
    for (const BoxRow& row : ChannelBoxTable) makeBox(row);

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

    for (int i = 0; i < 4; ++i) makeBox(InvertBoxTable[i]);
    StaticText1 = new TStaticText(this, Panel1);
    StaticText1->Name = "StaticText1";
    StaticText1->SetCaption("Invert");
    StaticText1->SetBounds(105, 61, 34, 17);
    StaticText1->SetTabOrder(17);
    for (int i = 4; i < 10; ++i) makeBox(InvertBoxTable[i]);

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
        Handler onClick;
    };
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
        TMenuItem* parentItem = row.under ? this->*row.under : nullptr;
        TMenuItem* item = new TMenuItem(this, MainMenu, parentItem, row.caption);
        this->*row.member = item;
        item->Name = row.name;
        if (row.onClick) item->OnClick = bind(row.onClick);
    }
    SetMenu(MainMenu);

    // 75, 76
    OpenFileDialog = new TOpenDialog(this);
    OpenFileDialog->Name = "OpenFileDialog";
    OpenFileDialog->SetFilter("*.DAT|*.DAT");
    SaveFileDialog = new TSaveDialog(this);
    SaveFileDialog->Name = "SaveFileDialog";

    OnCreate = bind(&TForm1::FormCreate);
}
