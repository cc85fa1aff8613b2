// The main menu: disabled items and menus, user choices, separators.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <stdexcept>

#include "platform/Forms.h"
#include "platform/Menus.h"
#include "seam/Testing.h"
#include "support/QtApp.h"

namespace {

namespace pt = platform::testing;

// Builds a form whose menu bar has File (Open, a separator, Exit) and Help (About); chosen
// records, in order, each leaf item whose OnClick runs.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartScriptedQtApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetClientSize(300, 200);
        menu = new TMainMenu(form.get());
        // A null parent item makes File top-level. Items passing file land in its submenu in the
        // order created.
        file = new TMenuItem(form.get(), menu, nullptr, "&File");
        open = new TMenuItem(form.get(), menu, file, "&Open...");
        // The caption "-" turns this item into a separator. It still gets a handler, so the tests
        // can show that choosing it runs nothing.
        separator = new TMenuItem(form.get(), menu, file, "-");
        exit = new TMenuItem(form.get(), menu, file, "&Exit");
        help = new TMenuItem(form.get(), menu, nullptr, "&Help");
        about = new TMenuItem(form.get(), menu, help, "A&bout...");
        for (TMenuItem* item : {open, separator, exit, about})
            item->OnClick = [this](TObject* sender) { chosen.push_back(static_cast<TMenuItem*>(sender)); };
    }

    std::unique_ptr<TForm> form;
    TMainMenu* menu = nullptr;
    TMenuItem *file = nullptr, *open = nullptr, *separator = nullptr, *exit = nullptr, *help = nullptr,
              *about = nullptr;
    std::vector<TMenuItem*> chosen;
};

// Captions reach Qt unchanged, ampersands included. The bar's parent is the form's widget, and the
// client height set in SetUp stays at 200.
TEST_F(MenusTest, TreeAndCaptionsReachQt) {
    ASSERT_EQ(menu->Items.size(), 2u);
    EXPECT_EQ(menu->MenuBar()->actions().size(), 2);
    EXPECT_EQ(menu->MenuBar()->actions()[0]->text(), "&File");
    QList<QAction*> actions = file->SubMenu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "&Open...");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "&Exit");
    EXPECT_EQ(menu->MenuBar()->parentWidget(), form->Widget());
    EXPECT_EQ(form->GetClientHeight(), 200);
}

// The separator runs nothing, and a disabled Exit is refused both by the scripted click and by a
// direct trigger. Once enabled again, Exit and About run.
TEST_F(MenusTest, UserChoiceRunsTheHandlerOfEnabledItemsOnly) {
    pt::UserClickMenu(open);
    pt::UserClickMenu(separator);
    exit->SetEnabled(false);
    pt::UserClickMenu(exit);
    exit->Action()->trigger();  // Qt refuses a disabled action too
    EXPECT_EQ(chosen, (std::vector<TMenuItem*>{open}));

    exit->SetEnabled(true);
    pt::UserClickMenu(exit);
    about->Action()->trigger();  // as when the user picks it in the open menu
    EXPECT_EQ(chosen, (std::vector<TMenuItem*>{open, exit, about}));
}

// Disabling File disables its bar action and whole submenu, while Open keeps its own flag. Open
// and Exit stay silent and About in Help still runs, until File is enabled again.
TEST_F(MenusTest, DisabledTopLevelItemDisablesItsWholeMenu) {
    file->SetEnabled(false);
    EXPECT_FALSE(file->GetEnabled());
    EXPECT_TRUE(open->GetEnabled());  // the item's own flag stays
    EXPECT_FALSE(menu->MenuBar()->actions()[0]->isEnabled());
    EXPECT_FALSE(file->SubMenu()->isEnabled());

    pt::UserClickMenu(open);
    pt::UserClickMenu(exit);
    pt::UserClickMenu(about);
    EXPECT_EQ(chosen, (std::vector<TMenuItem*>{about}));

    file->SetEnabled(true);
    EXPECT_TRUE(menu->MenuBar()->actions()[0]->isEnabled());
    pt::UserClickMenu(open);
    EXPECT_EQ(chosen, (std::vector<TMenuItem*>{about, open}));
}

// A handler's exception does not escape trigger(); its text appears once among the messages
// TakeMessages returns.
TEST_F(MenusTest, ExceptionInAMenuHandlerIsShown) {
    open->OnClick = [](TObject*) { throw std::runtime_error("cannot open"); };
    open->Action()->trigger();
    auto messages = pt::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "cannot open");
}

}  // namespace
