// Start-up when the window cannot be built.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/ProgramEntry.h"
#include "seam/Testing.h"

namespace {

// Both forms throw from their constructor, so RunProgram meets the failure while the window is
// being built.
struct FormFailingWithPlatformError : TForm {
    explicit FormFailingWithPlatformError(TComponent* owner) : TForm(owner) {
        throw EOutOfMemory("Window cannot be built");
    }
};

struct FormFailingWithForeignError : TForm {
    explicit FormFailingWithForeignError(TComponent* owner) : TForm(owner) {
        throw std::runtime_error("not a platform error");
    }
};

// RunProgram gets the address of a form pointer that starts null. The case expects a return of 0,
// the pointer still null, and exactly one message with expectedText.
template <typename F>
void ExpectShownAndZero(const std::string& expectedText) {
    platform::testing::TakeMessages();
    F* form = nullptr;
    EXPECT_EQ(RunProgram(&form), 0);
    EXPECT_EQ(form, nullptr);
    auto shown = platform::testing::TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, expectedText);
}

TEST(ProgramEntry, ErrorWhileCreatingTheWindowIsShownAndTheEntryReturnsZero) {
    // Scripted mode is set once, before both runs.
    platform::testing::SetScripted(true);
    {
        SCOPED_TRACE("platform exception: its message");
        ExpectShownAndZero<FormFailingWithPlatformError>("Window cannot be built");
    }
    {
        SCOPED_TRACE("any other exception: an empty message");
        ExpectShownAndZero<FormFailingWithForeignError>("");
    }
}

}  // namespace
