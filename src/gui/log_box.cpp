/*
 * Keeps the read-only log box scrolled to its end while ende_folgen_ is set. ende_zeigen sets it
 * and scrolls down, anfang_zeigen clears it and goes to the top, and resizeEvent scrolls down
 * again after the text rewraps. The focus events repaint the viewport, so paintEvent's focus frame
 * appears and disappears.
 */
#include "gui/log_box.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>

namespace galvora::gui {

LogBox::LogBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves to the next control instead of being taken as text.
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
}

void LogBox::ende_zeigen() {
    ende_folgen_ = true;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LogBox::anfang_zeigen() {
    ende_folgen_ = false;
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

// A read-only box shows no caret, so while it has the focus a frame in the
// highlight colour says where the keys go.
void LogBox::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(viewport());
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

void LogBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // The frame is drawn only while the box has the focus, so the viewport is repainted on each
    // change.
    viewport()->update();
}

void LogBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void LogBox::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // Runs after the base class has rewrapped, so the maximum is the new one.
    if (ende_folgen_) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace galvora::gui
