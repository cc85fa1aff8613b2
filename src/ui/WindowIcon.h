#pragma once
// The program's icon, drawn here so that no image file is needed.
class QIcon;

QIcon MakeWindowIcon();
