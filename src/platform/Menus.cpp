/*
 * Builds a main menu on Qt's menu classes. A TMainMenu holds a QMenuBar, each top-level TMenuItem
 * holds a QMenu added to that bar, and each other item holds a QAction in its parent's submenu,
 * which is made when the first child arrives. Items are listed in their parent's Children or in
 * the menu's Items, and the destructors take an item out of these lists and clear the back
 * pointers to it. Any trigger of an item's action runs Click and so OnClick, whether the user
 * chose it in Qt or UserClick triggered it.
 */
#include "platform/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "platform/Events.h"

// The bar is made without a Qt parent; a hosting form's SetMenu moves it into the window.
TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), bar_(new QMenuBar) {
    if (auto* host = dynamic_cast<TMenuHost*>(owner)) host->SetMenu(this);
}

QMenuBar* TMainMenu::MenuBar() const { return bar_.data(); }

TMainMenu::~TMainMenu() {
    DestroyComponents();
    // Items that outlive the menu must not erase themselves later from a destroyed Items list.
    for (TMenuItem* item : Items) item->Menu = nullptr;
    // The menu detaches from the form, which then lays out its window without the bar, before the
    // bar is deleted.
    if (auto* host = dynamic_cast<TMenuHost*>(GetOwner()); host && host->GetMenu() == this) host->SetMenu(nullptr);
    // If the bar was already destroyed with its window, the QPointer reads null and deleting null
    // does nothing.
    delete bar_.data();
}

TMenuItem::TMenuItem(TComponent* owner, TMainMenu* menu, TMenuItem* parentItem, const std::string& caption)
    : TComponent(owner), Menu(menu), ParentItem(parentItem), Caption(caption) {
    QString text = QString::fromUtf8(caption.c_str());
    if (!ParentItem) {
        QMenuBar* bar = Menu ? Menu->MenuBar() : nullptr;
        menu_ = new QMenu(text, bar);
        action_ = menu_->menuAction();
        if (Menu) Menu->Items.push_back(this);
        if (bar) bar->addMenu(menu_.data());
    } else {
        ParentItem->Children.push_back(this);
        // A top-level parent already has its QMenu; any other parent gets one with its first
        // child.
        QMenu* host = ParentItem->EnsureSubMenu();
        // A separator shows no caption: Qt's styles would draw the "-" beside the line.
        action_ = new QAction(IsSeparator() ? QString() : text, host);
        action_->setSeparator(IsSeparator());
        host->addAction(action_.data());
    }
    // The action is the connection's context object, so the connection ends when the action is
    // destroyed.
    QObject::connect(action_.data(), &QAction::triggered, action_.data(), [this] { Click(); });
}

TMenuItem::~TMenuItem() {
    DestroyComponents();
    for (TMenuItem* child : Children) child->ParentItem = nullptr;
    if (ParentItem) {
        auto& siblings = ParentItem->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    if (Menu) {
        auto& items = Menu->Items;
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
    }
    // A submenu owns its menu action; any other action is ours.
    bool ownsAction = action_ && !(menu_ && action_ == menu_->menuAction());
    if (ownsAction) delete action_.data();
    delete menu_.data();
}

QAction* TMenuItem::Action() const { return action_.data(); }
QMenu* TMenuItem::SubMenu() const { return menu_.data(); }

QMenu* TMenuItem::EnsureSubMenu() {
    if (!menu_) {
        // The submenu's parent is the widget that holds the action, and it starts with the item's
        // enabled state.
        menu_ = new QMenu(QString::fromUtf8(Caption.c_str()), action_ ? qobject_cast<QWidget*>(action_->parent()) : nullptr);
        menu_->setEnabled(Enabled);
        if (action_) action_->setMenu(menu_.data());
    }
    return menu_;
}

void TMenuItem::SetEnabled(bool value) {
    Enabled = value;
    if (action_) action_->setEnabled(value);
    // Disabling the submenu as well disables a top-level menu as a whole.
    if (menu_) menu_->setEnabled(value);
}

void TMenuItem::UserClick() {
    // Any disabled ancestor blocks the click, not only the item itself.
    for (const TMenuItem* item = this; item; item = item->ParentItem)
        if (!item->Enabled) return;
    if (IsSeparator() || !Children.empty() || !action_) return;
    // trigger emits triggered, which runs Click through the connection made in the constructor.
    action_->trigger();
}

void TMenuItem::Click() { RunHandler(OnClick, this); }
