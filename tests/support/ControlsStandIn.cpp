// Minimal TControl for the chart tests until the controls land; delete then.
#include <QWidget>

#include "platform/Controls.h"

// Keeps the parent so that AttachWidget can later place the widget inside the parent's client
// widget.
TControl::TControl(TComponent* owner, TWinControl* parent) : TComponent(owner), Parent(parent) {}

// The control owns the attached widget and deletes it along with itself.
TControl::~TControl() { delete widget_; }

// Bounds stored by SetBounds before a widget exists are applied here, so the widget takes the
// control's current position and size.
void TControl::AttachWidget(QWidget* widget) {
    widget_ = widget;
    if (Parent && Parent->ClientWidget()) widget_->setParent(Parent->ClientWidget());
    widget_->setGeometry(Left, Top, Width, Height);
}

void TControl::ApplyEnabled() {}

// Stores the bounds even without a widget; AttachWidget applies them later.
void TControl::SetBounds(int left, int top, int width, int height) {
    Left = left, Top = top, Width = width, Height = height;
    if (widget_) widget_->setGeometry(left, top, width, height);
}
