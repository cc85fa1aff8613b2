// File dialogs and message boxes: scripted answers, and the real Qt dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/Dialogs.h"
#include "seam/Testing.h"
#include "support/QtApp.h"

namespace {

namespace pt = platform::testing;

// Each test starts with a scripted Qt application and empty answer queues; TearDown turns
// scripting back on because the tests that show real dialogs turn it off.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartScriptedQtApplication();
        std::string ignored;
        // Drains answers left over from an earlier test: the loop ends only when neither the open
        // nor the save queue yields one.
        while (pt::NextDialogAnswer(pt::DialogKind::Open, ignored) || pt::NextDialogAnswer(pt::DialogKind::Save, ignored)) {
        }
    }
    void TearDown() override { pt::SetScripted(true); }

    // Runs check on the modal dialog of type W once it is up.
    template <typename W>
    void WhenModal(std::function<void(W*)> check) {
        // A polling timer is used because Execute and MessageBoxW block in the dialog's own modal
        // loop, so code after the call would run too late; the timer fires inside that loop every
        // 10 ms until the dialog of type W is active.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
                // Stopped before check runs, so the check is made on one dialog only.
                timer->stop();
                timer->deleteLater();
                check(w);
                // A dialog left open is rejected, so the blocked call returns and the test fails
                // instead of hanging.
                if (w->isVisible()) {
                    ADD_FAILURE() << "the dialog did not close";
                    w->reject();
                }
            }
        });
        timer->start(10);
    }

    // Parent given to every dialog these tests make.
    TComponent owner{nullptr};
};

TEST_F(DialogsTest, ScriptedAnswersGoToTheirKindOfDialogInOrder) {
    auto* open = new TOpenDialog(&owner);
    auto* save = new TSaveDialog(&owner);
    // The queue now holds save, open, cancel, open; each Execute takes the first answer of its own
    // kind or a cancel, whichever comes first.
    pt::QueueSaveDialogAnswer("/tmp/out.bmp");
    pt::QueueOpenDialogAnswer("/data/a.DAT");
    pt::QueueDialogCancel();
    pt::QueueOpenDialogAnswer("/data/b.DAT");

    EXPECT_TRUE(open->Execute());  // skips the save answer queued before it
    EXPECT_EQ(open->GetFileName(), "/data/a.DAT");
    EXPECT_TRUE(save->Execute());
    EXPECT_EQ(save->GetFileName(), "/tmp/out.bmp");
    EXPECT_FALSE(save->Execute());  // the cancel answers whichever dialog comes next
    // A cancelled dialog keeps the name from its last accepted answer.
    EXPECT_EQ(save->GetFileName(), "/tmp/out.bmp");
    EXPECT_FALSE(save->Execute());  // nothing left for a save dialog
    EXPECT_TRUE(open->Execute());
    EXPECT_EQ(open->GetFileName(), "/data/b.DAT");
    // The queue is empty, so the dialog fails and keeps b.DAT.
    EXPECT_FALSE(open->Execute());
    EXPECT_EQ(open->GetFileName(), "/data/b.DAT");
}

TEST_F(DialogsTest, MessageBoxesAreRecordedInUtf8AndAnsweredOk) {
    EXPECT_EQ(MessageBoxW(nullptr, L"Kalibrierung fehlt: S2.txt – 10 m/s²", L"Tovel", MB_OK), IDOK);
    EXPECT_EQ(ShowMessageBox("SW 01.03.00.", "Tovel"), IDOK);
    // A null text and caption are recorded as empty strings.
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK), IDOK);
    auto messages = pt::TakeMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "Kalibrierung fehlt: S2.txt \xE2\x80\x93 10 m/s\xC2\xB2");
    EXPECT_EQ(messages[0].caption, "Tovel");
    EXPECT_EQ(messages[1].text, "SW 01.03.00.");
    EXPECT_EQ(messages[2].text, "");
    // Taking the messages empties the record.
    EXPECT_TRUE(pt::TakeMessages().empty());
}

TEST(QtNameFiltersTest, ConvertsEachDescriptionPatternPair) {
    struct Case {
        const char* filter;
        const char* qt;
    };
    // Fields alternate description and pattern after each '|'; a ';' inside a pattern becomes a
    // space, pairs are joined by ';;', and an empty filter gives an empty result.
    const Case cases[] = {
        {"*.DAT|*.DAT", "*.DAT (*.DAT)"},
        {"*.bmp|*.bmp", "*.bmp (*.bmp)"},
        {"Text|*.txt;*.csv|All|*.*", "Text (*.txt *.csv);;All (*.*)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.qt) << c.filter;
}

TEST_F(DialogsTest, RealSaveDialogOffersTheFiltersAndReturnsTheTypedName) {
    pt::SetScripted(false);
    auto target = std::filesystem::temp_directory_path() / "tovel-dialog-test" / "graph";
    std::filesystem::create_directories(target.parent_path());
    TSaveDialog dialog(&owner);
    dialog.SetFilter("*.bmp|*.bmp|*.txt|*.txt");
    // The index counts pairs from 1, so 2 selects the txt pair.
    dialog.SetFilterIndex(2);
    WhenModal<QFileDialog>([target](QFileDialog* box) {
        EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(box->nameFilters(), QStringList({"*.bmp (*.bmp)", "*.txt (*.txt)"}));
        EXPECT_EQ(box->selectedNameFilter(), "*.txt (*.txt)");
        // Typed by the user, without an extension.
        box->setDirectory(QString::fromStdString(target.parent_path().string()));
        auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("graph"));
        static_cast<QDialog*>(box)->accept();  // the dialog's own accept checks the name
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.GetFileName(), target.string());  // no extension added
    EXPECT_EQ(dialog.GetFilterIndex(), 2);
    EXPECT_TRUE(pt::TakeMessages().empty());
    // The folder made for this test is removed afterwards.
    std::filesystem::remove_all(target.parent_path());
}

TEST_F(DialogsTest, RealOpenDialogCancelled) {
    pt::SetScripted(false);
    TOpenDialog dialog(&owner);
    dialog.SetFilter("*.DAT|*.DAT");
    dialog.FileName = "/keep/this.DAT";
    WhenModal<QFileDialog>([](QFileDialog* box) {
        EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(box->nameFilters(), QStringList({"*.DAT (*.DAT)"}));
        box->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    // A cancelled real dialog keeps the file name that was set before Execute.
    EXPECT_EQ(dialog.GetFileName(), "/keep/this.DAT");
}

TEST_F(DialogsTest, RealMessageBoxHasOnlyOkAndNoIcon) {
    pt::SetScripted(false);
    WhenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Tovel");
        EXPECT_EQ(box->text(), "SW 01.03.00.");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        // Clicking Ok makes MessageBoxW return IDOK.
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"SW 01.03.00.", L"Tovel", MB_OK), IDOK);
    // With scripting off, a real box leaves no recorded message.
    EXPECT_TRUE(pt::TakeMessages().empty());
}

}  // namespace
