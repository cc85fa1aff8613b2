#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "platform/Forms.h"
#include "platform/Testing.h"

namespace {

QString Qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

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

QWidget* MainWindow() {
    return Application && Application->GetMainForm() ? Application->GetMainForm()->Widget() : nullptr;
}

// Runs a real file dialog; true with the chosen name in fileName.
bool RunFileDialog(TCommonDialog& dialog, bool save) {
    if (Application && !QCoreApplication::instance()) Application->Initialize();
    QFileDialog box(MainWindow());
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The callers test the name themselves: a name that does not exist is an answer too.
    box.setFileMode(QFileDialog::AnyFile);
    if (save) box.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters = NameFilterList(dialog.Filter);
    if (!filters.isEmpty()) {
        box.setNameFilters(filters);
        if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
            box.selectNameFilter(filters[dialog.FilterIndex - 1]);
    }
    if (!dialog.FileName.empty()) box.selectFile(Qs(dialog.FileName));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
    dialog.FileName = box.selectedFiles().first().toStdString();
    if (qsizetype chosen = filters.indexOf(box.selectedNameFilter()); chosen >= 0)
        dialog.FilterIndex = static_cast<int>(chosen) + 1;
    return true;
}

bool ExecuteDialog(TCommonDialog& dialog, platform::testing::DialogKind kind) {
    if (platform::testing::Scripted()) {
        std::string path;
        if (!platform::testing::NextDialogAnswer(kind, path)) return false;
        dialog.FileName = path;
        return true;
    }
    return RunFileDialog(dialog, kind == platform::testing::DialogKind::Save);
}

}  // namespace

std::string QtNameFilters(const std::string& filter) {
    return NameFilterList(filter).join(QStringLiteral(";;")).toStdString();
}

bool TOpenDialog::Execute() { return ExecuteDialog(*this, platform::testing::DialogKind::Open); }

bool TSaveDialog::Execute() { return ExecuteDialog(*this, platform::testing::DialogKind::Save); }

int ShowMessageBox(const std::string& text, const std::string& caption) {
    if (platform::testing::Scripted()) {
        platform::testing::RecordMessage(text, caption);
        return IDOK;
    }
    if (Application && !QCoreApplication::instance()) Application->Initialize();
    QMessageBox box(QMessageBox::NoIcon, Qs(caption), Qs(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}

int MessageBoxW(HWND, const wchar_t* text, const wchar_t* caption, unsigned) {
    QString qtext = text ? QString::fromWCharArray(text) : QString();
    QString qcaption = caption ? QString::fromWCharArray(caption) : QString();
    return ShowMessageBox(qtext.toStdString(), qcaption.toStdString());
}
