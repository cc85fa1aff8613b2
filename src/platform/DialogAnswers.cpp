// The program's answers: the real dialogs. Outside the window library, in the
// object set that only the program links; a check links the seam's instead.
#include "platform/Dialogs.h"

bool platform::AnswerFileDialog(TCommonDialog& dialog, DialogKind kind) { return RunFileDialog(dialog, kind); }

void platform::AnswerMessageBox(const std::string& text, const std::string& caption) { RunMessageBox(text, caption); }
