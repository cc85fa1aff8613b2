#include "support/QtApp.h"

#include "platform/Forms.h"

void EnsureQtApplication() { Application->Initialize(); }
