#pragma once
// The close a window manager asks of the main window while a box of the
// program stands over it.

class QWidget;

namespace galvora::gui {

// Qt drops a window manager's close (its close button, its key) of a window
// that a modal box blocks: a close asked of the main window while a run's
// question stands open would do nothing. On an X server the request is
// heard before Qt drops it and reaches the main window as a close of its
// own, which stops the run, answers the question as the stop and closes the
// window once the run has stopped. Installed once for the main window.
void hear_window_manager_close(QWidget& main_window);

}  // namespace galvora::gui
