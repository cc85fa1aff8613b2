#pragma once
// The main form and the application object.
#include <string>

#include "platform/Controls.h"
#include "platform/Exception.h"

class TMainMenu;
class QMainWindow;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    void SetClientSize(int width, int height);
    void SetMenu(TMainMenu* menu);
    void Show();
    void Close();
    QWidget* ClientWidget() const override;

    TNotifyEvent OnCreate;

protected:
    void ApplyText() override;  // the window caption
};

class TApplication : public TComponent {
public:
    TApplication();
    void Initialize();
    void SetMainFormOnTaskBar(bool value) { MainFormOnTaskBar = value; }
    // Constructs the form, stores it in *reference; the first form becomes the main form.
    template <typename F>
    void CreateForm(F** reference) {
        F* form = new F(this);
        *reference = form;
        if (!MainForm) MainForm = form;
    }
    // Shows the main form and runs the message loop until it closes.
    void Run();
    // Ends the message loop.
    void Terminate();
    // The exception display: a message box with the exception's message.
    void ShowException(const Exception& e);
    TForm* GetMainForm() const { return MainForm; }

    bool MainFormOnTaskBar = false;

private:
    TForm* MainForm = nullptr;
};

extern TApplication* Application;

// Runs an event handler as the message loop would: an escaping exception is
// shown by the application's exception display and does not cross Qt.
void RunHandler(const TNotifyEvent& handler, TObject* sender);
