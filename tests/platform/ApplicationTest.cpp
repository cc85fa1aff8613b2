// The application object: forms, the message loop, and the exception display
// that keeps the loop going.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "seam/Testing.h"
#include "support/QtApp.h"

namespace {

namespace pt = platform::testing;

class TTestForm;
// CreateForm fills this pointer. The class is declared before it so that OnCreate can compare
// itself with the pointer.
TTestForm* TestForm = nullptr;

class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner) {
        SetText("Tovel X Data Analysis");
        SetClientSize(300, 200);
        Button = new TButton(this, this);
        Button->SetBounds(10, 10, 75, 25);
        Button->SetText("Clear filter");
        OnCreate = [this](TObject*) {
            ++Creates;
            // This records whether TestForm already points at this form at the moment OnCreate
            // runs.
            ReferenceSetOnCreate = TestForm == this;
            if (ThrowOnCreate) throw Exception("create failed");
        };
    }
    // The flag is static, so a test can set it before CreateForm to make the next create event
    // throw. That test resets it right after the call.
    static inline bool ThrowOnCreate = false;
    TButton* Button;
    int Creates = 0;
    bool ReferenceSetOnCreate = false;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from the scripted application, so message boxes are collected by
        // TakeMessages instead of waiting for a user.
        StartScriptedQtApplication();
    }
};

TEST_F(ApplicationTest, ExceptionEscapingAHandlerIsShownAndTheLoopGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string shown;
    };
    // The last case throws an int, so there is no message text and the shown text is empty.
    const Case cases[] = {
        {"platform exception", [] { throw Exception("Invalid file"); }, "Invalid file"},
        {"range error", [] { throw ERangeError("List index out of bounds (5)"); }, "List index out of bounds (5)"},
        {"standard exception", [] { throw std::runtime_error("disk full"); }, "disk full"},
        {"anything else", [] { throw 42; }, ""},
    };
    TForm form(nullptr);
    form.SetClientSize(200, 100);
    auto* button = new TButton(&form, &form);
    button->SetBounds(10, 10, 75, 25);
    form.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->OnClick = [&](TObject*) { c.raise(); };
        bool after = false;
        QEventLoop loop;
        // The two zero-delay timers fire in order, the click first and then the quit. Setting
        // after to true shows that the loop kept running after the exception.
        QTimer::singleShot(0, [&] { pt::UserClick(button); });
        QTimer::singleShot(0, [&] {
            after = true;
            loop.quit();
        });
        loop.exec();
        EXPECT_TRUE(after);
        auto messages = pt::TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.shown);
        EXPECT_EQ(messages[0].caption, "Tovel");  // no main form: the application's title
    }
}

TEST_F(ApplicationTest, CreateFormMakesTheMainFormAndRunsItsCreateEventOnce) {
    Application->CreateForm(&TestForm);
    ASSERT_NE(TestForm, nullptr);
    EXPECT_EQ(Application->GetMainForm(), TestForm);
    EXPECT_EQ(TestForm->Creates, 1);
    EXPECT_TRUE(TestForm->ReferenceSetOnCreate);
    // A second call must not run OnCreate again.
    TestForm->AfterConstruction();
    EXPECT_EQ(TestForm->Creates, 1);

    // The exception display names the main form.
    TestForm->Button->OnClick = [](TObject*) { throw Exception("bad"); };
    TestForm->Button->Click();
    auto messages = pt::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Tovel X Data Analysis");

    // Run shows the form, returns when it closes, then destroys it.
    QPointer<QWidget> window = TestForm->Widget();
    // This runs inside Run's loop, after the form has been shown.
    QTimer::singleShot(0, [] {
        EXPECT_TRUE(TestForm->GetVisible());
        EXPECT_TRUE(TestForm->Widget()->isVisible());
        TestForm->Close();
    });
    Application->Run();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Application->GetMainForm(), nullptr);
    EXPECT_EQ(Application->GetComponentCount(), 0);
}

TEST_F(ApplicationTest, TerminateFromAHandlerEndsTheLoop) {
    Application->CreateForm(&TestForm);
    TestForm->Button->OnClick = [](TObject*) { Application->Terminate(); };
    QTimer::singleShot(0, [] { pt::UserClick(TestForm->Button); });
    Application->Run();
    // Terminate ends Run and leaves the flag set, and the form is destroyed all the same.
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_EQ(Application->GetComponentCount(), 0);
}

TEST_F(ApplicationTest, ExceptionInTheCreateEventIsShownAndTheFormLives) {
    // The create event throws, yet CreateForm still assigns TestForm, records the message and
    // returns.
    TTestForm::ThrowOnCreate = true;
    Application->CreateForm(&TestForm);
    TTestForm::ThrowOnCreate = false;
    ASSERT_NE(TestForm, nullptr);
    EXPECT_EQ(TestForm->Creates, 1);
    auto messages = pt::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "create failed");
    // Deleting the main form clears the application's reference to it.
    delete TestForm;
    EXPECT_EQ(Application->GetMainForm(), nullptr);
}

}  // namespace
