#pragma once
// The start-up steps, kept apart from main() so that a check can run them
// with a window class whose construction fails.
#include "platform/Exception.h"
#include "platform/Forms.h"

template <typename F>
int RunProgram(F** form) {
    try {
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(form);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        // Nothing is known about a foreign exception: show it without a text.
        Application->ShowException(Exception(""));
    }
    return 0;
}
