#include "gui/qt_ui_port.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <map>

#include "foundation/messages.h"
#include "gui/owner_window.h"
#include "gui/small_dialog_views.h"
#include "gui/window_thread.h"

namespace galvora::gui {

namespace {

QString qt_text(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace("\r\n", "\n");
    return s;
}

QMessageBox::Icon icon_of(int style) {
    switch (style & 0xF0) {
        case MB_ICON_STOP:
            return QMessageBox::Critical;
        case MB_ICON_QUESTION:
            return QMessageBox::Question;
        case MB_ICON_EXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICON_INFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QPushButton* add_button(QMessageBox& box, int answer) {
    switch (answer) {
        case 1:
            return box.addButton(QMessageBox::Ok);
        case 2:
            return box.addButton(QMessageBox::Cancel);
        case 3:
            return box.addButton(QMessageBox::Abort);
        case 4:
            return box.addButton(QMessageBox::Retry);
        case 5:
            return box.addButton(QMessageBox::Ignore);
        case 6:
            return box.addButton(QMessageBox::Yes);
        case 7:
            return box.addButton(QMessageBox::No);
        case 10:
            return box.addButton(QMessageBox::Retry);
        case 11:
            return box.addButton(QObject::tr("Continue"), QMessageBox::AcceptRole);
        default:
            return box.addButton(QMessageBox::Ok);
    }
}

// Keeps Esc and the close box from answering a box that has no answer for them.
class NoEscape : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return true;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }
};

// Makes a message box at least as wide as its title bar needs, within its
// screen. The box sizes itself from its layout each time it is laid out
// (the first time as it is shown), so the room goes into the layout: the
// button row, which spans the box, is given that width. The box so has its
// final size before it reaches the screen, and the window system places it
// once; a box resized after it was shown would have to be placed again.
void widen_to_title(QMessageBox& box) {
    int needed = title_bar_width(box, box.windowTitle());
    if (const QScreen* shown_on = box.screen()) needed = std::min(needed, shown_on->availableGeometry().width());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (buttons == nullptr || box.layout() == nullptr) return;
    const QMargins margins = box.layout()->contentsMargins() + box.contentsMargins();
    buttons->setMinimumWidth(std::max(0, needed - margins.left() - margins.right()));
}

}  // namespace

int title_bar_width(const QWidget& window, const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    // The icon on the left and three buttons on the right, each about as wide
    // as the bar is high, and a margin on either side.
    const int bar = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                             QFontMetrics(font).height() + 8);
    return QFontMetrics(font).horizontalAdvance(title) + 5 * bar;
}

// A box asked for by a run's thread opens on the window's thread, which
// owns the windows; the run waits for the answer.
int QtUiPort::message_box(std::string_view title, std::string_view text, int style) {
    if (!is_window_thread()) return on_window_thread([&] { return message_box(title, text, style); });
    QMessageBox box(shown_owner_window());
    box.setWindowTitle(qt_text(title));
    box.setText(qt_text(text));
    box.setIcon(icon_of(style));
    std::map<QAbstractButton*, int> answers;
    for (int answer : message_box_buttons(style)) answers.emplace(add_button(box, answer), answer);
    const int default_answer = default_button_answer(style);
    const int escape_answer = escape_button_answer(style);
    NoEscape no_escape;
    for (const auto& [button, answer] : answers) {
        if (answer == default_answer) box.setDefaultButton(static_cast<QPushButton*>(button));
        if (answer == escape_answer) box.setEscapeButton(button);
    }
    if (escape_answer == 0) box.installEventFilter(&no_escape);
    widen_to_title(box);
    box.exec();
    const auto it = answers.find(box.clickedButton());
    return it == answers.end() ? (escape_answer != 0 ? escape_answer : default_answer) : it->second;
}

std::optional<std::string> QtUiPort::input_box(std::string_view prompt, std::string_view preset) {
    if (!is_window_thread()) return on_window_thread([&] { return input_box(prompt, preset); });
    return zeige_eingabebox(shown_owner_window(), std::string(prompt), std::string(preset));
}

std::optional<std::string> QtUiPort::titled_input_box(std::string_view title, std::string_view prompt,
                                                      std::string_view preset, std::string_view cancel) {
    if (!is_window_thread())
        return on_window_thread([&] { return titled_input_box(title, prompt, preset, cancel); });
    return zeige_eingabebox(shown_owner_window(), std::string(prompt), std::string(preset), std::string(title),
                            std::string(cancel));
}

}  // namespace galvora::gui
