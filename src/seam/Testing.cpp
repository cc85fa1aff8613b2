// The scripted answers, the message log and the user's actions.
#include "seam/Testing.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <optional>

#include "platform/Controls.h"
#include "platform/Menus.h"

namespace platform::testing {

namespace {

// Cancel answers either kind of dialog; Open and Save answers only answer their own kind.
enum class AnswerKind { Open, Save, Cancel };

struct Answer {
    AnswerKind kind;
    std::string path;
};

// One shared state for the whole seam, created on first use. Once SetScripted sets forced, it
// decides alone. Queued stays true after the first answer, even when the queue has since emptied.
struct Script {
    std::optional<bool> forced;
    bool queued = false;
    std::deque<Answer> answers;
    std::vector<ShownMessage> messages;
};

Script& State() {
    static Script script;
    return script;
}

// Before an application object exists, the platform name cannot be asked, so the QT_QPA_PLATFORM
// environment variable decides instead.
bool Offscreen() {
    if (QGuiApplication::instance()) return QGuiApplication::platformName() == QLatin1String("offscreen");
    return qgetenv("QT_QPA_PLATFORM") == "offscreen";
}

void Queue(AnswerKind kind, const std::string& path) {
    State().queued = true;
    State().answers.push_back({kind, path});
}

// Where a user clicks a check box or a radio button: its indicator, which
// is inside the clickable area whether or not there is a caption.
QPoint IndicatorCentre(QAbstractButton* button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(button);
    // The caption is set so that the style places the indicator as it would for the button with
    // its text.
    option.text = button->text();
    return button->style()->subElementRect(element, &option, button).center();
}

}  // namespace

bool Scripted() {
    const Script& s = State();
    if (s.forced) return *s.forced;
    return s.queued || Offscreen();
}

void SetScripted(bool on) { State().forced = on; }

void QueueOpenDialogAnswer(const std::string& path) { Queue(AnswerKind::Open, path); }
void QueueSaveDialogAnswer(const std::string& path) { Queue(AnswerKind::Save, path); }
void QueueDialogCancel() { Queue(AnswerKind::Cancel, {}); }

// The queue is scanned from the front for the first answer of the wanted kind or a cancel; answers
// for the other kind are skipped and stay queued in order. Example: with Save "a", Cancel and Open
// "b" queued, an open dialog skips "a", removes the Cancel and returns false. The next open dialog
// then gets "b", and "a" is still waiting for a save dialog.
bool NextDialogAnswer(DialogKind kind, std::string& path) {
    auto& answers = State().answers;
    AnswerKind wanted = kind == DialogKind::Open ? AnswerKind::Open : AnswerKind::Save;
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (it->kind != wanted && it->kind != AnswerKind::Cancel) continue;
        // The answer is copied before it is erased, since erasing invalidates the iterator.
        Answer answer = *it;
        answers.erase(it);
        if (answer.kind == AnswerKind::Cancel) return false;
        path = answer.path;
        return true;
    }
    return false;  // nothing queued: the user cancels
}

void RecordMessage(const std::string& text, const std::string& caption) {
    State().messages.push_back({text, caption});
}

// Swapping with an empty vector hands over the log and leaves it empty.
std::vector<ShownMessage> TakeMessages() {
    std::vector<ShownMessage> taken;
    taken.swap(State().messages);
    return taken;
}

void UserClick(TControl* control) {
    // A null or unreachable control gets no click at all and no error.
    if (!control || !control->UserCanReach()) return;
    QWidget* widget = control->Widget();
    // A check box is clicked on its indicator. Other buttons are clicked where QTest clicks by
    // default. Any other control gets Click() directly, with no mouse event.
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        QTest::mouseClick(box, Qt::LeftButton, {}, IndicatorCentre(box, QStyle::SE_CheckBoxIndicator));
    else if (qobject_cast<QAbstractButton*>(widget))
        QTest::mouseClick(widget, Qt::LeftButton);
    else
        control->Click();
}

void UserSelect(TRadioGroup* group, int item) {
    if (!group || !group->UserCanReach()) return;
    QRadioButton* button = group->ItemButton(item);
    if (!button) return;
    QTest::mouseClick(button, Qt::LeftButton, {}, IndicatorCentre(button, QStyle::SE_RadioButtonIndicator));
}

void UserSelectTab(TPageControl* pages, TTabSheet* sheet) {
    // The sheet must belong to this page control; otherwise nothing happens.
    if (!pages || !sheet || sheet->GetPageControl() != pages || !pages->UserCanReach()) return;
    QTabWidget* tabs = pages->TabWidget();
    if (!tabs) return;
    QTabBar* bar = tabs->tabBar();
    // The tab is found by the sheet's page index in the tab bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(sheet->GetPageIndex()).center());
}

void UserClickMenu(TMenuItem* item) {
    if (item) item->UserClick();
}

}  // namespace platform::testing

// The answers of every program on tovel_core: the script's, or the real
// dialogs when it does not answer.
bool platform::AnswerFileDialog(TCommonDialog& dialog, DialogKind kind) {
    // Under the script no real dialog opens. FileName changes only when a path answer is popped,
    // and a cancel leaves it as it was.
    if (!testing::Scripted()) return RunFileDialog(dialog, kind);
    std::string path;
    if (!testing::NextDialogAnswer(kind, path)) return false;
    dialog.FileName = path;
    return true;
}

void platform::AnswerMessageBox(const std::string& text, const std::string& caption) {
    if (!testing::Scripted()) return RunMessageBox(text, caption);
    testing::RecordMessage(text, caption);
}
