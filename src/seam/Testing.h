#pragma once
// The seam through which tests, benchmarks and other checks answer dialogs and
// act as a user would, on the real widgets. Every program on tovel_core links
// all of it, so its answers stand for the real dialogs and message boxes
// (which they show only while Scripted() does not hold).
#include <string>
#include <vector>

#include "platform/Dialogs.h"

class TControl;
class TRadioGroup;
class TPageControl;
class TTabSheet;
class TMenuItem;

namespace platform::testing {

// Creates the application object on Qt's offscreen platform and the main
// window Form1, as the program entry does, without running the message loop.
void StartHeadless();

// Answers for the next dialogs, in order. While any answer is queued, or after
// StartHeadless, no real dialog opens: a dialog with no queued answer is cancelled.
void QueueOpenDialogAnswer(const std::string& path);
void QueueSaveDialogAnswer(const std::string& path);
void QueueDialogCancel();

struct ShownMessage {
    std::string text, caption;
};
// The message boxes shown so far (each answered OK at once), then forgets them.
std::vector<ShownMessage> TakeMessages();

// A user's click on a check box or a button, with the events it fires: a
// mouse click on the real widget, when the control can be reached.
void UserClick(TControl* control);
// A mouse click on the item's radio button.
void UserSelect(TRadioGroup* group, int item);
// A mouse click on the sheet's tab.
void UserSelectTab(TPageControl* pages, TTabSheet* sheet);
// A user's choice of a menu item (nothing happens when it is disabled).
void UserClickMenu(TMenuItem* item);

// Whether dialogs and message boxes are answered from the script: after
// StartHeadless or SetScripted(true), once any answer has been queued, or on
// Qt's offscreen platform (where no one could answer a real dialog), unless
// SetScripted(false) asks for real dialogs.
bool Scripted();
void SetScripted(bool on);
using platform::DialogKind;
// Pops the next answer; false means cancel.
bool NextDialogAnswer(DialogKind kind, std::string& path);
void RecordMessage(const std::string& text, const std::string& caption);

}  // namespace platform::testing
