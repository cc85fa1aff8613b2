#pragma once
// Controls of the window library stand-in, on Qt widgets. Every property the
// window's code sets has its getter; state lives in our own members and the Qt
// widget mirrors it, so that e.g. Enabled reads the control's own flag and
// not the one Qt inherits from a disabled parent.
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/Classes.h"

class QButtonGroup;
class QObject;
class QRadioButton;
class QTabWidget;
class TWinControl;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TControl : public TComponent {
public:
    TControl(TComponent* owner, TWinControl* parent);
    ~TControl() override;

    TWinControl* GetParent() const { return Parent; }

    void SetEnabled(bool value);
    bool GetEnabled() const { return Enabled; }
    virtual void SetVisible(bool value);
    bool GetVisible() const { return Visible; }
    // Caption of a box, button, label or panel.
    void SetText(const std::string& value);
    std::string GetText() const { return Text; }
    void SetCaption(const std::string& value) { SetText(value); }
    std::string GetCaption() const { return Text; }

    virtual void SetBounds(int left, int top, int width, int height);
    int GetLeft() const { return Left; }
    int GetTop() const { return Top; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    void SetTabOrder(int value);
    int GetTabOrder() const { return TabOrder; }
    // An aligned control takes its place from the parent's client area:
    // top, bottom, left, right in that order, then the client control the rest.
    void SetAlign(TAlign align);
    TAlign GetAlign() const { return Align; }

    // Whether a user could reach the control now: it and every parent are
    // enabled and visible, and a tab sheet on the way is the active page.
    bool UserCanReach() const;

    // The Qt widget that draws this control (never null once constructed,
    // until Qt destroys it with a parent widget).
    QWidget* Widget() const { return widget_.data(); }

    TNotifyEvent OnClick;

    // Runs OnClick inside the application's exception display.
    void Click();

protected:
    // Called by subclasses once they have made their widget; places it in the
    // parent's client widget at the control's bounds.
    void AttachWidget(QWidget* widget);
    virtual void ApplyText() {}
    virtual void ApplyEnabled();
    // Geometry from the parent's alignment pass; does not realign the parent.
    void PlaceAligned(int left, int top, int width, int height);

    TWinControl* Parent = nullptr;
    QPointer<QWidget> widget_;
    bool Enabled = true;
    bool Visible = true;
    std::string Text;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int TabOrder = -1;
    TAlign Align = TAlign::alNone;
    // The position last set from code; aligned controls that share a side are
    // stacked by it, however often alignment has moved them since.
    int DesignLeft = 0, DesignTop = 0;

private:
    friend class TWinControl;
};

// A control that holds others.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;
    // The widget that children are placed in.
    virtual QWidget* ClientWidget() const { return widget_.data(); }
    const std::vector<TControl*>& GetControls() const { return Controls; }
    // Lays out the aligned children in the client widget's current size.
    void Realign();

private:
    friend class TControl;
    void AddControl(TControl* control);
    void RemoveControl(TControl* control);
    void ApplyTabOrder();
    std::vector<TControl*> Controls;
    QPointer<QObject> resizeWatcher_;
};

class TPanel : public TWinControl {
public:
    TPanel(TComponent* owner, TWinControl* parent);
    // The raised outer bevel (true) or none.
    void SetBevelOuter(bool raised);
    bool GetBevelOuter() const { return BevelOuter; }

private:
    bool BevelOuter = true;
};

class TStatusBar : public TWinControl {
public:
    TStatusBar(TComponent* owner, TWinControl* parent);
};

class TLabel : public TControl {
public:
    TLabel(TComponent* owner, TWinControl* parent);

protected:
    void ApplyText() override;
};

class TStaticText : public TWinControl {
public:
    TStaticText(TComponent* owner, TWinControl* parent);

protected:
    void ApplyText() override;
};

class TButton : public TWinControl {
public:
    TButton(TComponent* owner, TWinControl* parent);

protected:
    void ApplyText() override;
};

class TCustomCheckBox : public TWinControl {
public:
    TCustomCheckBox(TComponent* owner, TWinControl* parent);
    // From code: stores the new state, then fires OnClick only if it changed.
    void SetChecked(bool value);
    bool GetChecked() const { return Checked; }
    // A user's click: toggles, then fires OnClick. Nothing when the box cannot
    // be reached (disabled or hidden).
    void UserToggle();

protected:
    void ApplyText() override;

private:
    void MirrorChecked();
    bool Checked = false;
};

class TCheckBox : public TCustomCheckBox {
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TCustomRadioGroup : public TWinControl {
public:
    TCustomRadioGroup(TComponent* owner, TWinControl* parent);
    void SetItems(const std::vector<std::string>& items);
    const std::vector<std::string>& GetItems() const { return Items; }
    // From code: never fires OnClick; -1 clears the selection.
    void SetItemIndex(int index);
    int GetItemIndex() const { return ItemIndex; }
    // The user's choice: fires OnClick after ItemIndex holds it, and only when
    // it differs from the selected item.
    void UserSelect(int index);
    // The radio button of an item, null when there is none.
    QRadioButton* ItemButton(int index) const;

protected:
    void ApplyText() override;

private:
    void MirrorItemIndex();
    std::vector<std::string> Items;
    std::vector<QPointer<QRadioButton>> buttons_;
    QPointer<QButtonGroup> group_;
    int ItemIndex = -1;
};

class TRadioGroup : public TCustomRadioGroup {
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    TTabSheet(TComponent* owner, TPageControl* pageControl);
    ~TTabSheet() override;
    TPageControl* GetPageControl() const { return PageControl; }
    int GetPageIndex() const;
    // A sheet's visibility is its page control's business.
    void SetVisible(bool value) override { Visible = value; }

protected:
    void ApplyText() override;

private:
    friend class TPageControl;
    TPageControl* PageControl;
};

class TPageControl : public TWinControl {
public:
    TPageControl(TComponent* owner, TWinControl* parent);
    ~TPageControl() override;
    // From code: no OnChange.
    void SetActivePage(TTabSheet* page);
    TTabSheet* GetActivePage() const { return ActivePage; }
    int GetActivePageIndex() const;
    int GetPageCount() const { return static_cast<int>(Pages.size()); }
    TTabSheet* GetPage(int index) const { return Pages.at(static_cast<std::size_t>(index)); }
    // The user's choice of a tab: OnChange after the page is active, only when
    // it changed and the control can be reached.
    void UserSelectPage(TTabSheet* page);
    QTabWidget* TabWidget() const;

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void PageChosen(int index);
    std::vector<TTabSheet*> Pages;
    TTabSheet* ActivePage = nullptr;
};
