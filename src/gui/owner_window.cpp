/*
 * Picks the window the program's boxes open over: the modal widget, else the active window, else a
 * visible MainWindow. shown_owner_window also processes events until a just-shown owner is
 * exposed.
 */
#include "gui/owner_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include "gui/main_window.h"

namespace galvora::gui {

QWidget* shown_owner_window() {
    QWidget* owner = owner_window();
    QWindow* window = owner != nullptr && owner->isVisible() ? owner->windowHandle() : nullptr;
    // The wait happens only for a visible window that is neither exposed nor framed yet.
    if (window == nullptr || window->isExposed() || !window->frameMargins().isNull()) return owner;
    constexpr int kLongestWaitMs = 3000;
    const QDeadlineTimer deadline(kLongestWaitMs);
    while (!window->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    return owner;
}

QWidget* owner_window() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<MainWindow*>(window) != nullptr && window->isVisible()) return window;
    return nullptr;
}

}  // namespace galvora::gui
