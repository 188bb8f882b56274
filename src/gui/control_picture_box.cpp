/*
 * Keeps the box's picture in one image behind a mutex. The picture pipeline's calls (clear,
 * draw_rgb, copy_content) and the idle look from leeren read or write that image under the lock,
 * and paintEvent draws it under the same lock. After each write, repaint_later asks for a repaint,
 * through the event queue when the caller is not the window's thread. The size the pipeline sees
 * comes from atomics that resizeEvent updates. A left click, Space, Return or Enter raises
 * clicked, and set_on tells a screen reader only when the ticked state changes.
 */
#include "gui/control_picture_box.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <algorithm>

#include "gui/colours.h"
#include "image/picture_buffer.h"

namespace galvora::gui {

ControlPictureBox::ControlPictureBox(QWidget* parent) : QWidget(parent) {
    // StrongFocus lets both Tab and a click give the box the keys, so keyPressEvent gets Space and
    // Return.
    setFocusPolicy(Qt::StrongFocus);
    // The widget tells Qt it paints every pixel itself, because paintEvent fills the whole rect
    // first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// From another thread (the run's, a worker drawing the picture in hand) the
// box is repainted when the window's thread next looks at its events: the
// picture lies behind the lock, and the toolkit's own call of update()
// carries nothing else over (nor is made when the box is gone).
void ControlPictureBox::repaint_later() {
    if (QThread::currentThread() == thread()) {
        update();
    } else {
        QMetaObject::invokeMethod(this, "update", Qt::QueuedConnection);
    }
}

void ControlPictureBox::leeren(uint32_t colour) {
    {
        std::lock_guard lock(mutex_);
        // The image is at least 1x1, so a box not laid out yet (0x0) still gets an image to paint
        // into.
        image_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
        image_.fill(palette().color(QPalette::Window));
        QPainter p(&image_);
        const QColor fill = qt_farbe(colour, palette());
        p.setPen(fill);
        p.setBrush(QBrush(fill, Qt::DiagCrossPattern));
        p.drawRect(QRect(QPoint(5, 5), QPoint(width() - 5, height() - 5)));
    }
    repaint_later();
}

void ControlPictureBox::set_on(bool on) {
    if (on == on_) return;
    on_ = on;
    // Nothing is sent while no screen reader listens, but on_ is still updated.
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    // The event names only which state changed; the reader asks the box for its new value.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ControlPictureBox::clear() {
    {
        std::lock_guard lock(mutex_);
        // Uses the atomic size because this may run on the pipeline's thread.
        image_ = QImage(std::max(width_.load(), 1), std::max(height_.load(), 1), QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    repaint_later();
}

bool ControlPictureBox::draw_rgb(const PictureBuffer& picture, int32_t x, int32_t y, int32_t draw_width,
                                 int32_t draw_height) {
    // An empty picture draws nothing and reports false.
    if (picture.width() <= 0 || picture.height() <= 0) return false;
    // The buffer's rows are width * 3 bytes of red, green, blue.
    const QImage source(picture.data(), picture.width(), picture.height(), picture.width() * 3,
                        QImage::Format_RGB888);
    {
        std::lock_guard lock(mutex_);
        // A draw that comes before any clear starts on a white image the size of the box.
        if (image_.isNull()) {
            image_ = QImage(std::max(width_.load(), 1), std::max(height_.load(), 1), QImage::Format_RGB32);
            image_.fill(Qt::white);
        }
        QPainter p(&image_);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Scales the whole source into the given rectangle, smoothed.
        p.drawImage(QRect(x, y, draw_width, draw_height), source);
    }
    repaint_later();
    return true;
}

void ControlPictureBox::copy_content(PictureBuffer& target) const {
    std::lock_guard lock(mutex_);
    // Copies only the overlap: a 200x100 target and a 150x120 image copy 150x100 pixels, and the
    // rest of the target stays as it was.
    const int w = std::min(target.width(), image_.width());
    const int h = std::min(target.height(), image_.height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb pixel = image_.pixel(x, y);
            uint8_t* out = target.pixel(x, y);
            out[0] = static_cast<uint8_t>(qRed(pixel));
            out[1] = static_cast<uint8_t>(qGreen(pixel));
            out[2] = static_cast<uint8_t>(qBlue(pixel));
        }
    }
}

QImage ControlPictureBox::inhalt() const {
    std::lock_guard lock(mutex_);
    return image_.copy();
}

void ControlPictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    std::lock_guard lock(mutex_);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The image is drawn unscaled at the top left, and any room it leaves shows the window colour.
    if (!image_.isNull()) p.drawImage(0, 0, image_);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ControlPictureBox::resizeEvent(QResizeEvent* event) {
    // Stored for the size getters and for clear, which other threads call.
    width_ = width();
    height_ = height();
    QWidget::resizeEvent(event);
}

void ControlPictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QWidget::mousePressEvent(event);
}

void ControlPictureBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace galvora::gui
