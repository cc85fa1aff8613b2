// The program's answers: the real dialogs. Weak and in a file of their own,
// so that no caller inlines them and a check's own answers can take their place.
#include "platform/Dialogs.h"

__attribute__((weak)) bool platform::AnswerFileDialog(TCommonDialog& dialog, DialogKind kind) {
    return RunFileDialog(dialog, kind);
}

__attribute__((weak)) void platform::AnswerMessageBox(const std::string& text, const std::string& caption) {
    RunMessageBox(text, caption);
}
