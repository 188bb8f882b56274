#include "gui/window_run_port.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <iostream>
#include <utility>

#include "app/main_window.h"
#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/messages.h"
#include "gui/colours.h"
#include "gui/control_picture_box.h"
#include "gui/log_box.h"
#include "gui/main_window.h"
#include "gui/progress_bar_widget.h"
#include "gui/selection_tree_view.h"
#include "gui/window_thread.h"
#include "platform/terminal_text.h"

namespace galvora::gui {

namespace {

// The stack of the run's thread: that of a program's main thread on most
// systems, for scripts that call themselves deeply.
constexpr uint kRunStackBytes = 8u << 20;

QString lines(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace("\r\n", "\n");
    return s;
}

// The status text with the blank line that parts it from the logged lines
// below it, when there are any.
QString front_part(const QString& status, const QString& notes) {
    return status.isEmpty() || notes.isEmpty() ? status : status + "\n\n";
}

// Whether the box still holds what this port put there (the window empties
// it between runs).
bool holds(const QPlainTextEdit& box, qsizetype characters) {
    return box.document()->characterCount() == characters + 1;
}

}  // namespace

// The box is changed in place, never filled anew: the status text at its top
// is replaced, a logged line is added at its end. Filling it anew would put
// the view back to its top with every picture.
void WindowRunPort::status_text(const std::string& text) {
    if (!is_window_thread()) return in_window([&] { status_text(text); });
    LogBox& box = *window_.logging();
    const QString status = lines(text);
    const QString old_front = front_part(status_, notes_);
    if (!holds(box, old_front.size() + notes_.size())) {
        box.setPlainText(front_part(status, notes_) + notes_);
    } else {
        QTextCursor cursor(box.document());
        cursor.setPosition(0);
        cursor.setPosition(static_cast<int>(old_front.size()), QTextCursor::KeepAnchor);
        cursor.insertText(front_part(status, notes_));
    }
    status_ = status;
    box.ende_zeigen();
    box.repaint();
}

void WindowRunPort::log_line(const std::string& text) {
    galvora::log_line(text);
    // A batch run's window closes at its end: the lines that tell why it
    // ends as it does (a picture not made, a script stopped) go to stderr
    // too, as they do in a run without a display.
    if (batchmodus) {
        terminal_schreiben(std::cerr, text + "\n");
        std::cerr.flush();
    }
    in_window([&] { show_logged(text); });
}

void WindowRunPort::keep_message(const std::string& text) {
    in_window([&] { show_logged(text); });
}

void WindowRunPort::show_logged(const std::string& text) {
    LogBox& box = *window_.logging();
    const qsizetype shown = front_part(status_, notes_).size() + notes_.size();
    const QString added = (notes_.isEmpty() ? QString() : QString("\n")) + lines(text);
    const QString before_notes = notes_;
    notes_ += added;
    if (!holds(box, shown)) {
        box.setPlainText(front_part(status_, notes_) + notes_);
    } else {
        QTextCursor cursor(box.document());
        cursor.movePosition(QTextCursor::End);
        // The first logged line comes with the blank line below the status.
        cursor.insertText(before_notes.isEmpty() && !status_.isEmpty() ? "\n\n" + added : added);
    }
    box.ende_zeigen();
}

void WindowRunPort::leeren() {
    status_.clear();
    notes_.clear();
}

void WindowRunPort::overall_progress_begin() {
    if (!is_window_thread()) return in_window([&] { overall_progress_begin(); });
    leeren();
    Fortschrittanzeige& bar = model_.gesamtfortschritt;
    bar.hgfarbe(kGesamtfortschrittFarbe);
    bar.teil("");
    bar.reset();
    bar.mit_prozentzahl(true);
    window_.gesamtfortschritt()->zeigen(true);
}

void WindowRunPort::overall_progress_part(Laufteil part) {
    if (!is_window_thread()) return in_window([&] { overall_progress_part(part); });
    // The bar counts the pictures to their end, then the pages from the
    // start again: it says which, for the eye and a screen reader, so that
    // a full bar followed by a nearly empty one makes sense.
    Fortschrittanzeige& bar = model_.gesamtfortschritt;
    bar.teil(inq("Fortschrittanzeige", part == Laufteil::bilder ? "InfPictures" : "InfPages"));
    bar.reset();
    bar.mit_prozentzahl(true);
    window_.gesamtfortschritt()->zeigen(true);
}

void WindowRunPort::overall_progress_max(int32_t maximum) {
    if (!is_window_thread()) return in_window([&] { overall_progress_max(maximum); });
    model_.gesamtfortschritt.Max(maximum);
}

void WindowRunPort::overall_progress_value(int32_t value) {
    if (!is_window_thread()) return in_window([&] { overall_progress_value(value); });
    model_.gesamtfortschritt.setze_aktwert(value);
    window_.gesamtfortschritt()->zeigen();
}

void WindowRunPort::overall_progress_end() {
    if (!is_window_thread()) return in_window([&] { overall_progress_end(); });
    Fortschrittanzeige& bar = model_.gesamtfortschritt;
    bar.teil("");
    bar.mit_prozentzahl(false);
    bar.reset();
    window_.gesamtfortschritt()->zeigen(true);
}

void WindowRunPort::path_progress_attach() {
    if (!is_window_thread()) return in_window([&] { path_progress_attach(); });
    Fortschrittanzeige& bar = model_.pfadfortschritt;
    bar.hgfarbe(kPfadfortschrittFarbe);
    // The bar lies on the tree's row, on the row's own colour (set where
    // the bar is placed on a row).
    bar.flache_darstellung(farbwert(window_.baum()->zeilenfarbe()));
    bar.mit_prozentzahl(true);
}

void WindowRunPort::path_progress_reset(const std::string& text, int32_t maximum) {
    if (!is_window_thread()) return in_window([&] { path_progress_reset(text, maximum); });
    window_.pfadfortschritt_anlegen();
    Fortschrittanzeige& bar = model_.pfadfortschritt;
    bar.reset();
    bar.Text(text);
    bar.Max(maximum);
    window_.pfadfortschritt()->zeigen();
}

void WindowRunPort::path_progress_value(int32_t value) {
    if (!is_window_thread()) return in_window([&] { path_progress_value(value); });
    model_.pfadfortschritt.setze_aktwert(value);
    window_.pfadfortschritt()->zeigen();
}

void WindowRunPort::path_progress_visible(bool on) {
    if (!is_window_thread()) return in_window([&] { path_progress_visible(on); });
    model_.pfadfortschritt_sichtbar = on;
    window_.pfadfortschritt()->setVisible(on);
}

// From the run's thread the folder is selected together with what the
// window shows next (the folder bar set for it), so the window never shows
// the one without the other.
void WindowRunPort::tree_node_select(int64_t node) {
    if (!is_window_thread()) {
        pending_selection_ = node;
        return;
    }
    window_.baum()->auswaehlen(node);
}

void WindowRunPort::tree_node_image(int64_t node, const std::string& image_key) {
    if (!is_window_thread()) return on_window_thread([&] { tree_node_image(node, image_key); });
    if (AuswahlKnoten* found = model_.baum.find(node)) found->image = image_key;
    window_.baum()->bild_setzen(node, image_key);
}

std::string WindowRunPort::tree_node_text(int64_t node) {
    if (!is_window_thread()) return on_window_thread([&] { return tree_node_text(node); });
    const AuswahlKnoten* found = model_.baum.find(node);
    return found != nullptr ? found->text : std::string();
}

PictureBoxPort* WindowRunPort::control_picture() {
    if (!is_window_thread()) return on_window_thread([&] { return control_picture(); });
    return model_.kontrollbild ? window_.kontrollbildbox() : nullptr;
}

void WindowRunPort::show_pending_selection() {
    if (pending_selection_) tree_node_select(*std::exchange(pending_selection_, std::nullopt));
}

void WindowRunPort::in_window(const std::function<void()>& show) {
    on_window_thread([&] {
        show_pending_selection();
        show();
    });
}

// On the run's own thread there is nothing to do: the window's thread
// answers its events meanwhile.
void WindowRunPort::process_events() {
    if (!is_window_thread()) return;
    window_.aktualisieren();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The window's thread answers its events until the run's thread is done;
// the thread gets the stack a program's main thread has, for deep scripts.
void WindowRunPort::run_apart(const std::function<void()>& work) {
    if (!is_window_thread()) return work();
    std::exception_ptr failed;
    std::atomic<bool> done{false};
    QThread* thread = QThread::create([&] {
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        done = true;
        // Wakes the window's thread from its wait for events.
        later_on_window_thread([] {});
    });
    thread->setStackSize(kRunStackBytes);
    thread->start();
    // The run's thread works on what this function holds: whatever an
    // event's handler throws meanwhile waits for its end.
    std::exception_ptr event_failed;
    while (!done) {
        try {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        } catch (...) {
            if (!event_failed) event_failed = std::current_exception();
        }
    }
    thread->wait();
    delete thread;
    show_pending_selection();
    // What the run showed last is drawn before the window goes back to idle.
    window_.aktualisieren();
    if (failed) std::rethrow_exception(failed);
    if (event_failed) std::rethrow_exception(event_failed);
}

}  // namespace galvora::gui
