// The File menu's output commands and Help > About: the route-free copy, the
// route export, the graph as a bitmap and on paper, and the program's end.
#include <new>
#include <optional>
#include <string>

#include "platform/Dialogs.h"
#include "platform/FileSaving.h"
#include "platform/Forms.h"
#include "recording/RouteFiles.h"
#include "ui/Form1.h"

namespace {

void ShowError(const std::string& text) { ShowMessageBox(text, "Error"); }

// Runs the save dialog with one filter; the chosen name, none on cancel.
std::optional<std::string> AskSaveName(TSaveDialog* dialog, const char* filter) {
    dialog->SetFilter(filter);
    dialog->SetFilterIndex(1);
    if (!dialog->Execute()) return std::nullopt;
    return dialog->GetFileName();
}

// The two route commands: read the recording as it lies on disk now, tell its
// layout from those bytes, ask for a name, then write what make builds.
template <typename Make>
void SaveFromRecordingOnDisk(TForm1& form, const char* filter, Make make) {
    ByteBuffer bytes;
    uint64_t recordSize = 0;
    try {
        bytes = ReadWholeFile(form.DataFileName);
        recordSize = RouteRecordSize(bytes, form.DataFileName);
    } catch (const Exception& e) {
        ShowError(e.Message);
        return;
    }
    const auto name = AskSaveName(form.SaveFileDialog, filter);
    if (!name) return;
    try {
        const auto output = make(std::move(bytes), recordSize);
        WriteFileReplacing(*name, output.data(), output.size());
    } catch (const std::bad_alloc&) {
        ShowError("Out of memory");
    } catch (const Exception& e) {
        ShowError(e.Message);
    }
}

}  // namespace

void TForm1::SavenoGPS1Click(TObject*) {
    SaveFromRecordingOnDisk(*this, "*.DAT|*.DAT", [](ByteBuffer bytes, uint64_t recordSize) {
        return RouteFreeCopy(std::move(bytes), recordSize);
    });
}

void TForm1::SaveGPSdata1Click(TObject*) {
    SaveFromRecordingOnDisk(*this, "*.txt|*.txt", [](ByteBuffer bytes, uint64_t recordSize) {
        return RouteExport(bytes, recordSize);
    });
}

void TForm1::SaveBmp1Click(TObject*) {
    const auto name = AskSaveName(SaveFileDialog, "*.bmp|*.bmp");
    if (!name) return;
    try {
        Chart1->SaveToBitmapFile(*name);
    } catch (const Exception& e) {
        ShowError(e.Message);
    }
}

void TForm1::PrintClick(TObject*) {
    try {
        Chart1->PrintLandscape();
    } catch (const Exception& e) {
        ShowError(e.Message);
    }
}

void TForm1::AboutClick(TObject*) { MessageBoxW(nullptr, L"SW 01.03.00.", L"Tovel", MB_OK); }

void TForm1::Exit2Click(TObject*) { Application->Terminate(); }
