#include <QApplication>
#include <QGuiApplication>

#include "ui/ChannelPanel.h"

WaitCursor::WaitCursor() {
    if (qApp) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (qApp) QGuiApplication::restoreOverrideCursor();
}
