#pragma once
// A run shown in the main window: the status texts in the log box, the two
// bars, the tree's node pictures, the control picture. The run goes on a
// thread of its own (run_apart) while the window's thread waits for its
// events, so the stop button, the close box, the control-image box and a
// screen reader's questions are answered at once however long a picture or
// a script takes; what the run shows is done on the window's thread, the
// run waiting for it. The lines a run logs (a picture that cannot be read, a
// file not replaced) stay in the log box below each status text, to the end
// of the run and after it; in a batch run they go to stderr as well.
#include <QString>
#include <functional>
#include <optional>

#include "generation/run_port.h"

namespace galvora {
struct Startdialog;
}

namespace galvora::gui {

class MainWindow;

class WindowRunPort : public RunPort {
public:
    WindowRunPort(MainWindow& window, Startdialog& model) : window_(window), model_(model) {}

    void status_text(const std::string& text) override;
    void log_line(const std::string& text) override;
    void keep_message(const std::string& text) override;
    void overall_progress_begin() override;
    void overall_progress_max(int32_t maximum) override;
    void overall_progress_value(int32_t value) override;
    void overall_progress_end() override;
    void overall_progress_part(Laufteil part) override;
    void path_progress_attach() override;
    void path_progress_reset(const std::string& text, int32_t maximum) override;
    void path_progress_value(int32_t value) override;
    void path_progress_visible(bool on) override;
    void tree_node_select(int64_t node) override;
    void tree_node_image(int64_t node, const std::string& image_key) override;
    std::string tree_node_text(int64_t node) override;
    PictureBoxPort* control_picture() override;
    void process_events() override;
    void run_apart(const std::function<void()>& work) override;
    // The log box was emptied: the status and the run's lines are gone.
    void leeren();

private:
    // The logged line in the log box, on the window's thread.
    void show_logged(const std::string& text);
    // What the run's thread shows, done on the window's thread after the
    // selection of a folder the run asked for before.
    void in_window(const std::function<void()>& show);
    // The folder the run's thread selected last, on the window's thread.
    void show_pending_selection();

    MainWindow& window_;
    Startdialog& model_;
    // The status text shown, and the lines the run logged since it began.
    QString status_;
    QString notes_;
    // A folder the run's thread selected, not shown yet; only touched while
    // the run's thread waits for the window's or has ended.
    std::optional<int64_t> pending_selection_;
};

}  // namespace galvora::gui
