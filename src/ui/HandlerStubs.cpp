// Handlers whose commands are not built yet: each does nothing. A command's
// own file takes its handler out of here.
#include "ui/Form1.h"

void TForm1::Open1Click(TObject*) {}

void TForm1::func(unsigned char*) {}
