/*
 * Shows Qt's own file dialog (not the native one) and a plain-text message box, and turns
 * "description|pattern" filter strings into Qt name filters. The Execute methods of the open and
 * save dialogs and ShowMessageBox go through AnswerFileDialog and AnswerMessageBox, which in the
 * program call RunFileDialog and RunMessageBox here. Both Run functions first ask the installed
 * host to make a Qt application when none exists. The same host gives the file dialog its parent
 * window, so SetDialogHost should run before any dialog is shown.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace {

// Empty until SetDialogHost is called; with null hooks no application is made and the file dialog
// has no parent.
platform::DialogHost host;

void EnsureApplication() {
    if (!QCoreApplication::instance() && host.ensureApplication) host.ensureApplication();
}

QString Qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Takes the parts in pairs and drops a trailing description that has no pattern: "Data|*.dat;
// *.csv|All|*" gives "Data (*.dat *.csv)" and "All (*)".
QStringList NameFilterList(const std::string& filter) {
    QStringList parts = Qs(filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

}  // namespace

void platform::SetDialogHost(DialogHost installed) { host = installed; }

bool platform::RunFileDialog(TCommonDialog& dialog, DialogKind kind) {
    const bool save = kind == DialogKind::Save;
    EnsureApplication();
    QFileDialog box(host.mainWindow ? host.mainWindow() : nullptr);
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The callers test the name themselves: a name that does not exist is an answer too.
    box.setFileMode(QFileDialog::AnyFile);
    if (save) box.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters = NameFilterList(dialog.Filter);
    if (!filters.isEmpty()) {
        box.setNameFilters(filters);
        // FilterIndex is 1-based; a value out of range keeps Qt's default of the first filter.
        if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
            box.selectNameFilter(filters[dialog.FilterIndex - 1]);
    }
    if (!dialog.FileName.empty()) box.selectFile(Qs(dialog.FileName));
    // On cancel, FileName and FilterIndex stay as they were.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
    dialog.FileName = box.selectedFiles().first().toStdString();
    // Maps the chosen filter back to a 1-based index; when it is not found, as with no filters,
    // FilterIndex is left alone.
    if (qsizetype chosen = filters.indexOf(box.selectedNameFilter()); chosen >= 0)
        dialog.FilterIndex = static_cast<int>(chosen) + 1;
    return true;
}

std::string QtNameFilters(const std::string& filter) {
    return NameFilterList(filter).join(QStringLiteral(";;")).toStdString();
}

void platform::RunMessageBox(const std::string& text, const std::string& caption) {
    EnsureApplication();
    QMessageBox box(QMessageBox::NoIcon, Qs(caption), Qs(text), QMessageBox::Ok);
    // Plain text, so text that looks like markup shows exactly as given.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool TOpenDialog::Execute() { return platform::AnswerFileDialog(*this, platform::DialogKind::Open); }

bool TSaveDialog::Execute() { return platform::AnswerFileDialog(*this, platform::DialogKind::Save); }

int ShowMessageBox(const std::string& text, const std::string& caption) {
    platform::AnswerMessageBox(text, caption);
    return IDOK;
}

// A null text or caption becomes an empty string; the owner and type are ignored.
int MessageBoxW(HWND, const wchar_t* text, const wchar_t* caption, unsigned) {
    QString qtext = text ? QString::fromWCharArray(text) : QString();
    QString qcaption = caption ? QString::fromWCharArray(caption) : QString();
    return ShowMessageBox(qtext.toStdString(), qcaption.toStdString());
}
