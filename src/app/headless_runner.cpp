#include "app/headless_runner.h"

#include <ostream>

#include "app/interrupts.h"
#include "foundation/log.h"
#include "foundation/messages.h"
#include "platform/terminal_text.h"
#include "platform/ui_port.h"

namespace galvora {

HeadlessRunPort::HeadlessRunPort(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {
    headless_ui_port().set_line_closer([this] { end_progress_line(); });
}

HeadlessRunPort::~HeadlessRunPort() {
    headless_ui_port().set_line_closer(nullptr);
    end_progress_line();
}

void HeadlessRunPort::end_progress_line() {
    if (!line_open_) return;
    out_ << '\n';
    out_.flush();
    line_open_ = false;
}

void HeadlessRunPort::show_progress() {
    // Status texts hold CR LF line breaks: plain output keeps them as lines,
    // the terminal's one updating line joins them.
    const bool updating = terminal_ && !progress_ended_;
    std::string line;
    for (char c : status_) {
        if (c == '\r') continue;
        if (c == '\n' && updating) {
            line += " | ";
        } else {
            line += c;
        }
    }
    // Names in the status text may hold control characters of their own:
    // only the line's own return and clearing reach the terminal as such.
    if (updating) {
        if (maximum_ > 0) line += " [" + std::to_string(value_) + "/" + std::to_string(maximum_) + "]";
        out_ << '\r';
        terminal_schreiben(out_, line);
        out_ << "\x1b[K";
        line_open_ = true;
    } else {
        terminal_schreiben(out_, line + "\n");
    }
    out_.flush();
}

void HeadlessRunPort::status_text(const std::string& text) {
    status_ = text;
    show_progress();
}

void HeadlessRunPort::log_line(const std::string& text) {
    end_progress_line();
    // One line, whatever a name in it holds.
    terminal_schreiben(out_, einzeilig_maskiert(text) + "\n");
    out_.flush();
    galvora::log_line(text);
}

void HeadlessRunPort::overall_progress_value(int32_t value) {
    value_ = value;
    // Plain output gets the status lines only; a line per picture would drown them.
    if (terminal_ && !progress_ended_) show_progress();
}

void HeadlessRunPort::overall_progress_end() {
    end_progress_line();
    maximum_ = 0;
    value_ = 0;
    progress_ended_ = true;
}

void HeadlessRunPort::process_events() {
    if (!unterbrechung_offen()) return;
    // The stop button's effect: the run ends at its next test, and a batch
    // run counts as interrupted.
    CancelRequested = true;
    batchmodus = false;
    batch_unterbrochen = true;
}

void HeadlessRunPort::stop_taken() { unterbrechung_genommen(); }

}  // namespace galvora
