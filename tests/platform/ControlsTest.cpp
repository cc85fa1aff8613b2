// Event rules of the controls, on the real Qt widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "seam/Testing.h"
#include "support/QtApp.h"

namespace {

namespace pt = platform::testing;

// A shown form with a panel holding a check box and a radio group, and a
// page control with two sheets, each sheet holding a check box.
class ControlsTest : public ::testing::Test {
protected:
    // Builds a fresh form for each test: every control is owned by the form and placed inside the
    // panel, the page control or a sheet. The form is shown and pending Qt events are run, so each
    // test starts with visible widgets and sheet1 active.
    void SetUp() override {
        StartScriptedQtApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetClientSize(600, 400);
        panel = new TPanel(form.get(), form.get());
        panel->SetBounds(0, 0, 145, 400);
        box = new TCheckBox(form.get(), panel);
        box->SetBounds(20, 45, 97, 17);
        box->SetText("Speed");
        // The handler stores what GetChecked reports while the event is running. Tests use this to
        // check that the new state is stored before OnClick fires.
        box->OnClick = [this](TObject* sender) {
            ++clicks;
            EXPECT_EQ(sender, box);
            checkedInHandler = box->GetChecked();
        };
        group = new TRadioGroup(form.get(), panel);
        group->SetBounds(8, 150, 100, 147);
        group->SetText("Filter channels");
        group->SetItems({"50 Hz", "100 Hz", "150 Hz", "200 Hz", "250 Hz"});
        // Records the item index seen inside the handler, so tests can check that the selection is
        // stored before OnClick fires.
        group->OnClick = [this](TObject*) {
            ++clicks;
            indexInHandler = group->GetItemIndex();
        };
        pages = new TPageControl(form.get(), form.get());
        pages->SetBounds(145, 0, 455, 400);
        sheet1 = new TTabSheet(form.get(), pages);
        sheet1->SetText("Graph");
        sheet2 = new TTabSheet(form.get(), pages);
        sheet2->SetText("ICI");
        boxOnSheet2 = new TCheckBox(form.get(), sheet2);
        boxOnSheet2->SetBounds(10, 10, 97, 17);
        boxOnSheet2->OnClick = [this](TObject*) { ++clicks; };
        // Records which page is active while OnChange runs, to check that the switch has already
        // happened when the event fires.
        pages->OnChange = [this](TObject*) {
            ++changes;
            pageInHandler = pages->GetActivePage();
        };
        form->Show();
        QCoreApplication::processEvents();
    }

    // Reads the state Qt itself shows, as opposed to the control's own getter; qobject_cast yields
    // null if the widget is not a QCheckBox.
    QCheckBox* QtBox(TCheckBox* b) const { return qobject_cast<QCheckBox*>(b->Widget()); }

    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
    TCheckBox* box = nullptr;
    TRadioGroup* group = nullptr;
    TPageControl* pages = nullptr;
    TTabSheet *sheet1 = nullptr, *sheet2 = nullptr;
    TCheckBox* boxOnSheet2 = nullptr;
    // Shared by all handlers above. Looping tests reset clicks to zero at the start of each case.
    int clicks = 0, changes = 0;
    bool checkedInHandler = false;
    // Starts at -2, which differs from -1 (no item selected), so a test can tell whether the
    // handler ran.
    int indexInHandler = -2;
    TTabSheet* pageInHandler = nullptr;
};

// The box starts unchecked, so the first SetChecked(false) is no change and fires nothing. Each
// real change fires exactly once: true gives 1 click, repeating true stays at 1, and false gives
// 2.
TEST_F(ControlsTest, CheckBoxFromCodeFiresOnlyOnChangeAfterStoringTheState) {
    box->SetChecked(false);
    EXPECT_EQ(clicks, 0);

    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(checkedInHandler);
    EXPECT_TRUE(QtBox(box)->isChecked());

    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);

    box->SetChecked(false);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(checkedInHandler);
    EXPECT_FALSE(QtBox(box)->isChecked());
}

// Disabling blocks only the user. A change made from code still fires OnClick.
TEST_F(ControlsTest, CheckBoxFromCodeFiresEvenWhenDisabled) {
    box->SetEnabled(false);
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
}

// Runs the same check through three routes: the control's own user method, the testing helper, and
// a real Qt mouse click. Each case first resets to unchecked and zero clicks. The two clicks then
// give checked with 1 click, followed by unchecked with 2.
TEST_F(ControlsTest, UserClickOnCheckBoxTogglesThenFiresOnce) {
    struct Case {
        const char* name;
        std::function<void(TCheckBox*)> click;
    };
    const Case cases[] = {
        {"UserToggle", [](TCheckBox* b) { b->UserToggle(); }},
        {"testing::UserClick", [](TCheckBox* b) { pt::UserClick(b); }},
        {"mouse click on the widget",
         [](TCheckBox* b) {
             // Clicks at x = 6, halfway down the widget's height.
             QTest::mouseClick(b->Widget(), Qt::LeftButton, {}, QPoint(6, b->Widget()->height() / 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetChecked(false);
        clicks = 0;
        c.click(box);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(checkedInHandler);
        EXPECT_TRUE(box->GetChecked());
        EXPECT_TRUE(QtBox(box)->isChecked());
        c.click(box);
        EXPECT_EQ(clicks, 2);
        EXPECT_FALSE(box->GetChecked());
        EXPECT_FALSE(QtBox(box)->isChecked());
    }
}

// Makes the box unreachable in five ways. For each, tries every user route and expects no click
// and no change. It then makes the box reachable again and expects one testing click to check it
// and fire once.
TEST_F(ControlsTest, UnreachableCheckBoxIgnoresTheUser) {
    struct Case {
        const char* name;
        TCheckBox* target;
        std::function<void()> block, unblock;
        bool disabled;  // a mouse can still reach it, but Qt must refuse the click
    };
    // In the last case sheet1 is already active from SetUp, so blocking needs no action.
    // Unblocking activates sheet2, which makes boxOnSheet2 reachable.
    const Case cases[] = {
        {"disabled", box, [&] { box->SetEnabled(false); }, [&] { box->SetEnabled(true); }, true},
        {"hidden", box, [&] { box->SetVisible(false); }, [&] { box->SetVisible(true); }, false},
        {"parent disabled", box, [&] { panel->SetEnabled(false); }, [&] { panel->SetEnabled(true); }, true},
        {"parent hidden", box, [&] { panel->SetVisible(false); }, [&] { panel->SetVisible(true); }, false},
        {"on the inactive page", boxOnSheet2, [] {}, [&] { pages->SetActivePage(sheet2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        c.block();
        c.target->UserToggle();
        pt::UserClick(c.target);
        if (c.disabled)
            QTest::mouseClick(c.target->Widget(), Qt::LeftButton, {}, QPoint(6, c.target->Widget()->height() / 2));
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(c.target->GetChecked());
        c.unblock();
        pt::UserClick(c.target);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(c.target->GetChecked());
        // Resets the target for later cases. This fires OnClick once more, but clicks is zeroed at
        // the top of the next pass.
        c.target->SetChecked(false);
    }
}

// GetEnabled reports only the control's own flag. The Qt widget is also disabled when any parent
// is disabled. Re-enabling the panel leaves the box disabled until its own flag is set again.
TEST_F(ControlsTest, EnabledIsTheControlsOwnFlag) {
    panel->SetEnabled(false);
    EXPECT_FALSE(panel->GetEnabled());
    EXPECT_TRUE(box->GetEnabled());
    EXPECT_FALSE(box->Widget()->isEnabled());  // Qt keeps users away from it

    box->SetEnabled(false);
    panel->SetEnabled(true);
    EXPECT_FALSE(box->GetEnabled());
    EXPECT_FALSE(box->Widget()->isEnabled());

    box->SetEnabled(true);
    EXPECT_TRUE(box->Widget()->isEnabled());
}

// The group starts with no item (-1). Choosing the current item again does not fire. SetItemIndex
// from code never fires here, unlike SetChecked on a check box.
TEST_F(ControlsTest, RadioGroupFiresOnlyOnTheUsersChoiceOfAnotherItem) {
    EXPECT_EQ(group->GetItemIndex(), -1);

    group->UserSelect(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(indexInHandler, 2);
    EXPECT_TRUE(group->ItemButton(2)->isChecked());

    group->UserSelect(2);
    EXPECT_EQ(clicks, 1);

    pt::UserSelect(group, 4);  // a mouse click on the item's radio button
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(indexInHandler, 4);
    EXPECT_FALSE(group->ItemButton(2)->isChecked());

    pt::UserSelect(group, 4);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(group->ItemButton(4)->isChecked());

    group->SetItemIndex(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(group->GetItemIndex(), 1);
    EXPECT_TRUE(group->ItemButton(1)->isChecked());
}

// Setting -1 from code clears every one of the five buttons without firing. After that, choosing
// item 3 again counts as a new choice and fires once.
TEST_F(ControlsTest, RadioGroupClearedFromCodeShowsNoItemTicked) {
    pt::UserSelect(group, 3);
    clicks = 0;
    group->SetItemIndex(-1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(group->GetItemIndex(), -1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(group->ItemButton(i)->isChecked()) << i;

    // The same item again is a new choice after clearing.
    pt::UserSelect(group, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(group->GetItemIndex(), 3);
}

// None of the three user routes, including a real Qt mouse click, changes the disabled group or
// fires its event.
TEST_F(ControlsTest, DisabledRadioGroupIgnoresTheUser) {
    group->SetEnabled(false);
    group->UserSelect(1);
    pt::UserSelect(group, 1);
    QTest::mouseClick(group->ItemButton(1), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(group->GetItemIndex(), -1);
    EXPECT_FALSE(group->ItemButton(1)->isChecked());
}

// SetActivePage from code switches the tab silently. A user choice fires OnChange only when it
// picks a different page. Once the page control is disabled, both user routes leave sheet2 active
// and fire nothing.
TEST_F(ControlsTest, PageControlFiresOnlyForTheUsersChoiceOfATab) {
    QTabWidget* tabs = pages->TabWidget();
    EXPECT_EQ(pages->GetActivePage(), sheet1);
    EXPECT_EQ(tabs->tabText(1), "ICI");

    pages->SetActivePage(sheet2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pages->GetActivePage(), sheet2);
    EXPECT_EQ(tabs->currentIndex(), 1);

    pages->UserSelectPage(sheet1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pageInHandler, sheet1);
    EXPECT_EQ(tabs->currentIndex(), 0);

    pages->UserSelectPage(sheet1);
    EXPECT_EQ(changes, 1);

    pt::UserSelectTab(pages, sheet2);  // a mouse click on the tab
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(pageInHandler, sheet2);
    EXPECT_EQ(tabs->currentIndex(), 1);

    pages->SetEnabled(false);
    pt::UserSelectTab(pages, sheet1);
    pages->UserSelectPage(sheet1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(pages->GetActivePage(), sheet2);
}

// Checks the aligned layout in a 1168 by 639 client area. The left panel takes 145 pixels of width
// and the bottom panel takes 37 of height. The client-aligned page control gets the rest: 1168 -
// 145 = 1023 wide and 639 - 37 = 602 high. The check box keeps its own bounds inside the left
// panel.
TEST(AlignTest, AlignedControlsShareTheClientAreaAsInTheFormDescription) {
    EnsureQtApplication();
    TForm form(nullptr);
    form.SetClientSize(1168, 639);
    auto* status = new TStatusBar(&form, &form);
    status->SetAlign(TAlign::alBottom);
    status->SetBounds(0, 602, 1168, 0);
    auto* pages = new TPageControl(&form, &form);
    pages->SetAlign(TAlign::alClient);
    auto* sheet = new TTabSheet(&form, pages);
    auto* filler = new TPanel(&form, sheet);
    filler->SetAlign(TAlign::alClient);
    auto* left = new TPanel(&form, &form);
    left->SetAlign(TAlign::alLeft);
    left->SetBounds(0, 0, 145, 602);
    auto* inner = new TCheckBox(&form, left);
    inner->SetBounds(20, 45, 97, 17);
    auto* bottom = new TPanel(&form, &form);
    bottom->SetAlign(TAlign::alBottom);
    bottom->SetBounds(0, 602, 1168, 37);
    form.Show();
    QCoreApplication::processEvents();

    struct Expect {
        TControl* control;
        QRect bounds;
    };
    const Expect expected[] = {
        {status, {0, 602, 1168, 0}},
        {left, {0, 0, 145, 602}},
        {pages, {145, 0, 1023, 602}},
        {bottom, {0, 602, 1168, 37}},
        {inner, {20, 45, 97, 17}},
    };
    for (const Expect& e : expected) {
        // Checks both the control's own coordinates and the real Qt geometry, so the stored values
        // and the widgets must agree.
        QRect got(e.control->GetLeft(), e.control->GetTop(), e.control->GetWidth(), e.control->GetHeight());
        EXPECT_EQ(got, e.bounds);
        EXPECT_EQ(e.control->Widget()->geometry(), e.bounds);
    }
    EXPECT_EQ(form.GetClientWidth(), 1168);
    EXPECT_EQ(form.GetClientHeight(), 639);
    EXPECT_EQ(inner->Widget()->parentWidget(), left->Widget());
    EXPECT_EQ(filler->Widget()->size(), sheet->Widget()->size());
    // The filler must fill the sheet, so it tracks most of the page control's 1023-pixel width.
    EXPECT_GT(filler->GetWidth(), 900);

    // After resizing to 800 by 500, the page control becomes 800 - 145 = 655 wide and 500 - 37 =
    // 463 high. The bottom panel moves up to y = 463.
    form.SetClientSize(800, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(pages->Widget()->geometry(), QRect(145, 0, 655, 463));
    EXPECT_EQ(bottom->Widget()->geometry(), QRect(0, 463, 800, 37));
    EXPECT_EQ(filler->Widget()->size(), sheet->Widget()->size());
}

// The box and the tab sheet are owned by components other than the form, but their widgets sit
// inside the form's widget tree. Deleting the form takes those widgets with it. The box must then
// report no widget and no parent and still accept state changes. Deleting sheetOwner afterwards
// must not delete the sheet's widget again.
TEST(LifetimeTest, ControlsOutlivingTheirParentWidgetAreNotDeletedTwice) {
    EnsureQtApplication();
    TComponent holder(nullptr);
    auto* form = new TForm(nullptr);
    auto* panel = new TPanel(form, form);
    auto* box = new TCheckBox(&holder, panel);  // owned elsewhere, drawn inside the panel
    auto* sheetOwner = new TComponent(nullptr);
    auto* pages = new TPageControl(form, form);
    new TTabSheet(sheetOwner, pages);
    EXPECT_NE(box->Widget(), nullptr);
    delete form;  // takes the panel's widget, and the box's with it
    EXPECT_EQ(box->Widget(), nullptr);
    EXPECT_EQ(box->GetParent(), nullptr);
    box->SetChecked(true);  // still usable without a widget
    box->SetEnabled(false);
    delete sheetOwner;
}

// Deleting a control destroys its Qt widget, which the QPointer detects. It also removes the
// control from its parent's control list and from its owner's components, leaving only the panel.
TEST(LifetimeTest, DestroyingAControlRemovesItsWidget) {
    EnsureQtApplication();
    TForm form(nullptr);
    auto* panel = new TPanel(&form, &form);
    auto* box = new TCheckBox(&form, panel);
    QPointer<QWidget> widget = box->Widget();
    delete box;
    EXPECT_TRUE(widget.isNull());
    EXPECT_TRUE(panel->GetControls().empty());
    EXPECT_EQ(form.GetComponentCount(), 1);
}

}  // namespace

namespace {

// Tab orders 0, 1 and 2 put the check box first, the radio group second and the button last. Qt's
// focus chain must follow that order and pass through each radio button in turn.
TEST(TabOrderTest, KeyboardFocusFollowsTheTabOrder) {
    EnsureQtApplication();
    TForm form(nullptr);
    auto* panel = new TPanel(&form, &form);
    auto* a = new TButton(&form, panel);
    auto* b = new TCheckBox(&form, panel);
    auto* c = new TRadioGroup(&form, panel);
    c->SetItems({"50 Hz", "100 Hz"});
    a->SetTabOrder(2);
    b->SetTabOrder(0);
    c->SetTabOrder(1);
    EXPECT_EQ(a->GetTabOrder(), 2);
    // The radio group is entered at its first button and left from its last.
    EXPECT_EQ(b->Widget()->nextInFocusChain(), c->ItemButton(0));
    EXPECT_EQ(c->ItemButton(0)->nextInFocusChain(), c->ItemButton(1));
    EXPECT_EQ(c->ItemButton(1)->nextInFocusChain(), a->Widget());
}

}  // namespace
