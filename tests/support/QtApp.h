#pragma once
// Platform tests that need Qt widgets but not the main window.

// Creates the application object (through TApplication::Initialize) once.
void EnsureQtApplication();

// The same, with dialogs and message boxes scripted and no message left over.
void StartScriptedQtApplication();
