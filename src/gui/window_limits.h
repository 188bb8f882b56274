#pragma once
// Size limits of the program's top-level windows: the smallest and the
// largest size the user can drag a window's frame to, in pixels. The main
// window sets its own at load; the options dialog does the same. Both keep
// to the room their screen has for them.
#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>

namespace galvora::gui {

// The room a top-level window has on the screen it opens on, for its inside
// (what Qt sizes): the screen's free area less the frame the window manager
// draws around it.
//
// The frame the window manager draws around a window: the one it has once
// shown. Before the window manager has told it (a window about to be shown
// for the first time), the one around `like`, a window of the same desktop
// that is on the screen now (the dialog's owner), also where that one has no
// frame at all; without such a window, a title bar of twice the font's
// height and a thin border.
inline QMargins window_frame(const QWidget& window, const QWidget* like = nullptr) {
    const auto drawn = [](const QWidget& w) {
        const QRect outer = w.frameGeometry();
        const QRect inner = w.geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    if (window.isVisible() && window.frameGeometry() != window.geometry()) return drawn(window);
    if (like != nullptr && like->isVisible() && like->windowHandle() != nullptr && like->windowHandle()->isExposed())
        return drawn(*like);
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                               2 * window.fontMetrics().height());
    return QMargins(border, title + border, border, border);
}

inline QRect room_on_screen(const QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    return area.marginsRemoved(window_frame(window));
}

// Moves a window whose frame reaches past its screen's free area (one that
// grew after it was placed) back in, as far as it fits.
inline void keep_on_screen(QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr || window.isMaximized() || window.isFullScreen()) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const int x = std::max(area.left(), std::min(frame.x(), area.x() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.y(), area.y() + area.height() - frame.height()));
    if (x != frame.x() || y != frame.y()) window.move(x, y);
}

// Puts a dialog centred over the window that owns it, on the owner's screen
// and, frame and all, within that screen's free area (at its top left where
// the dialog is larger). A dialog is placed so each time it is shown: the
// window system's own choice may lie on another screen or put the title bar
// above the screen's edge.
inline void place_over(QWidget& dialog, const QWidget& owner) {
    QScreen* screen = owner.screen() != nullptr ? owner.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr || dialog.isMaximized() || dialog.isFullScreen()) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = window_frame(dialog, &owner);
    const QSize outer = dialog.size().grownBy(frame);
    const QPoint centre = owner.frameGeometry().center();
    const int x = std::max(area.left(), std::min(centre.x() - outer.width() / 2, area.x() + area.width() - outer.width()));
    const int y = std::max(area.top(), std::min(centre.y() - outer.height() / 2, area.y() + area.height() - outer.height()));
    // The inside is placed, inside the frame's borders. An X server places
    // what it is asked to place: a window the window manager has not framed
    // yet has no frame for Qt to place by (move() would put the inside where
    // the frame belongs, one title bar too high), and once framed, its inside
    // stands where it is put.
    dialog.setGeometry(QRect(QPoint(x + frame.left(), y + frame.top()), dialog.size()));
}

inline void SubclassWindow(QWidget& window, int32_t min_width, int32_t min_height, int32_t max_width,
                           int32_t max_height) {
    window.setMinimumSize(min_width, min_height);
    window.setMaximumSize(std::max(max_width, min_width), std::max(max_height, min_height));
}

}  // namespace galvora::gui
