/*
 * Runs event handlers so that no exception leaves them. Each one is caught and passed to the
 * installed display, or to a message box when none is installed.
 */
#include "platform/Events.h"

#include <exception>

#include "platform/Dialogs.h"

namespace {

ExceptionDisplay installedDisplay = nullptr;

void ShowHandlerError(const Exception& e) noexcept {
    try {
        if (installedDisplay)
            installedDisplay(e);
        else
            ShowMessageBox(e.Message, "Tovel");
    } catch (...) {
        // Nothing may cross the event loop, not even a failing display.
    }
}

void ShowHandlerError(const char* message) noexcept {
    try {
        // Building the Exception copies the message and can itself throw, so this overload guards
        // that too.
        ShowHandlerError(Exception(message));
    } catch (...) {
    }
}

}  // namespace

void SetExceptionDisplay(ExceptionDisplay display) { installedDisplay = display; }

void RunHandler(const TNotifyEvent& handler, TObject* sender) {
    if (!handler) return;
    try {
        handler(sender);
    } catch (const Exception& e) {
        ShowHandlerError(e);
    } catch (const std::exception& e) {
        ShowHandlerError(e.what());
    } catch (...) {
        // Anything not derived from std::exception is shown with an empty message.
        ShowHandlerError("");
    }
}
