// The channel panel's geometry and keyboard order, and the chart settings,
// as the window is built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/Testing.h"
#include "ui/Form1.h"

namespace {

class FormDescription : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::StartHeadless();
        ASSERT_NE(Form1, nullptr);
    }
};

TEST_F(FormDescription, PanelControlsStandWhereTheyBelong) {
    struct Row {
        TControl* control;
        int left, top, width, height;
    };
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
    Form1->Widget()->activateWindow();
    Form1->CBSpeed->Widget()->setFocus();
    QApplication::processEvents();

    std::vector<std::string> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        std::string name = focus->metaObject()->className();
        for (TControl* control : expected)
            if (control->Widget() == focus || control->Widget()->isAncestorOf(focus)) name = control->Name;
        visited.push_back(name);
        QTest::keyClick(focus, Qt::Key_Tab);
        QApplication::processEvents();
    }
    std::vector<std::string> names;
    for (TControl* control : expected) names.push_back(control->Name);
    EXPECT_EQ(visited, names);
}

TEST_F(FormDescription, ChartSettings) {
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
