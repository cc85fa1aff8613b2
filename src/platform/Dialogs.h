#pragma once
// File dialogs and message boxes.
#include <string>

#include "platform/Classes.h"

class QWidget;

// Filter in the "description|pattern|description|pattern" form.
class TCommonDialog : public TComponent {
public:
    using TComponent::TComponent;
    // True when the user confirmed a name, now in FileName.
    virtual bool Execute() = 0;

    std::string Filter;
    int FilterIndex = 1;
    std::string FileName;

    void SetFilter(const std::string& value) { Filter = value; }
    std::string GetFilter() const { return Filter; }
    void SetFilterIndex(int value) { FilterIndex = value; }
    int GetFilterIndex() const { return FilterIndex; }
    std::string GetFileName() const { return FileName; }
};

class TOpenDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    bool Execute() override;
};

class TSaveDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    bool Execute() override;
};

// Qt name filters from a "description|pattern|..." filter, one per pair,
// joined by ";;": "*.DAT|*.DAT" gives "*.DAT (*.DAT)"; patterns separated by
// ';' become separated by spaces.
std::string QtNameFilters(const std::string& filter);

using HWND = void*;
constexpr unsigned MB_OK = 0;
constexpr int IDOK = 1;
// A modal box with an OK button and no icon; the owner is not used. Texts are
// wide strings here. Returns IDOK.
int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, unsigned type);
// The same with UTF-8 texts.
int ShowMessageBox(const std::string& text, const std::string& caption);

namespace platform {

// What the dialogs need of the application object, which installs it: the
// window a file dialog is centred on, and the Qt application made on demand.
struct DialogHost {
    QWidget* (*mainWindow)() = nullptr;
    void (*ensureApplication)() = nullptr;
};
void SetDialogHost(DialogHost host);

enum class DialogKind { Open, Save };

// Where a file dialog or a message box gets its answer. The program links
// definitions that run the real ones below (DialogAnswers.cpp); a program on
// tovel_core links the seam's scripted ones instead.
bool AnswerFileDialog(TCommonDialog& dialog, DialogKind kind);
void AnswerMessageBox(const std::string& text, const std::string& caption);

// The real Qt dialogs: true with the chosen name in dialog.FileName.
bool RunFileDialog(TCommonDialog& dialog, DialogKind kind);
void RunMessageBox(const std::string& text, const std::string& caption);

}  // namespace platform
