// The channel panel as the window is built: each slot's own controls, every
// control's drawing inside the panel and clear of the others, every caption
// within its control; the keyboard order; the chart settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "seam/Testing.h"
#include "ui/Form1.h"
#include "ui/SlotTable.h"

namespace {

// Checks the form as built, with no recording loaded. SetUp starts the headless platform; the
// ASSERT there stops the test if Form1 was never created.
class FormDescription : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::StartHeadless();
        ASSERT_NE(Form1, nullptr);
    }
};

// Each slot's accessors find that slot's own boxes, traces and bars: known by
// their names, the traces and bars at the chart positions the form gives them.
// Where the boxes stand is kept by PanelControlsStandWhereTheyBelong.
TEST_F(FormDescription, SlotAccessorsFindEachSlotsOwnControls) {
    // The expected controls of each slot. The raw trace sits at Chart1 position slot − 1, the
    // filtered trace at slot + 10, and the impact bars at Chart2 position slot − 1. The speed
    // trace takes Chart1 position 10.
    const struct {
        int slot;
        const char *channel, *invert;
        const char* raw;
        int rawAt;  // in Chart1
        const char* filtered;
        int filteredAt;  // in Chart1
        const char* bars;
        int barsAt;  // in Chart2
    } rows[] = {
        {1, "CBHullX", "CheckBox1", "Series1", 0, "Series22", 11, "Series12", 0},
        {2, "CBHullY", "CheckBox2", "Series2", 1, "Series23", 12, "Series13", 1},
        {3, "CBHullZ", "CheckBox3", "Series3", 2, "Series24", 13, "Series14", 2},
        {4, "CBPilotX", "CheckBox4", "Series4", 3, "Series25", 14, "Series15", 3},
        {5, "CBPilotY", "CheckBox5", "Series5", 4, "Series26", 15, "Series16", 4},
        {6, "CBPilotZ", "CheckBox6", "Series6", 5, "Series27", 16, "Series17", 5},
        {7, "CBNavigatorX", "CheckBox7", "Series7", 6, "Series28", 17, "Series18", 6},
        {8, "CBNavigatorY", "CheckBox8", "Series8", 7, "Series29", 18, "Series19", 7},
        {9, "CBNavigatorZ", "CheckBox9", "Series9", 8, "Series30", 19, "Series20", 8},
        {10, "CBSpare", "CheckBox10", "Series10", 9, "Series31", 20, "Series21", 9},
    };
    // The speed trace is added first, so a slot accessor that returns it is counted as a
    // duplicate.
    std::set<const TComponent*> found = {Form1->SpeedTrace()};
    for (const auto& row : rows) {
        SCOPED_TRACE("slot " + std::to_string(row.slot));
        TChartSeries* raw = Form1->RawTrace(row.slot);
        TChartSeries* filtered = Form1->FilteredTrace(row.slot);
        TChartSeries* bars = Form1->ImpactBars(row.slot);
        EXPECT_EQ(Form1->ChannelBox(row.slot)->Name, row.channel);
        EXPECT_EQ(Form1->InvertBox(row.slot)->Name, row.invert);
        EXPECT_EQ(raw->Name, row.raw);
        EXPECT_EQ(filtered->Name, row.filtered);
        EXPECT_EQ(bars->Name, row.bars);
        EXPECT_EQ(raw->GetParentChart(), Form1->Chart1);
        EXPECT_EQ(filtered->GetParentChart(), Form1->Chart1);
        EXPECT_EQ(bars->GetParentChart(), Form1->Chart2);
        EXPECT_EQ(raw, Form1->Chart1->GetSeries(row.rawAt));
        EXPECT_EQ(filtered, Form1->Chart1->GetSeries(row.filteredAt));
        EXPECT_EQ(bars, Form1->Chart2->GetSeries(row.barsAt));
        // ShowSeries takes the filtered trace by its 1-based number.
        EXPECT_EQ(FilteredSeriesNumber(row.slot), row.filteredAt + 1);
        found.insert({Form1->ChannelBox(row.slot), Form1->InvertBox(row.slot), raw, filtered, bars});
    }
    // 5 controls for each of the 10 slots plus the speed trace make 51. Any control found twice
    // lowers the set's size.
    EXPECT_EQ(found.size(), 5u * 10u + 1u) << "two slots share a control";
    EXPECT_EQ(Form1->SpeedTrace()->Name, "Series11");
    EXPECT_EQ(Form1->SpeedTrace(), Form1->Chart1->GetSeries(10));
}

// Only slots 1 .. 10 have controls.
TEST_F(FormDescription, SlotAccessorsRefuseSlotsOutOfRange) {
    // Each accessor is wrapped to take just a slot, so one loop can try the same bad slots on all
    // six.
    const std::function<void(int)> accessors[] = {
        [](int slot) { Form1->ChannelBox(slot); }, [](int slot) { Form1->InvertBox(slot); },
        [](int slot) { Form1->RawTrace(slot); },   [](int slot) { Form1->FilteredTrace(slot); },
        [](int slot) { Form1->ImpactBars(slot); }, [](int slot) { FilteredSeriesNumber(slot); },
    };
    // Slots -1, 0 and 11 lie on each side of the valid range 1 to 10.
    for (std::size_t i = 0; i < std::size(accessors); ++i)
        for (int slot : {-1, 0, 11})
            EXPECT_THROW(accessors[i](slot), ERangeError) << "accessor " << i << ", slot " << slot;
}

// What a control draws, in the coordinates of its parent.
struct Drawn {
    // The control, for naming it in failures, and the rectangle it draws, in its parent's
    // coordinates.
    TControl* control;
    QRect rect;
};

// Style option filled from the widget's own state and font, with the given text, to ask the style
// where the widget's parts go.
QStyleOptionButton ButtonOption(QWidget* widget, const QString& text) {
    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = text;
    return option;
}

// Where a check box or radio button draws its caption, in its own coordinates.
QRect CaptionArea(QWidget* button) {
    // Radio buttons and check boxes have separate sub-elements for their contents; this picks the
    // one that matches the widget.
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QStyleOptionButton option = ButtonOption(button, {});
    return button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                           &option, button);
}

// The rectangle where the style draws a check box's tick square.
QRect Indicator(QWidget* box) {
    const QStyleOptionButton option = ButtonOption(box, {});
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
}

// Every caption a box can carry: the form description's and, for a channel
// box, the names that opening a recording of either layout writes.
std::vector<std::string> CaptionsOf(TControl* control) {
    // Starts with the control's current caption. Slots used only with ten channels add just their
    // ten-channel name.
    std::vector<std::string> captions = {control->GetCaption()};
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (Form1->ChannelBox(slot) != control) continue;
        captions.push_back(SlotName(slot, true));
        if (!IsTenChannelOnlySlot(slot)) captions.push_back(SlotName(slot, false));
    }
    return captions;
}

// Width in the widget's own font of the longest caption. Gives 0 for an empty list or all-empty
// captions.
int WidestCaption(QWidget* widget, const std::vector<std::string>& captions) {
    int widest = 0;
    for (const std::string& caption : captions)
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(QString::fromStdString(caption)));
    return widest;
}

// The 25 controls of the panel: the label, the speed box, ten channel boxes, the button, the radio
// group, the static text and ten invert boxes.
std::vector<TControl*> PanelControls() {
    std::vector<TControl*> controls = {Form1->Label5, Form1->CBSpeed};
    for (int slot = 1; slot <= SlotCount; ++slot) controls.push_back(Form1->ChannelBox(slot));
    controls.insert(controls.end(), {Form1->Button1, Form1->RadioGroup1, Form1->StaticText1});
    for (int slot = 1; slot <= SlotCount; ++slot) controls.push_back(Form1->InvertBox(slot));
    return controls;
}

// A box draws its indicator and its caption; a label its text; the button and
// the radio group their whole frame.
QRect DrawnRect(TControl* control) {
    // A check box draws its indicator and, when it has text, its caption area cut to the widest
    // caption it can carry. The widget's spare space is left out, so boxes whose widgets touch are
    // not counted as overlapping.
    QWidget* w = control->Widget();
    if (qobject_cast<QCheckBox*>(w)) {
        const int text = WidestCaption(w, CaptionsOf(control));
        QRect drawn = Indicator(w);
        if (text > 0) {
            const QRect area = CaptionArea(w);
            drawn |= QRect(area.left(), area.top(), std::min(text, area.width()), area.height());
        }
        // The style's rectangles are in the widget's own coordinates; moving by pos() puts them in
        // the panel's.
        return drawn.translated(w->pos());
    }
    if (qobject_cast<QLabel*>(w)) {
        const int text = WidestCaption(w, {control->GetCaption()});
        // A label draws from its left edge, and never wider than the label itself.
        return QRect(w->pos(), QSize(std::min(text, w->width()), w->height()));
    }
    return w->geometry();
}

TEST_F(FormDescription, PanelControlsDrawInsideThePanelAndClearOfEachOther) {
    // The window is shown and events processed so that widget geometry and fonts are final before
    // measuring.
    Form1->Show();
    QApplication::processEvents();
    QWidget* panel = Form1->Panel1->ClientWidget();
    std::vector<Drawn> drawn;
    for (TControl* control : PanelControls()) {
        SCOPED_TRACE(control->Name);
        EXPECT_EQ(control->Widget()->parentWidget(), panel);
        drawn.push_back({control, DrawnRect(control)});
        EXPECT_TRUE(panel->contentsRect().contains(drawn.back().rect))
            << "draws at " << drawn.back().rect.x() << "," << drawn.back().rect.y() << " "
            << drawn.back().rect.width() << "x" << drawn.back().rect.height();
    }
    // Each pair of controls is compared once; for 25 controls that is 300 pairs.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(drawn[i].rect.intersects(drawn[j].rect))
                << drawn[i].control->Name << " and " << drawn[j].control->Name << " overlap";
}

// Measured in each control's own font: the window's font where it is
// installed, a fallback otherwise.
TEST_F(FormDescription, EveryCaptionFitsItsControl) {
    Form1->Show();
    QApplication::processEvents();
    // A caption fits when its advance and the font's line height are within the area the control
    // gives its text.
    auto fits = [](QWidget* widget, const QRect& area, const std::string& caption) {
        SCOPED_TRACE("\"" + caption + "\" in " + widget->font().family().toStdString());
        const QFontMetrics metrics = widget->fontMetrics();
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(caption)), area.width());
        EXPECT_LE(metrics.height(), area.height());
    };
    std::vector<TControl*> boxes = {Form1->CBSpeed};
    for (int slot = 1; slot <= SlotCount; ++slot) boxes.push_back(Form1->ChannelBox(slot));
    // Each box is checked with every caption it can carry, including the names opening a recording
    // writes.
    for (TControl* box : boxes)
        for (const std::string& caption : CaptionsOf(box)) fits(box->Widget(), CaptionArea(box->Widget()), caption);
    for (TControl* label : std::vector<TControl*>{Form1->Label5, Form1->StaticText1})
        fits(label->Widget(), label->Widget()->contentsRect(), label->GetCaption());

    // For the push button the area is the style's contents rectangle, computed with its real
    // caption.
    QWidget* button = Form1->Button1->Widget();
    const QStyleOptionButton option = ButtonOption(button, QString::fromStdString(Form1->Button1->GetCaption()));
    fits(button, button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button),
         Form1->Button1->GetCaption());

    // The radio group's widget is expected to be a QGroupBox; the option is built by hand because
    // the group's title rectangle comes from the style's complex-control geometry.
    auto* group = qobject_cast<QGroupBox*>(Form1->RadioGroup1->Widget());
    ASSERT_NE(group, nullptr);
    QStyleOptionGroupBox title;
    title.initFrom(group);
    title.text = group->title();
    title.textAlignment = group->alignment();
    title.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    title.lineWidth = 1;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &title, QStyle::SC_GroupBoxLabel, group);
    EXPECT_TRUE(group->rect().contains(label)) << "the radio group's title is cut";
    // Each item is compared only with the one before it. The first comparison is with an empty
    // rectangle, which intersects nothing.
    QRect previous;
    for (int i = 0; i < static_cast<int>(Form1->RadioGroup1->GetItems().size()); ++i) {
        QRadioButton* item = Form1->RadioGroup1->ItemButton(i);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_TRUE(group->contentsRect().contains(item->geometry()));
        EXPECT_FALSE(item->geometry().intersects(previous));
        previous = item->geometry();
        fits(item, CaptionArea(item), Form1->RadioGroup1->GetItems()[static_cast<std::size_t>(i)]);
    }
}

// The panel as the form description lays it out: its numbers are the
// window's own, so this one table keeps them.
TEST_F(FormDescription, PanelControlsStandWhereTheyBelong) {
    struct Row {
        TControl* control;
        int left, top, width, height;
    };
    // Exact geometry of each control, relative to the panel's client widget.
    const Row rows[] = {
        {Form1->CBSpeed, 20, 45, 97, 17},       {Form1->CBHullX, 20, 84, 53, 17},
        {Form1->CBHullY, 20, 107, 53, 17},      {Form1->CBHullZ, 20, 130, 53, 17},
        {Form1->CBPilotX, 20, 153, 53, 17},     {Form1->CBPilotY, 20, 176, 53, 17},
        {Form1->CBPilotZ, 20, 199, 53, 17},     {Form1->CBNavigatorX, 20, 222, 53, 17},
        {Form1->CBNavigatorY, 20, 245, 53, 17}, {Form1->CBNavigatorZ, 20, 268, 53, 17},
        {Form1->CBSpare, 20, 291, 97, 17},      {Form1->StaticText1, 105, 61, 34, 17},
        {Form1->CheckBox1, 112, 84, 97, 17},    {Form1->CheckBox2, 112, 107, 97, 17},
        {Form1->CheckBox3, 112, 130, 97, 17},   {Form1->CheckBox4, 112, 153, 89, 17},
        {Form1->CheckBox5, 112, 176, 89, 17},   {Form1->CheckBox6, 112, 199, 89, 17},
        {Form1->CheckBox7, 112, 222, 89, 17},   {Form1->CheckBox8, 112, 245, 89, 17},
        {Form1->CheckBox9, 112, 268, 89, 17},   {Form1->CheckBox10, 112, 291, 89, 17},
        {Form1->RadioGroup1, 8, 358, 100, 147}, {Form1->Button1, 15, 530, 75, 25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->Name);
        EXPECT_EQ(row.control->Widget()->parentWidget(), Form1->Panel1->ClientWidget());
        EXPECT_EQ(row.control->Widget()->geometry(), QRect(row.left, row.top, row.width, row.height));
    }
    // The label may grow to fit its caption in a wider fallback font.
    const QRect label = Form1->Label5->Widget()->geometry();
    EXPECT_EQ(label.topLeft(), QPoint(8, 7));
    EXPECT_EQ(label.height(), 13);
    EXPECT_GE(label.width(), 82);
}

// With every box enabled (as after a load), the Tab key visits the panel in
// the order of the form description's tab orders.
TEST_F(FormDescription, TabKeyWalksThePanelInTabOrder) {
    // Disabled widgets take no keyboard focus and would be left out of the Tab walk, so every box
    // is enabled first, as a load would.
    Form1->CBSpeed->SetEnabled(true);
    for (int slot = 1; slot <= 10; ++slot) {
        Form1->ChannelBox(slot)->SetEnabled(true);
        Form1->InvertBox(slot)->SetEnabled(true);
    }
    const std::vector<TControl*> expected = {
        Form1->CBSpeed,      Form1->CBHullX,      Form1->CBHullY,      Form1->CBHullZ,     Form1->CBPilotX,
        Form1->CBPilotY,     Form1->CBPilotZ,     Form1->CBNavigatorX, Form1->CBNavigatorY, Form1->CBNavigatorZ,
        Form1->CBSpare,      Form1->Button1,      Form1->RadioGroup1,  Form1->CheckBox1,    Form1->CheckBox2,
        Form1->CheckBox3,    Form1->CheckBox4,    Form1->CheckBox5,    Form1->CheckBox6,    Form1->CheckBox7,
        Form1->CheckBox8,    Form1->CheckBox9,    Form1->CheckBox10};
    Form1->Show();
    QApplication::processEvents();
    // The window must be active for focus and key clicks to reach its widgets.
    Form1->Widget()->activateWindow();
    Form1->CBSpeed->Widget()->setFocus();
    QApplication::processEvents();

    std::vector<std::string> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The focused widget's class name is used unless a listed control is that widget or
        // contains it. A radio button inside the group therefore reports as RadioGroup1.
        std::string name = focus->metaObject()->className();
        for (TControl* control : expected)
            if (control->Widget() == focus || control->Widget()->isAncestorOf(focus)) name = control->Name;
        visited.push_back(name);
        // Records the control that has focus before each Tab press, so the first entry is CBSpeed,
        // where focus was set.
        QTest::keyClick(focus, Qt::Key_Tab);
        QApplication::processEvents();
    }
    std::vector<std::string> names;
    for (TControl* control : expected) names.push_back(control->Name);
    EXPECT_EQ(visited, names);
}

TEST_F(FormDescription, ChartSettings) {
    // Chart1 is the flat graph that the wheel zooms; Chart2 is the 3D impact chart, where the
    // wheel does not zoom.
    TChart* graph = Form1->Chart1;
    TChart* ici = Form1->Chart2;
    EXPECT_FALSE(graph->GetView3D());
    EXPECT_TRUE(graph->MouseWheelZooms);
    EXPECT_TRUE(graph->GetLeftAxis()->GetAxisLineVisible());
    EXPECT_EQ(graph->PrintMargins.Left, 15);
    EXPECT_EQ(graph->PrintMargins.Top, 21);
    EXPECT_EQ(graph->PrintMargins.Right, 15);
    EXPECT_EQ(graph->PrintMargins.Bottom, 21);

    EXPECT_TRUE(ici->GetView3D());
    EXPECT_EQ(ici->Chart3DPercent, 21);
    EXPECT_EQ(ici->Perspective, 18);
    EXPECT_EQ(ici->ZoomPercent, 99);
    EXPECT_FALSE(ici->MouseWheelZooms);
    EXPECT_FALSE(ici->GetLeftAxis()->GetAxisLineVisible());
    EXPECT_EQ(ici->Margins.Right, 10);
    EXPECT_EQ(ici->Margins.Top, 2);
    // The others keep the component's defaults, as the graph's do.
    EXPECT_EQ(ici->Margins.Left, graph->Margins.Left);
    EXPECT_EQ(ici->Margins.Bottom, graph->Margins.Bottom);
    EXPECT_EQ(ici->PrintMargins.Left, 15);
    EXPECT_EQ(ici->PrintMargins.Top, 20);
    EXPECT_EQ(ici->PrintMargins.Right, 15);
    EXPECT_EQ(ici->PrintMargins.Bottom, 20);

    // Both panels in the system's button-highlight colour, apart from the window's.
    EXPECT_EQ(graph->PanelColor, ici->PanelColor);
    const QColor face = Form1->Widget()->palette().color(QPalette::Window);
    EXPECT_NE(graph->PanelColor, RGBColor(face.red(), face.green(), face.blue()));
    EXPECT_FALSE(Form1->Panel2->GetBevelOuter());
}

}  // namespace
