#pragma once
// How the message loop runs an event handler: an exception that escapes it is
// shown by the exception display and never crosses Qt's event loop.
#include "platform/Classes.h"
#include "platform/Exception.h"

// Runs handler(sender) as the message loop would.
void RunHandler(const TNotifyEvent& handler, TObject* sender);

// The exception display RunHandler uses; the application object installs its
// own. Without one, a message box with the message and the caption "Tovel".
using ExceptionDisplay = void (*)(const Exception& e);
void SetExceptionDisplay(ExceptionDisplay display);
