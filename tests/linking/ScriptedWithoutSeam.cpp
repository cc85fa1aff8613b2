// A program on tovel_core that shows a message box and an open dialog and
// calls nothing of the seam: linking tovel_core alone must give it the
// scripted answers, which return at once.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "platform/Dialogs.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Only a real dialog runs an event loop here, and so this timer.
    QTimer::singleShot(0, [] {
        QWidget* shown = QApplication::activeModalWidget();
        std::fprintf(stderr, "a real dialog opened (%s): no one can answer it\n",
                     shown ? shown->metaObject()->className() : "no modal widget");
        std::_Exit(1);
    });
    ShowMessageBox("The box of a program that never calls the seam.", "Tovel");
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("*.DAT|*.DAT");
    if (dialog.Execute()) {
        std::fprintf(stderr, "the open dialog gave a name with nothing queued: %s\n", dialog.GetFileName().c_str());
        return 1;
    }
    std::puts("both answered by the script");
    return 0;
}
