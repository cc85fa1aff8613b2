#pragma once
// Main menu and its items, on QMenuBar / QMenu / QAction.
#include <QPointer>
#include <string>
#include <vector>

#include "platform/Classes.h"

class QAction;
class QMenu;
class QMenuBar;
class TMainMenu;
class TMenuItem;

// A window that shows a main menu; the form is one.
class TMenuHost {
public:
    virtual void SetMenu(TMainMenu* menu) = 0;
    virtual TMainMenu* GetMenu() const = 0;

protected:
    ~TMenuHost() = default;
};

class TMainMenu : public TComponent {
public:
    // Becomes the owner's menu when the owner hosts menus.
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;
    // Top-level items, in order.
    std::vector<TMenuItem*> Items;
    QMenuBar* MenuBar() const;

private:
    QPointer<QMenuBar> bar_;
};

class TMenuItem : public TComponent {
public:
    // A top-level item when parentItem is null. Caption "-" makes a separator.
    // "&" marks the access key, as in Qt.
    TMenuItem(TComponent* owner, TMainMenu* menu, TMenuItem* parentItem, const std::string& caption);
    ~TMenuItem() override;

    // A disabled top-level item disables its whole submenu.
    void SetEnabled(bool value);
    bool GetEnabled() const { return Enabled; }
    std::string GetCaption() const { return Caption; }
    bool IsSeparator() const { return Caption == "-"; }
    TMenuItem* GetParentItem() const { return ParentItem; }
    const std::vector<TMenuItem*>& GetItems() const { return Children; }
    // What a user's choice of the item does: nothing when it (or a menu it
    // sits in) is disabled, or when it is a separator or opens a submenu.
    void UserClick();
    // From code: runs OnClick.
    void Click();

    QAction* Action() const;
    QMenu* SubMenu() const;

    TNotifyEvent OnClick;

private:
    friend class TMainMenu;
    QMenu* EnsureSubMenu();
    TMainMenu* Menu;
    TMenuItem* ParentItem;
    std::vector<TMenuItem*> Children;
    std::string Caption;
    bool Enabled = true;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};
