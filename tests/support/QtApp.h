#pragma once
// Platform tests that need Qt widgets but not the main window.

// Creates the application object (through TApplication::Initialize) once.
void EnsureQtApplication();
