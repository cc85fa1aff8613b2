// Handlers whose commands are not built yet: each does nothing. A command's
// own file takes its handler out of here.
#include "ui/Form1.h"

void TForm1::PageControl1Change(TObject*) {}

void TForm1::Open1Click(TObject*) {}

void TForm1::CBSpeedClick(TObject*) {}

void TForm1::ChannelBoxClick(int) {}

void TForm1::InvertBoxClick(int) {}

void TForm1::RadioGroup1Click(TObject*) {}

void TForm1::Button1Click(TObject*) {}

void TForm1::SetTitleLeftAxis() {}

void TForm1::ShowSeries(int32_t, int32_t) {}

void TForm1::func(unsigned char*) {}
