#pragma once
// Size limits of the program's top-level windows: the smallest and the
// largest size the user can drag a window's frame to, in pixels. The main
// window sets its own at load; the options dialog does the same. Both keep
// to the room their screen has for them.
#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cstdint>

namespace galvora::gui {

// The room a top-level window has on the screen it opens on, for its inside
// (what Qt sizes): the screen's free area less the frame the window manager
// draws around it. The frame is known once the window has been shown; before,
// it counts as a title bar of twice the font's height and a thin border.
inline QRect room_on_screen(const QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    QMargins frame;
    if (window.isVisible() && window.frameGeometry() != window.geometry()) {
        const QRect outer = window.frameGeometry();
        const QRect inner = window.geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    } else {
        const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
        const int title = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                                   2 * window.fontMetrics().height());
        frame = QMargins(border, title + border, border, border);
    }
    return area.marginsRemoved(frame);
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

inline void SubclassWindow(QWidget& window, int32_t min_width, int32_t min_height, int32_t max_width,
                           int32_t max_height) {
    window.setMinimumSize(min_width, min_height);
    window.setMaximumSize(std::max(max_width, min_width), std::max(max_height, min_height));
}

}  // namespace galvora::gui
