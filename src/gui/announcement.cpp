#include "gui/announcement.h"

namespace galvora::gui {

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcement::say(const QString& text) {
    // A screen reader reads a notification when it appears: hidden first, it
    // appears again for a notice it has read before.
    hide();
    setAccessibleName(text);
    show();
}

void Announcement::withdraw() {
    if (!isHidden()) hide();
}

void Announcement::reword(const QString& text) {
    if (!isHidden() && accessibleName() != text) setAccessibleName(text);
}

}  // namespace galvora::gui
