#pragma once
// What the window library gave the main window for free: its own icon and
// the centring on the screen when it is first shown.
class QIcon;
class QWidget;

// The program's icon, drawn here so that no image file is needed.
QIcon MakeWindowIcon();

// Moves the window to the centre of its screen when it is first shown; later
// shows keep wherever the user put it.
void CentreOnFirstShow(QWidget* window);
