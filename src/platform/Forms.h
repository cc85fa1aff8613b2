#pragma once
// The main form and the application object.
#include <string>

#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/Menus.h"

// A top-level window: the menu bar on top, the client area below it.
class TForm : public TWinControl, public TMenuHost {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Size of the client area, below the menu bar.
    void SetClientSize(int width, int height);
    int GetClientWidth() const;
    int GetClientHeight() const;
    void SetMenu(TMainMenu* menu) override;
    TMainMenu* GetMenu() const override { return Menu; }
    // Shows the window, centred on the screen the first time.
    void Show();
    void Close();
    void SetVisible(bool value) override;
    void SetBounds(int left, int top, int width, int height) override;
    QWidget* ClientWidget() const override;

    // Runs OnCreate once. CreateForm calls it when the constructor is done;
    // a form made with new must call it itself.
    void AfterConstruction();

    TNotifyEvent OnCreate;

protected:
    void ApplyText() override;  // the window caption

private:
    void LayOutWindow();
    void WindowClosed();
    QPointer<QWidget> client_;
    TMainMenu* Menu = nullptr;
    bool Created = false;
    bool ShownOnce = false;
};

class TApplication : public TComponent {
public:
    TApplication();
    // Creates the Qt application object when there is none yet and sets the
    // default font.
    void Initialize();
    void SetMainFormOnTaskBar(bool value) { MainFormOnTaskBar = value; }
    bool GetMainFormOnTaskBar() const { return MainFormOnTaskBar; }
    // Constructs the form, stores it in *reference; the first form becomes the
    // main form. Then the form's create event runs.
    template <typename F>
    void CreateForm(F** reference) {
        F* form = new F(this);
        *reference = form;
        if (!MainForm) MainForm = form;
        form->AfterConstruction();
    }
    // Shows the main form and runs the message loop until it closes; then
    // destroys the forms.
    void Run();
    // Ends the message loop.
    void Terminate();
    bool GetTerminated() const { return Terminated; }
    // The exception display: a message box with the exception's message and
    // the main form's caption (the title without a main form).
    void ShowException(const Exception& e);
    TForm* GetMainForm() const { return MainForm; }
    void SetTitle(const std::string& value) { Title = value; }
    std::string GetTitle() const { return Title; }

    bool MainFormOnTaskBar = false;

private:
    friend class TForm;
    TForm* MainForm = nullptr;
    bool Terminated = false;
    std::string Title = "Tovel";
};

extern TApplication* Application;
