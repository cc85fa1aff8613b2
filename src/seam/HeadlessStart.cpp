// Start-up without a display and without the message loop, for tests,
// benchmarks and other checks that drive the window themselves.
#include <QByteArray>
#include <QtGlobal>

#include "platform/Exception.h"
#include "platform/Forms.h"
#include "seam/Testing.h"
#include "ui/Form1.h"

void platform::testing::StartHeadless() {
    if (Form1) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    // No one could answer a real dialog here.
    SetScripted(true);
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->CreateForm(&Form1);
}
