#include "gui/owner_window.h"

#include <QApplication>

#include "gui/main_window.h"

namespace galvora::gui {

QWidget* owner_window() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<MainWindow*>(window) != nullptr && window->isVisible()) return window;
    return nullptr;
}

}  // namespace galvora::gui
