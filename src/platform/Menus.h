#pragma once
// Main menu and its items, on QMenuBar / QMenu / QAction.
#include <string>
#include <vector>

#include "platform/Classes.h"

class QAction;
class QMenu;
class QMenuBar;
class TForm;
class TMenuItem;

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TForm* owner);
    // Top-level items, in order.
    std::vector<TMenuItem*> Items;
    QMenuBar* MenuBar() const { return bar_; }

private:
    QMenuBar* bar_ = nullptr;
};

class TMenuItem : public TComponent {
public:
    // A top-level item when parentItem is null. Caption "-" makes a separator.
    TMenuItem(TComponent* owner, TMainMenu* menu, TMenuItem* parentItem, const std::string& caption);

    // A disabled top-level item disables its whole submenu.
    void SetEnabled(bool value);
    bool GetEnabled() const { return Enabled; }
    std::string GetCaption() const { return Caption; }
    TMenuItem* GetParentItem() const { return ParentItem; }
    const std::vector<TMenuItem*>& GetItems() const { return Children; }
    // What a user's choice of the item does: nothing when it (or its menu) is disabled.
    void UserClick();
    void Click();

    QAction* Action() const { return action_; }
    QMenu* SubMenu() const { return menu_; }

    TNotifyEvent OnClick;

private:
    TMenuItem* ParentItem;
    std::vector<TMenuItem*> Children;
    std::string Caption;
    bool Enabled = true;
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
};
