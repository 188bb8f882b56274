#pragma once
// Mouse clicks and keys that reach a widget the way a real mouse's and
// keyboard's do: through its top-level window, at that window's coordinates
// of the widget's point, or to the window that holds the keyboard focus. The
// window decides which widget is hit; a widget covered by another one is
// not reached.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "gui/test_guard.h"

namespace galvora::testing {

// The window system makes a top-level window active and gives it the keys:
// a window manager does so itself (on an X server the test waits for it);
// on the offscreen platform the test does what the window system would.
inline void made_active_by_window_system(QWidget& window) {
    if (QGuiApplication::platformName() == "xcb") {
        wait_until([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
    } else {
        QWindowSystemInterface::handleWindowActivated(window.windowHandle(), Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
    }
}

// Clicks a widget at one of its points (its centre when none is given)
// through its top-level window.
inline void click_through_window(QWidget* widget, std::optional<QPoint> at = std::nullopt) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QWidget* window = widget->window();
    const QPoint point = widget->mapTo(window, at.value_or(widget->rect().center()));
    EXPECT_EQ(window->childAt(point), widget) << "another widget lies over the point";
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
}

// Types text into the focus widget of a top-level window, key by key.
inline void type_through_window(QWidget* window, const QString& text) {
    for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
    QApplication::processEvents();
}

inline void key_through_window(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
    QApplication::processEvents();
}

// Chooses an entry of a combo box with the mouse: a click opens its list, a
// click on the entry takes it.
inline void choose_by_mouse(QComboBox* combo, const QString& text) {
    ASSERT_NE(combo, nullptr);
    const int row = combo->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    click_through_window(combo);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    const QModelIndex entry = list->model()->index(row, combo->modelColumn(), list->rootIndex());
    list->scrollTo(entry);
    click_through_window(list->viewport(), list->visualRect(entry).center());
}

// Chooses a file or folder in a file dialog as a user who types its path
// into the dialog's name box and takes it: the dialog gives what the box
// holds. (A file selected by the program does not reach the box while the
// box has the keyboard focus, which it takes when its window becomes
// active.) A dialog that would give another path fails the test and is
// cancelled, so that nothing waits for it.
inline void choose_in_file_dialog(QFileDialog* files, const std::filesystem::path& path) {
    ASSERT_NE(files, nullptr);
    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr) {
        ADD_FAILURE() << "the file dialog has no name box";
        files->reject();
        return;
    }
    const QString wanted = QString::fromStdString(path.string());
    name->setText(wanted);
    if (files->selectedFiles() != QStringList{wanted}) {
        ADD_FAILURE() << "the file dialog would give " << files->selectedFiles().join(", ").toStdString()
                      << " for " << path;
        files->reject();
        return;
    }
    QMetaObject::invokeMethod(files, "accept");
    EXPECT_EQ(files->result(), QDialog::Accepted) << "the file dialog did not take " << path;
    if (files->isVisible()) files->reject();
}

// Runs `action` once a new modal window of type T is shown on top (also one
// a step opens from within another modal window); `act` opens it and
// returns when it is closed. False when no such window was shown.
template <class T>
bool when_modal(const std::function<void(T*)>& action, const std::function<void()>& act) {
    bool shown = false;
    QWidget* before = QApplication::activeModalWidget();
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action, before, &shown] {
        QWidget* on_top = QApplication::activeModalWidget();
        auto* window = qobject_cast<T*>(on_top);
        if (window == nullptr || on_top == before || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        shown = true;
        QApplication::setActiveWindow(window);
        action(window);
        // What a failing step left open is closed, so the test goes on.
        if (auto* dialog = qobject_cast<QDialog*>(on_top); dialog != nullptr && dialog->isVisible()) dialog->reject();
    });
    poll->start();
    act();
    if (!shown) {
        poll->stop();
        poll->deleteLater();
    }
    return shown;
}

}  // namespace galvora::testing
