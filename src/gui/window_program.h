#pragma once
// The window program: the start-up with the main window, run from main()
// when there is a display.
#include <memory>
#include <optional>

#include "app/startup.h"
#include "generation/run_port.h"

class QSocketNotifier;
class QTimer;

namespace galvora::gui {

class MainWindow;

class WindowProgram : public Fensterprogramm {
public:
    WindowProgram();
    ~WindowProgram() override;
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    void startdialog_zeigen(CommandArguments* arguments) override;
    bool startdialog_schliessen() override;
    int ereignisse_verarbeiten() override;

    MainWindow* fenster() const { return window_.get(); }

    // From now on, while the program lives, an interrupt (SIGTERM, SIGINT)
    // closes the window as its close box does; a run stops first and ends
    // as interrupted (interrupts.h).
    void unterbrechungen_annehmen();

private:
    std::unique_ptr<MainWindow> window_;
    // The pipe the interrupt handler writes into, and what watches its
    // other end on the window's thread.
    int wake_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> interrupts_;
    // An interrupt that waits for a dialog of the user's to close.
    std::unique_ptr<QTimer> interrupt_waits_;
    void unterbrechung_ausfuehren();
    // The window's run port, installed while the window is open.
    std::optional<RunPortScope> port_installed_;
};

// What the toolkit must know before the application is made: the desktop's
// scale is taken in whole steps (a 120-dpi desktop font draws at 120 dpi, not
// scaled by 1.25), as a scale between two whole numbers drops the edge lines
// of framed boxes (trees, lists, text boxes) where they fall between pixels.
void prepare_toolkit();

// Makes the application with its message and dialog ports and runs the
// start-up with the window program; the exit status. None when the window
// platform cannot reach the display the environment names (a stale DISPLAY,
// a Wayland or X11 platform asked for without its server): nothing has
// started then, and the program goes on as without a display
// (bildschirm_unerreichbar).
std::optional<int> fensterprogramm_ausfuehren(int argc, char** argv);

}  // namespace galvora::gui
