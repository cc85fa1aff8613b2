#include "app/ProgramEntry.h"
#include "ui/Form1.h"

// The program takes no arguments; the platform reads Qt's own from the process.
int main() { return RunProgram(&Form1); }
