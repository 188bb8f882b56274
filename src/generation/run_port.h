#pragma once
// Where a run reports its progress: the main window in the window program,
// the headless runner in batch mode. Every member does nothing by default, so
// a port implements only what it shows. The cancel flag is program-wide: the
// stop button and the close box set it (on the window's thread, or through
// the port's event processing), the run clears it when it starts and tests it
// after each yield.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace galvora {

class PictureBoxPort;

class RunPort {
public:
    virtual ~RunPort() = default;

    // The status text box: the text replaces the previous one and shows at once.
    virtual void status_text(const std::string& text) { (void)text; }
    // A line for the run's log.
    virtual void log_line(const std::string& text) { (void)text; }
    // A message the run showed, on one line, kept where the run's lines stay
    // in view after its box is gone (the window's log box, below the
    // summary of the failed run); where the message itself stays (the
    // terminal, the log) nothing more.
    virtual void keep_message(const std::string& text) { (void)text; }

    // The overall progress bar: shown at run start, maximum = pictures of the
    // run, value = running picture number, hidden and reset at the end.
    virtual void overall_progress_begin() {}
    virtual void overall_progress_max(int32_t maximum) { (void)maximum; }
    virtual void overall_progress_value(int32_t value) { (void)value; }
    virtual void overall_progress_end() {}
    // Where the pictures are all made before the pages: the part of the run
    // the overall bar counts from now on, from nothing again.
    enum class Laufteil { bilder, seiten };
    virtual void overall_progress_part(Laufteil part) { (void)part; }

    // The per-directory progress bar, placed on the row of the tree's selected node.
    virtual void path_progress_attach() {}
    virtual void path_progress_reset(const std::string& text, int32_t maximum) { (void)text, (void)maximum; }
    virtual void path_progress_value(int32_t value) { (void)value; }
    virtual void path_progress_visible(bool on) { (void)on; }

    // A directory's node in the selection tree: scrolled into view and
    // selected, or given an image by key ("checked_rot", "checked_gelb",
    // "checked_grün", "checked_alle").
    virtual void tree_node_select(int64_t node) { (void)node; }
    virtual void tree_node_image(int64_t node, const std::string& image_key) { (void)node, (void)image_key; }
    virtual std::string tree_node_text(int64_t node) { (void)node; return {}; }

    // The control picture: the box each picture object draws the picture
    // being processed into, asked for each picture anew; none by default.
    virtual PictureBoxPort* control_picture() { return nullptr; }

    // Lets the window system process pending messages (the stop button may set
    // CancelRequested meanwhile).
    virtual void process_events() {}
    // Does the run's work (the pictures and pages) and returns when it is
    // done, throwing what it threw. The window's port does it on a thread of
    // its own while the window answers the user and a screen reader at
    // once; the port's members may then be called from that thread.
    virtual void run_apart(const std::function<void()>& work) { work(); }
    // The run has taken the stop it was asked for (it clears CancelRequested
    // and finishes the pages of what it made): only a stop asked for after
    // this sets CancelRequested again.
    virtual void stop_taken() {}
};

// The program's port: the window's or the batch run's while one is
// installed, else one that shows nothing. A run takes it at its start.
RunPort& run_port();

// Installs a port for the scope's life (the window's while it is open, the
// batch run's) and puts the port before it back at its end.
class RunPortScope {
public:
    explicit RunPortScope(RunPort& port);
    ~RunPortScope();
    RunPortScope(const RunPortScope&) = delete;
    RunPortScope& operator=(const RunPortScope&) = delete;

private:
    RunPort* previous_;
};

// Set by the stop button and the close box while a run is going.
extern std::atomic<bool> CancelRequested;

// Yields to the window system once and tells whether a cancel was asked for.
bool abbruch_pruefen();

}  // namespace galvora
