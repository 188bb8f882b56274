/*
 * Paints a Fortschrittanzeige model and keeps a screen reader informed of its caption and value.
 * zeigen first reports caption and value changes, then repaints only when the model's stand
 * differs from the one recorded by the last paint. paintEvent records that stand, and resizeEvent
 * hands each new size to the model.
 */
#include "gui/progress_bar_widget.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "gui/colours.h"

namespace galvora::gui {

ProgressBarWidget::ProgressBarWidget(Fortschrittanzeige& model, QWidget* parent) : QWidget(parent), model_(model) {
    // The paint fills its whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::NoFocus);
}

void ProgressBarWidget::zeigen(bool now) {
    tell_changes();
    // painted_ starts at all ones, so the first zeigen requests a paint unless the model reports
    // exactly that stand. repaint paints synchronously, while update only schedules a paint.
    if (model_.stand() == painted_) return;
    if (now) {
        repaint();
    } else {
        update();
    }
}

void ProgressBarWidget::tell_changes() {
    const QString caption = QString::fromStdString(model_.beschriftung());
    const bool renamed = caption != told_caption_;
    const bool moved = model_.aktwert() != told_value_;
    // The told values are updated even without an active screen reader, so a reader that starts
    // later hears only later changes.
    told_caption_ = caption;
    told_value_ = model_.aktwert();
    if (!QAccessible::isActive()) return;
    if (renamed) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (moved) {
        QAccessibleValueChangeEvent event(this, told_value_);
        QAccessible::updateAccessibility(&event);
    }
}

void ProgressBarWidget::paintEvent(QPaintEvent*) {
    // The stand is recorded before drawing, so zeigen skips repaints until the model reports a
    // different one.
    painted_ = model_.stand();
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor background =
        model_.flach() ? qt_farbe(model_.hintergrund(), pal) : pal.color(QPalette::Active, QPalette::Base);
    p.fillRect(rect(), background);
    for (const Balkenstueck& piece : model_.stuecke()) {
        const QRectF area(piece.von, 0, piece.bis - piece.von, height());
        p.fillRect(area, qt_farbe(piece.farbe, pal));
    }
    // A negative frame colour means the model sets no frame. A non-flat bar then gets a frame in
    // the palette's mid colour, and a flat bar gets none.
    if (model_.rahmenfarbe() >= 0) {
        p.setPen(qt_farbe(static_cast<uint32_t>(model_.rahmenfarbe()), pal));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, width() - 1, height() - 1);
    } else if (!model_.flach()) {
        p.setPen(pal.color(QPalette::Active, QPalette::Mid));
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    // The directory bar lies on the tree, which a run disables: the bar
    // shows the run all the same, in its active colours.
    p.setPen(pal.color(QPalette::Active, QPalette::Text));
    const QString text = QString::fromStdString(model_.beschriftung());
    // The 12 pixels are the 6-pixel margins on both sides of the text rectangle below.
    const QString shown = fontMetrics().elidedText(text, Qt::ElideRight, width() - 12);
    p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
    // A line cut short by a narrow window is read whole in the tool tip.
    const QString tip = shown != text ? text : QString();
    // The tool tip is set only when it changes, not on every paint.
    if (toolTip() != tip) setToolTip(tip);
}

void ProgressBarWidget::resizeEvent(QResizeEvent* event) {
    // The model receives the pixel size that the pieces' von and bis are drawn in as x positions.
    model_.groesse(static_cast<float>(event->size().width()), static_cast<float>(event->size().height()));
    QWidget::resizeEvent(event);
}

}  // namespace galvora::gui
