/*
 * Sets Qt's override wait cursor for the object's lifetime, only when a QApplication exists.
 */
#include "ui/WaitCursor.h"

#include <QApplication>

WaitCursor::WaitCursor() : active_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active_) QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (active_) QApplication::restoreOverrideCursor();
}
