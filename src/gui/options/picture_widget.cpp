/*
 * Draws the options dialog's picture boxes. paint_content chooses what to draw: a gradient of
 * pixel columns replaces everything else; otherwise the page's own image is drawn first and the
 * picture named by the key is painted over it. The painters in the unnamed namespace draw the
 * built-in symbols with paths, rectangles and lines. The setters return early when nothing
 * changed. set_picture, set_image and set_gradient schedule a repaint through update(), while
 * set_choice only tells a screen reader when a box's chosen state turns. Clicks are reported on
 * release, and a box that takes clicks accepts its mouse events so they do not reach the widget
 * beneath.
 */
#include "gui/options/picture_widget.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "gui/options/qt_bridge.h"
#include "image/picture_buffer.h"
#include "options/sample_pictures.h"
#include "options/template_editor.h"

namespace galvora {

namespace {

// A triangle pointing left (-1), right (1) or up (0) in the box.
void triangle(QPainter& p, QRectF box, int direction) {
    // The path starts at the apex and then visits the two corners of the far side; closeSubpath
    // joins the last corner back to the apex. The fill uses the pen's colour, so callers set the
    // pen, not the brush, to colour the symbol.
    QPainterPath path;
    if (direction == 0) {
        path.moveTo(box.center().x(), box.top());
        path.lineTo(box.right(), box.bottom());
        path.lineTo(box.left(), box.bottom());
    } else if (direction < 0) {
        path.moveTo(box.left(), box.center().y());
        path.lineTo(box.right(), box.top());
        path.lineTo(box.right(), box.bottom());
    } else {
        path.moveTo(box.right(), box.center().y());
        path.lineTo(box.left(), box.top());
        path.lineTo(box.left(), box.bottom());
    }
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

// A navigation link button: a rounded face with its symbol.
void arrow(QPainter& p, const QRect& area, const std::string& kind) {
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset lets the antialiased one-pixel outline fall on whole pixels rather than
    // being split across two.
    const QRectF face = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(90, 90, 110));
    p.setBrush(QColor(238, 240, 246));
    p.drawRoundedRect(face, 3, 3);
    p.setPen(QColor(44, 72, 128));
    // The symbol's square side is 8 less than the face's height, capped at 10: a 14-pixel area
    // gives a 13-pixel face and s = 5, and a 24-pixel area gives 10.
    const double s = std::min(face.height() - 8, 10.0);
    const QPointF c = face.center();
    // The helpers place parts relative to the face's centre c, shifted horizontally by dx. A bar
    // is 2 pixels wide and s high, and the base line lies 1 pixel below the symbols and spans 2s.
    auto tri = [&](double dx, int direction) { triangle(p, QRectF(c.x() + dx - s / 2, c.y() - s / 2, s, s), direction); };
    auto bar = [&](double dx) { p.fillRect(QRectF(c.x() + dx - 1, c.y() - s / 2, 2, s), p.pen().color()); };
    auto base = [&]() { p.fillRect(QRectF(c.x() - s, c.y() + s / 2 + 1, 2 * s, 1.5), p.pen().color()); };
    // Combined kinds offset their parts by fractions of s so the parts sit side by side around the
    // centre; prev_prev, for example, puts two left triangles at -s/2 and +s/2. An unknown kind
    // draws the face alone.
    if (kind == "prev") tri(0, -1);
    else if (kind == "next") tri(0, 1);
    else if (kind == "up") tri(0, 0);
    else if (kind == "first") { bar(-s / 2 - 1); tri(2, -1); }
    else if (kind == "last") { tri(-2, 1); bar(s / 2 + 1); }
    else if (kind == "prev_prev") { tri(-s / 2, -1); tri(s / 2, -1); }
    else if (kind == "next_next") { tri(-s / 2, 1); tri(s / 2, 1); }
    else if (kind == "path_first") { bar(-s); tri(-s / 4, -1); tri(s * 3 / 4, -1); }
    else if (kind == "path_last") { tri(-s * 3 / 4, 1); tri(s / 4, 1); bar(s); }
    else if (kind == "page_first") { bar(-s / 2 - 1); tri(2, -1); base(); }
    else if (kind == "page_last") { tri(-2, 1); bar(s / 2 + 1); base(); }
}

// The title bar's minimise, maximise and close buttons.
void control_box(QPainter& p, const QRect& area) {
    // Each button is a square 6 pixels smaller than the area's height, at most 12, and centred
    // vertically. The three squares sit at the right edge 1 pixel apart, so at size 12 the close
    // button starts 14 pixels left of area.right().
    const int size = std::min(area.height() - 6, 12);
    const int top = area.center().y() - size / 2;
    p.setPen(QColor(250, 250, 250));
    for (int i = 0; i < 3; ++i) {
        const QRect b(area.right() - (3 - i) * (size + 1) - 1, top, size, size);
        p.drawRect(b.adjusted(0, 0, -1, -1));
        // Inside each square, minimise gets a low line, maximise a smaller square and close a
        // cross.
        if (i == 0) p.drawLine(b.left() + 3, b.bottom() - 3, b.right() - 3, b.bottom() - 3);
        if (i == 1) p.drawRect(b.adjusted(3, 3, -4, -4));
        if (i == 2) {
            p.drawLine(b.left() + 3, b.top() + 3, b.right() - 4, b.bottom() - 4);
            p.drawLine(b.right() - 4, b.top() + 3, b.left() + 3, b.bottom() - 4);
        }
    }
}

// The index page's group marker: a bracket beside the grouped entries.
void group_marker(QPainter& p, const QRect& area) {
    // The dashed bracket opens to the right: its top edge is drawn from the right, then the left
    // side downward, then the bottom edge back to the right.
    QPen pen(QColor(176, 96, 32), 2, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(area.right() - 1, area.top() + 1, area.left() + 2, area.top() + 1);
    p.drawLine(area.left() + 2, area.top() + 1, area.left() + 2, area.bottom() - 1);
    p.drawLine(area.left() + 2, area.bottom() - 1, area.right() - 1, area.bottom() - 1);
}

}  // namespace

const QImage& sample_image() {
    // As a function-local static, the conversion runs on the first call only and the returned
    // reference stays valid for the rest of the program.
    static const QImage image = to_image(beispielbild());
    return image;
}

const QImage& background_tile() {
    static const QImage image = to_image(hintergrund_kachel());
    return image;
}

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {}

void PictureWidget::set_picture(const std::string& key, bool tiled) {
    if (key == picture_ && tiled == tiled_) return;
    picture_ = key;
    tiled_ = tiled;
    update();
}

void PictureWidget::set_image(std::shared_ptr<const PictureBuffer> image) {
    // Pointers are compared, not pixels: a new buffer with the same content is still converted and
    // repainted, and null clears the shown image.
    if (image == image_) return;
    image_ = std::move(image);
    // The image is converted once here, so each paint only draws the cached QImage.
    shown_image_ = image_ ? to_image(*image_) : QImage();
    update();
}

void PictureWidget::set_choice(Choice choice, bool chosen) {
    if (choice == choice_ && chosen == chosen_) return;
    // Only a change of chosen counts as a turn; changing the kind of choice alone does not. Only
    // option and check boxes announce a turn, and no repaint is requested here.
    const bool turned = chosen != chosen_;
    choice_ = choice;
    chosen_ = chosen;
    if (turned && (choice_ == Choice::one_of_group || choice_ == Choice::on_off) && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void PictureWidget::set_gradient(std::function<const std::vector<uint32_t>&()> columns) {
    // The callback is kept and called on every paint, so the columns are read fresh each time. The
    // returned reference must stay valid for the length of the paint.
    gradient_ = std::move(columns);
    update();
}

void paint_focus_frame(QWidget& widget) {
    // The 2-pixel pen on a rectangle inset by 1 keeps the frame inside the widget's edges.
    if (!widget.hasFocus()) return;
    QPainter p(&widget);
    QPen pen(widget.palette().color(QPalette::Highlight));
    pen.setWidth(2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(widget.rect().adjusted(1, 1, -1, -1));
}

void PictureWidget::paintEvent(QPaintEvent*) {
    {
        QPainter p(this);
        paint_content(p);
    }
    paint_focus_frame(*this);
}

void PictureWidget::paint_content(QPainter& p) {
    if (gradient_) {
        const std::vector<uint32_t>& columns = gradient_();
        // Each column gets one vertical line from x = 0. Entries beyond the widget's width fall
        // outside it, and a widget wider than the list gets no lines on its right part.
        for (size_t x = 0; x < columns.size(); ++x) {
            QColor colour;
            qt_colour(columns[x], palette(), colour);
            p.setPen(colour);
            p.drawLine(static_cast<int>(x), 0, static_cast<int>(x), height());
        }
        return;
    }
    // The page's own image is drawn unscaled at the top-left.
    if (!shown_image_.isNull()) p.drawImage(0, 0, shown_image_);
    if (picture_.empty()) return;
    // The Hintergrund key always tiles, and any other key tiles when tiled is set. Only
    // BeispielImage tiles the sample picture; every other key tiles the background tile, so tiled
    // CBox repeats the background.
    if (picture_ == "Hintergrund" || tiled_) {
        const QImage& tile = picture_ == "BeispielImage" ? sample_image() : background_tile();
        for (const auto& [x, y] : HintergrundKacheln(width(), height(), tile.width(), tile.height()))
            p.drawImage(x, y, tile);
    } else if (picture_ == "BeispielImage") {
        const QImage& image = sample_image();
        // The image is scaled to fit the box with its proportions kept, then centred: a 200x100
        // image in a 100x100 box becomes 100x50 at (0, 25). A grey frame is then drawn on the
        // target's inner edge.
        const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(target.adjusted(0, 0, -1, -1));
    } else if (picture_ == "CBox") {
        control_box(p, rect());
    } else if (picture_ == "shape:group") {
        group_marker(p, rect());
    } else if (picture_.rfind("arrow:", 0) == 0) {
        // Everything after the arrow: prefix is the symbol kind, so arrow:next draws next. A key
        // matching none of these draws nothing.
        arrow(p, rect(), picture_.substr(6));
    }
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from propagating to the box beneath; a box that does not take
    // clicks leaves the press to the base handler.
    if (takes_clicks_) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    // clicked is emitted on a left-button release inside the box, whether or not the box takes
    // clicks. A press dragged off the box before its release emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    if (takes_clicks_) {
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace galvora
