#pragma once
// Controls of the window library stand-in, on Qt widgets. Every property the
// window's code sets has its getter; state lives in our own members and the Qt
// widget mirrors it, so that e.g. Enabled reads the control's own flag and
// not the one Qt inherits from a disabled parent.
#include <string>
#include <vector>

#include "platform/Classes.h"

class QWidget;
class TWinControl;

class TControl : public TComponent {
public:
    TControl(TComponent* owner, TWinControl* parent);
    ~TControl() override;

    TWinControl* GetParent() const { return Parent; }

    void SetEnabled(bool value);
    bool GetEnabled() const { return Enabled; }
    void SetVisible(bool value);
    bool GetVisible() const { return Visible; }
    // Caption of a box, button, label or panel.
    void SetText(const std::string& value);
    std::string GetText() const { return Text; }
    void SetCaption(const std::string& value) { SetText(value); }
    std::string GetCaption() const { return Text; }

    void SetBounds(int left, int top, int width, int height);
    int GetLeft() const { return Left; }
    int GetTop() const { return Top; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    void SetTabOrder(int value);
    int GetTabOrder() const { return TabOrder; }

    // The Qt widget that draws this control (never null once constructed).
    QWidget* Widget() const { return widget_; }

    TNotifyEvent OnClick;

    // Runs OnClick inside the application's exception display.
    void Click();

protected:
    // Called by subclasses once they have made their widget.
    void AttachWidget(QWidget* widget);
    virtual void ApplyText() {}
    virtual void ApplyEnabled();

    TWinControl* Parent = nullptr;
    QWidget* widget_ = nullptr;
    bool Enabled = true;
    bool Visible = true;
    std::string Text;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int TabOrder = -1;
};

// A control that holds others.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    // The widget that children are placed in.
    virtual QWidget* ClientWidget() const { return widget_; }
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TPanel : public TWinControl {
public:
    TPanel(TComponent* owner, TWinControl* parent);
    void SetAlign(TAlign align);
    TAlign GetAlign() const { return Align; }
    void SetBevelOuter(bool raised);

private:
    TAlign Align = TAlign::alNone;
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
    // A user's click: toggles, then fires OnClick.
    void UserToggle();

protected:
    void ApplyText() override;

private:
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

protected:
    void ApplyText() override;
    void ApplyEnabled() override;

private:
    std::vector<std::string> Items;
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
    TPageControl* GetPageControl() const { return PageControl; }

protected:
    void ApplyText() override;

private:
    TPageControl* PageControl;
};

class TPageControl : public TWinControl {
public:
    TPageControl(TComponent* owner, TWinControl* parent);
    void SetAlign(TAlign align);
    // From code: no OnChange.
    void SetActivePage(TTabSheet* page);
    TTabSheet* GetActivePage() const { return ActivePage; }
    int GetPageCount() const { return static_cast<int>(Pages.size()); }
    TTabSheet* GetPage(int index) const { return Pages.at(static_cast<std::size_t>(index)); }
    // The user's choice of a tab: OnChange after the page is active, only when it changed.
    void UserSelectPage(TTabSheet* page);

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page);
    std::vector<TTabSheet*> Pages;
    TTabSheet* ActivePage = nullptr;
    TAlign Align = TAlign::alNone;
};
