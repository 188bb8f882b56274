#pragma once
// The window a message box, an input box or a file or colour dialog of the
// program opens over.

class QWidget;

namespace galvora::gui {

// The modal dialog that asked (the options dialog), else the active window.
// While the program comes up the window system may not have made its main
// window active yet: a box of the start (a script of the profile that does
// not compile) opens over the main window all the same, as it does later.
// nullptr only while no main window is shown.
QWidget* owner_window();

// The same window, once the window system shows it. The start may show a
// box while the window manager is still framing and placing the main window
// it has just shown: the box waits until the main window stands where it
// will stay, so that it opens over it as later boxes do. A window that was
// framed before (minimised, say) is not waited for, and the wait ends after
// a few seconds on a desktop that does not show the window.
QWidget* shown_owner_window();

}  // namespace galvora::gui
