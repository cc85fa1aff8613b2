/*
 * Builds a form as a Qt top-level window that holds an optional menu bar over a client widget, and
 * the application object that owns the forms and runs the Qt event loop. Every size change ends in
 * LayOutWindow, whether it comes from the user, SetClientSize, SetBounds or SetMenu. LayOutWindow
 * puts the menu bar on top, gives the rest to the client widget and copies the window size into
 * Width and Height. A window close reaches WindowClosed through the window's callback, and closing
 * the main form ends the loop. Run then destroys the forms. Qt needs a QApplication before any
 * widget exists, so Initialize must run before the first form is made.
 */
#include "platform/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QMenuBar>
#include <QScreen>
#include <exception>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/Events.h"
#include "platform/Menus.h"

// Its constructor only registers the exception display and the dialog host; the Qt application
// itself comes later, from Initialize.
TApplication* Application = new TApplication;

namespace {

// The form's top-level window: lays out menu bar and client area itself, so
// that sizes hold before the window is first shown.
class FormWindow : public QWidget {
public:
    // TForm sets these to its layout and close handling, and its destructor clears them so the
    // window never calls into a destroyed form.
    std::function<void()> onResize, onClose;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Layout runs on every size change, so the client area and the menu bar follow the window.
        if (onResize) onResize();
    }
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        if (onClose) onClose();
    }
};

}  // namespace

// ---- TForm

TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr) {
    auto* window = new FormWindow;
    // The client widget is a child of the window and dies with it; client_ is a QPointer, so it
    // then reads null and the getters return 0.
    client_ = new QWidget(window);
    window->onResize = [this] { LayOutWindow(); };
    window->onClose = [this] { WindowClosed(); };
    Visible = false;
    AttachWidget(window);
}

TForm::~TForm() {
    // Owned components, the menu among them, go first; the menu's destructor calls
    // SetMenu(nullptr) on this form, which lays out the window again, so the callbacks are cleared
    // only afterwards.
    DestroyComponents();
    if (auto* window = static_cast<FormWindow*>(Widget())) {
        window->onResize = nullptr;
        window->onClose = nullptr;
    }
    // This keeps Run, ShowException and the dialog host from reaching a destroyed main form.
    if (Application && Application->MainForm == this) Application->MainForm = nullptr;
}

QWidget* TForm::ClientWidget() const { return client_.data(); }

void TForm::LayOutWindow() {
    QWidget* window = Widget();
    if (!window || !client_) return;
    int menuHeight = 0;
    if (Menu && Menu->MenuBar()) {
        menuHeight = Menu->MenuBar()->sizeHint().height();
        Menu->MenuBar()->setGeometry(0, 0, window->width(), menuHeight);
    }
    // For example, a 400x300 window with a 22-pixel bar gives the client 400x278 at y 22; std::max
    // keeps the height at 0 when the window is shorter than the bar.
    client_->setGeometry(0, menuHeight, window->width(), std::max(window->height() - menuHeight, 0));
    // Width and Height hold the whole window, menu bar included.
    Width = window->width();
    Height = window->height();
    Realign();
}

void TForm::SetClientSize(int width, int height) {
    QWidget* window = Widget();
    if (!window) return;
    // The bar height is added so that the client area gets the requested size: 400x278 with a
    // 22-pixel bar makes a 400x300 window.
    int menuHeight = Menu && Menu->MenuBar() ? Menu->MenuBar()->sizeHint().height() : 0;
    window->resize(width, height + menuHeight);
    LayOutWindow();
}

int TForm::GetClientWidth() const { return client_ ? client_->width() : 0; }
int TForm::GetClientHeight() const { return client_ ? client_->height() : 0; }

void TForm::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    if (QWidget* window = Widget()) window->setGeometry(left, top, width, height);
    LayOutWindow();
}

void TForm::SetMenu(TMainMenu* menu) {
    Menu = menu;
    if (QWidget* window = Widget(); window && menu && menu->MenuBar()) {
        // The size is read before the bar is reparented, so it is the size without this bar.
        int clientWidth = GetClientWidth(), clientHeight = GetClientHeight();
        menu->MenuBar()->setParent(window);
        menu->MenuBar()->show();
        // The client area keeps its size; the window grows by the menu bar.
        window->resize(clientWidth, clientHeight + menu->MenuBar()->sizeHint().height());
    }
    LayOutWindow();
}

void TForm::ApplyText() {
    if (QWidget* window = Widget()) window->setWindowTitle(QString::fromUtf8(Text.c_str()));
}

void TForm::Show() {
    QWidget* window = Widget();
    if (!window) return;
    Visible = true;
    // Only the first Show centres the window; later ones leave it where it was.
    if (!ShownOnce) {
        ShownOnce = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
        }
    }
    window->show();
}

void TForm::SetVisible(bool value) {
    if (value)
        Show();
    else if (QWidget* window = Widget()) {
        Visible = false;
        // hide sends no close event, so hiding the main form does not end the program.
        window->hide();
    }
}

void TForm::Close() {
    // Without a window, WindowClosed runs directly, so closing a main form still ends the loop.
    if (QWidget* window = Widget())
        window->close();
    else
        WindowClosed();
}

void TForm::WindowClosed() {
    Visible = false;
    // Closing the main form ends the program, as in the message loop's owner.
    if (Application && Application->GetMainForm() == this) QCoreApplication::exit(0);
}

void TForm::AfterConstruction() {
    // This guard makes OnCreate run once, whether CreateForm or the form's own code calls it.
    if (Created) return;
    Created = true;
    RunHandler(OnCreate, this);
}

// ---- TApplication

TApplication::TApplication() : TComponent(nullptr) {
    SetExceptionDisplay([](const Exception& e) {
        if (Application)
            Application->ShowException(e);
        else
            ShowMessageBox(e.Message, "Tovel");
    });
    // Dialogs get the main form's window as their parent, or none before there is one; the second
    // function lets the dialog code call Initialize.
    platform::SetDialogHost({[]() -> QWidget* {
                       return Application && Application->GetMainForm() ? Application->GetMainForm()->Widget()
                                                                         : nullptr;
                   },
                   [] {
                       if (Application) Application->Initialize();
                   }});
}

void TApplication::Initialize() {
    // Only the first call creates a QApplication; later calls only set the font again.
    if (!QCoreApplication::instance()) {
        // Qt keeps references to argc and argv for the application's lifetime.
        static int argc = 1;
        static char name[] = "tovel";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives until the process ends
    }
    QFont font;
    // Tahoma at 8 points when it is installed, otherwise DejaVu Sans at 11 pixels.
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        font = QFont(QStringLiteral("Tahoma"));
        font.setPointSize(8);
    } else {
        font = QFont(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
    }
    QApplication::setFont(font);
}

void TApplication::Run() {
    // The loop is skipped after Terminate, without a main form, or without a Qt application, but
    // the forms are destroyed either way.
    if (!Terminated && MainForm && QCoreApplication::instance()) {
        MainForm->Show();
        QApplication::exec();
    }
    // The loop has ended: the application destroys its forms.
    MainForm = nullptr;
    // MainForm is cleared first, so nothing reaches the main form while it is being destroyed.
    DestroyComponents();
}

void TApplication::Terminate() {
    // Terminated stays set, so a later Run skips the loop.
    Terminated = true;
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void TApplication::ShowException(const Exception& e) {
    // Title is the caption when there is no main form or its caption is empty.
    std::string caption = MainForm && !MainForm->GetText().empty() ? MainForm->GetText() : Title;
    ShowMessageBox(e.Message, caption);
}
