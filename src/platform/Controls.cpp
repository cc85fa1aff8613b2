/*
 * Wraps Qt widgets in controls whose state lives in their own members and is pushed to the widget
 * by the Apply and Mirror methods. A subclass constructor makes its widget and hands it to
 * AttachWidget, which places it in the parent's client widget. A container keeps its child
 * controls in creation order, stacks the aligned ones in Realign and chains their keyboard order.
 * Check boxes, radio groups and page controls update Qt with signals blocked when code changes
 * them, so that only a user's action in Qt runs OnClick or OnChange, and only while UserCanReach
 * allows it.
 */
#include "platform/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Events.h"

namespace {

// Passes the byte length explicitly, so the conversion does not stop at an embedded zero byte.
QString Qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Realigns a control's children whenever its client widget changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(TWinControl* control, QObject* parent) : QObject(parent), control_(control) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) control_->Realign();
        // Returning false lets the resize event still reach the client widget itself.
        return false;
    }

private:
    TWinControl* control_;
};

}  // namespace

// ---- TControl

TControl::TControl(TComponent* owner, TWinControl* parent) : TComponent(owner), Parent(parent) {
    // Registration happens before any widget exists; AttachWidget later finds the parent's client
    // widget through Parent.
    if (Parent) Parent->AddControl(this);
}

TControl::~TControl() {
    // Owned components go first, while this control's widget still exists as their widgets'
    // parent.
    DestroyComponents();
    if (Parent) Parent->RemoveControl(this);
    // The QPointer reads null once Qt has destroyed the widget along with a parent widget, and
    // deleting null does nothing.
    delete widget_.data();
}

void TControl::AttachWidget(QWidget* widget) {
    widget_ = widget;
    if (!widget) return;
    // Without a parent client widget, the widget stays top level and is neither placed nor shown
    // here.
    if (Parent && Parent->ClientWidget()) {
        widget->setParent(Parent->ClientWidget());
        // Negative widths or heights reach Qt as 0.
        widget->setGeometry(Left, Top, std::max(Width, 0), std::max(Height, 0));
        // setParent hides; a child of a shown parent must be shown again.
        widget->setVisible(Visible);
    }
    // Runs from the subclass constructor, so the subclass's ApplyText override is dispatched; a
    // call from the TControl constructor would reach only the empty base version.
    ApplyText();
    ApplyEnabled();
}

void TControl::ApplyEnabled() {
    if (widget_) widget_->setEnabled(Enabled);
}

void TControl::SetEnabled(bool value) {
    Enabled = value;
    ApplyEnabled();
}

void TControl::SetVisible(bool value) {
    Visible = value;
    // Visible is always stored, but only a parented widget is shown or hidden here, so a top-level
    // form's widget is left as it is.
    if (widget_ && Parent) widget_->setVisible(value);
}

void TControl::SetText(const std::string& value) {
    Text = value;
    ApplyText();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Only this method records the design position; PlaceAligned leaves it alone, so alignment
    // passes never change the order in which controls sharing a side are stacked.
    DesignLeft = left;
    DesignTop = top;
    PlaceAligned(left, top, width, height);
    // The parent's Realign calls PlaceAligned again, so an aligned control keeps only the parts of
    // these bounds that its side does not take from the parent.
    if (Parent && Align != TAlign::alNone) Parent->Realign();
}

void TControl::PlaceAligned(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    if (widget_) widget_->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    // A container that was moved or resized lays out its own aligned children in its new size.
    if (auto* self = dynamic_cast<TWinControl*>(this)) self->Realign();
}

void TControl::SetTabOrder(int value) {
    TabOrder = value;
    // The parent rebuilds the whole focus chain of its children, not just this control's place in
    // it.
    if (Parent) Parent->ApplyTabOrder();
}

void TControl::SetAlign(TAlign align) {
    Align = align;
    if (Parent) Parent->Realign();
}

bool TControl::UserCanReach() const {
    if (!widget_) return false;
    // Walks up the Parent chain. For example, a check box on a tab sheet that is not the active
    // page gives false, even though every control on the way is enabled.
    for (const TControl* c = this; c; c = c->Parent) {
        if (!c->Enabled) return false;
        if (auto* sheet = dynamic_cast<const TTabSheet*>(c)) {
            // A tab sheet's own Visible flag is ignored: it counts as reachable only while it is
            // its page control's active page.
            if (!sheet->GetPageControl() || sheet->GetPageControl()->GetActivePage() != sheet) return false;
        } else if (!c->Visible && c->Parent) {
            // A form counts as reachable while hidden, so that headless runs can act on it.
            return false;
        }
    }
    return true;
}

void TControl::Click() { RunHandler(OnClick, this); }

// ---- TWinControl

TWinControl::~TWinControl() {
    // Children that outlive this container, for example because another component owns them, lose
    // their Parent, so their destructors skip RemoveControl on this object.
    DestroyComponents();
    for (TControl* c : Controls) c->Parent = nullptr;
    Controls.clear();
    // The watcher is parented to the client widget, so the QPointer is null if Qt has already
    // destroyed it.
    delete resizeWatcher_.data();
}

void TWinControl::AddControl(TControl* control) { Controls.push_back(control); }

void TWinControl::RemoveControl(TControl* control) {
    Controls.erase(std::remove(Controls.begin(), Controls.end(), control), Controls.end());
}

namespace {

// The widgets the keyboard visits in a control: the widget itself, or for a
// group of buttons its buttons (Qt skips widgets that take no focus).
QList<QWidget*> FocusStops(QWidget* widget) {
    // A radio group's box takes no tab focus itself, so its radio buttons become the stops
    // instead.
    if (widget->focusPolicy() & Qt::TabFocus) return {widget};
    QList<QWidget*> stops;
    for (QWidget* w : widget->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus) stops.push_back(w);
    return stops;
}

}  // namespace

void TWinControl::ApplyTabOrder() {
    std::vector<TControl*> ordered;
    for (TControl* c : Controls)
        if (c->TabOrder >= 0 && c->widget_) ordered.push_back(c);
    // The stable sort keeps creation order among controls with equal TabOrder.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
    QList<QWidget*> chain;
    for (TControl* c : ordered) chain += FocusStops(c->Widget());
    // Links neighbours pairwise. For stops a, b, c it sets a→b, then b→c.
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TWinControl::Realign() {
    QWidget* client = ClientWidget();
    if (!client) return;
    std::vector<TControl*> aligned;
    for (TControl* c : Controls)
        if (c->Align != TAlign::alNone) aligned.push_back(c);
    if (aligned.empty()) return;
    // The watcher is installed only once some child is aligned, so a container with no aligned
    // children never realigns on resize.
    if (!resizeWatcher_) {
        resizeWatcher_ = new ResizeWatcher(this, client);
        client->installEventFilter(resizeWatcher_);
    }

    // The edge nearest to its side goes first, as a user would have stacked them.
    auto key = [](const TControl* c) {
        // alTop sorts by DesignTop ascending. alBottom sorts by the negated bottom edge, so the
        // control lowest in design comes first and takes the bottom-most slot. For example,
        // bottoms 300 and 280 give keys -300 and -280.
        switch (c->Align) {
            case TAlign::alTop: return c->DesignTop;
            case TAlign::alBottom: return -(c->DesignTop + c->Height);
            case TAlign::alLeft: return c->DesignLeft;
            case TAlign::alRight: return -(c->DesignLeft + c->Width);
            default: return 0;
        }
    };
    std::stable_sort(aligned.begin(), aligned.end(), [&](const TControl* a, const TControl* b) {
        // Groups by the enum's order first; the passes below then pick out one side at a time.
        if (a->Align != b->Align) return a->Align < b->Align;
        return key(a) < key(b);
    });
    static constexpr TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                                       TAlign::alClient};
    // The free rectangle, which each placed control shrinks from its side.
    int left = 0, top = 0, right = client->width(), bottom = client->height();
    for (TAlign pass : order) {
        for (TControl* c : aligned) {
            if (c->Align != pass) continue;
            // Once the free space is used up, later controls get a width or height of 0 rather
            // than a negative size.
            int w = std::max(right - left, 0), h = std::max(bottom - top, 0);
            switch (pass) {
                case TAlign::alTop:
                    // For example, in a 400×300 client, a top panel 30 high goes to (0,0,400,30),
                    // which sets top to 30. A bottom bar 20 high then goes to (0,280,400,20). A
                    // client control fills (0,30,400,250).
                    c->PlaceAligned(left, top, w, c->Height);
                    top += c->Height;
                    break;
                case TAlign::alBottom:
                    c->PlaceAligned(left, bottom - c->Height, w, c->Height);
                    bottom -= c->Height;
                    break;
                case TAlign::alLeft:
                    c->PlaceAligned(left, top, c->Width, h);
                    left += c->Width;
                    break;
                case TAlign::alRight:
                    c->PlaceAligned(right - c->Width, top, c->Width, h);
                    right -= c->Width;
                    break;
                default:
                    // alClient fills what is left; several alClient controls all get the same
                    // rectangle.
                    c->PlaceAligned(left, top, w, h);
                    break;
            }
        }
    }
}

// ---- Simple controls

TPanel::TPanel(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
    auto* frame = new QFrame;
    // The frame starts raised, matching BevelOuter's initial true.
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    AttachWidget(frame);
}

void TPanel::SetBevelOuter(bool raised) {
    BevelOuter = raised;
    if (auto* frame = qobject_cast<QFrame*>(Widget()))
        frame->setFrameStyle(raised ? (QFrame::Panel | QFrame::Raised) : QFrame::NoFrame);
}

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
    // No panels are used; a plain strip can be as low as its bounds say, down to 0.
    AttachWidget(new QFrame);
}

TLabel::TLabel(TComponent* owner, TWinControl* parent) : TControl(owner, parent) {
    auto* label = new QLabel;
    // Plain text, so captions are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    AttachWidget(label);
}

void TLabel::ApplyText() {
    if (auto* label = qobject_cast<QLabel*>(Widget())) label->setText(Qs(Text));
}

TStaticText::TStaticText(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    AttachWidget(label);
}

void TStaticText::ApplyText() {
    if (auto* label = qobject_cast<QLabel*>(Widget())) label->setText(Qs(Text));
}

TButton::TButton(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
    auto* button = new QPushButton;
    // The button is the connection's context, so the connection goes away with the button.
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
    AttachWidget(button);
}

void TButton::ApplyText() {
    if (auto* button = qobject_cast<QPushButton*>(Widget())) button->setText(Qs(Text));
}

// ---- Check box

TCustomCheckBox::TCustomCheckBox(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
    auto* box = new QCheckBox;
    // Qt has already toggled its own state when a user's click arrives here.
    QObject::connect(box, &QCheckBox::clicked, box, [this](bool checked) {
        // Checked takes Qt's state rather than toggling, since Qt has already flipped it.
        Checked = checked;
        Click();
    });
    AttachWidget(box);
}

void TCustomCheckBox::ApplyText() {
    if (auto* box = qobject_cast<QCheckBox*>(Widget())) box->setText(Qs(Text));
}

void TCustomCheckBox::MirrorChecked() {
    if (auto* box = qobject_cast<QCheckBox*>(Widget())) {
        // The blocker keeps setChecked from emitting the box's signals while the widget is brought
        // in line with Checked.
        QSignalBlocker block(box);
        box->setChecked(Checked);
    }
}

void TCustomCheckBox::SetChecked(bool value) {
    // An unchanged value neither mirrors nor fires OnClick.
    if (value == Checked) return;
    Checked = value;
    MirrorChecked();
    Click();
}

void TCustomCheckBox::UserToggle() {
    if (!UserCanReach()) return;
    Checked = !Checked;
    MirrorChecked();
    Click();
}

// ---- Radio group

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
    auto* box = new QGroupBox;
    // The layout belongs to the box; SetItems adds the radio buttons to it.
    new QVBoxLayout(box);
    // Parented to the box, so the group is destroyed with it.
    group_ = new QButtonGroup(box);
    group_->setExclusive(true);
    AttachWidget(box);
}

void TCustomRadioGroup::ApplyText() {
    if (auto* box = qobject_cast<QGroupBox*>(Widget())) box->setTitle(Qs(Text));
}

void TCustomRadioGroup::SetItems(const std::vector<std::string>& items) {
    // Buttons Qt has already destroyed read as null here and are skipped by the delete.
    for (auto& button : buttons_) delete button.data();
    buttons_.clear();
    Items = items;
    auto* box = qobject_cast<QGroupBox*>(Widget());
    if (box) {
        for (std::size_t i = 0; i < Items.size(); ++i) {
            auto* button = new QRadioButton(Qs(Items[i]), box);
            box->layout()->addWidget(button);
            if (group_) group_->addButton(button, static_cast<int>(i));
            int index = static_cast<int>(i);
            QObject::connect(button, &QRadioButton::clicked, button, [this, index] {
                UserSelect(index);
                // When UserSelect refuses the choice (the group is unreachable or the item is
                // already selected), this puts Qt's ticks back to ItemIndex.
                MirrorItemIndex();  // Qt may have ticked a button that the group refused
            });
            buttons_.emplace_back(button);
        }
    }
    // The selection survives only while it stays in range. For example, ItemIndex 3 with two new
    // items becomes -1.
    if (ItemIndex >= static_cast<int>(Items.size())) ItemIndex = -1;
    MirrorItemIndex();
}

QRadioButton* TCustomRadioGroup::ItemButton(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(index)].data();
}

void TCustomRadioGroup::MirrorItemIndex() {
    // An exclusive group never lets all its buttons go unticked.
    if (group_) group_->setExclusive(false);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!buttons_[i]) continue;
        QSignalBlocker block(buttons_[i].data());
        buttons_[i]->setChecked(static_cast<int>(i) == ItemIndex);
    }
    if (group_) group_->setExclusive(true);
}

void TCustomRadioGroup::SetItemIndex(int index) {
    // Any out-of-range value, not just -1, clears the selection.
    ItemIndex = (index >= 0 && index < static_cast<int>(Items.size())) ? index : -1;
    MirrorItemIndex();
}

void TCustomRadioGroup::UserSelect(int index) {
    if (!UserCanReach() || index < 0 || index >= static_cast<int>(Items.size()) || index == ItemIndex) return;
    ItemIndex = index;
    MirrorItemIndex();
    Click();
}

// ---- Page control

TTabSheet::TTabSheet(TComponent* owner, TPageControl* pageControl)
    : TWinControl(owner, pageControl), PageControl(pageControl) {
    // The page control places the sheet's widget, not the parent's client area.
    widget_ = new QWidget;
    // AttachWidget is not used; the sheet's widget goes into the tab widget as a tab through
    // AddPage.
    if (PageControl) PageControl->AddPage(this);
    // Applied directly because AttachWidget, which would normally do this, is not called.
    ApplyEnabled();
}

TTabSheet::~TTabSheet() {
    DestroyComponents();
    // The page is removed after the sheet's own components are gone.
    if (PageControl) PageControl->RemovePage(this);
}

int TTabSheet::GetPageIndex() const {
    if (!PageControl) return -1;
    auto& pages = PageControl->Pages;
    auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

void TTabSheet::ApplyText() {
    int index = GetPageIndex();
    // The tab index equals the position in Pages, because AddPage and RemovePage change both
    // together.
    if (QTabWidget* tabs = PageControl ? PageControl->TabWidget() : nullptr; tabs && index >= 0)
        tabs->setTabText(index, Qs(Text));
}

TPageControl::TPageControl(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
    auto* tabs = new QTabWidget;
    // Code changes the page with signals blocked, so this is always the user.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int index) { PageChosen(index); });
    AttachWidget(tabs);
}

TPageControl::~TPageControl() {
    DestroyComponents();
    // Blocked so that tab changes while the widget is being torn down never reach PageChosen.
    if (QTabWidget* tabs = TabWidget()) tabs->blockSignals(true);
    // Surviving sheets lose their page control, so their destructors skip RemovePage on this
    // object.
    for (TTabSheet* page : Pages) page->PageControl = nullptr;
    Pages.clear();
    ActivePage = nullptr;
}

QTabWidget* TPageControl::TabWidget() const { return qobject_cast<QTabWidget*>(Widget()); }

void TPageControl::AddPage(TTabSheet* page) {
    Pages.push_back(page);
    // The first page added becomes active; later pages leave the active page as it is.
    if (!ActivePage) ActivePage = page;
    if (QTabWidget* tabs = TabWidget()) {
        QSignalBlocker block(tabs);
        tabs->addTab(page->Widget(), Qs(page->GetText()));
        // Puts the tab widget back on the active page in case adding the tab changed Qt's current
        // index.
        tabs->setCurrentIndex(GetActivePageIndex());
    }
}

void TPageControl::RemovePage(TTabSheet* page) {
    int index = page->GetPageIndex();
    if (index < 0) return;
    Pages.erase(Pages.begin() + index);
    QTabWidget* tabs = TabWidget();
    if (tabs) {
        QSignalBlocker block(tabs);
        tabs->removeTab(index);
    }
    if (ActivePage == page) {
        // When the active page is removed, whatever tab Qt now shows becomes active; with no pages
        // left it is null.
        int current = tabs ? tabs->currentIndex() : -1;
        ActivePage = (current >= 0 && current < GetPageCount()) ? Pages[static_cast<std::size_t>(current)] : nullptr;
    }
}

int TPageControl::GetActivePageIndex() const { return ActivePage ? ActivePage->GetPageIndex() : -1; }

void TPageControl::SetActivePage(TTabSheet* page) {
    int index = page ? page->GetPageIndex() : -1;
    // GetPageIndex searches the sheet's own control, so a sheet of another page control could
    // still give an index; the second test rejects it.
    if (index < 0 || page->PageControl != this) return;
    ActivePage = page;
    if (QTabWidget* tabs = TabWidget()) {
        QSignalBlocker block(tabs);
        tabs->setCurrentIndex(index);
    }
}

void TPageControl::UserSelectPage(TTabSheet* page) {
    int index = page && page->PageControl == this ? page->GetPageIndex() : -1;
    if (index < 0 || !UserCanReach()) return;
    if (QTabWidget* tabs = TabWidget()) {
        QSignalBlocker block(tabs);
        tabs->setCurrentIndex(index);
    }
    // OnChange fires only if the page really changes, since PageChosen returns early for the
    // active page.
    PageChosen(index);
}

void TPageControl::PageChosen(int index) {
    // Also rejects Qt's -1, which reports that no tab is current.
    if (index < 0 || index >= GetPageCount()) return;
    TTabSheet* page = Pages[static_cast<std::size_t>(index)];
    if (page == ActivePage) return;
    ActivePage = page;
    RunHandler(OnChange, this);
}
