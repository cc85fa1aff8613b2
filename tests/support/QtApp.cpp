/*
 * Starts the Qt application for widget tests; the scripted variant also scripts dialogs and drops
 * pending messages.
 */
#include "support/QtApp.h"

#include "platform/Forms.h"
#include "seam/Testing.h"

void EnsureQtApplication() { Application->Initialize(); }

void StartScriptedQtApplication() {
    EnsureQtApplication();
    platform::testing::SetScripted(true);
    platform::testing::TakeMessages();
}
