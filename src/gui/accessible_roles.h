#pragma once
// What a screen reader is told of the program's own kinds of controls where
// Qt's own telling does not fit them.

class QAbstractButton;
class QAbstractSlider;
class QFrame;
class QLineEdit;
class QMenu;
class QPoint;

namespace galvora::gui {

// An option button whose group the page keeps itself (the toolkit's own
// grouping is off, so that a group may also show none chosen) is an option
// button for a screen reader too, with its chosen state, instead of a check
// box. So is a picture box that is one of a group of choices (a cell of a
// stamp's grid of places), chosen or not; one switched on and off by itself
// (a side of a frame) is a check box, ticked or not; a picture box or a
// label the keys and a click press (a part of a page layout) is a button.
// The main window's progress bars are progress bars with their captions and
// values (a range only while they show a run's progress), its control-image
// box a check box, ticked while the control image is on, and its notice of a
// run's end a notification. Called once before
// the first window shows; a second call does nothing.
// Besides: one object tells a screen reader it has the focus, the one the
// keys act on. A list, tree or table with a current row leaves that to the
// row, and is told of the row when it takes the keys; a widget that hands
// the keys to another (a scroll area's viewport) never says it has them.
void rollen_anmelden();

// Opens a menu of a button's at `at` (global), on its first entry, with the
// keys in it: Return takes the entry, the arrow keys go to the others,
// Escape closes it; the button says it has the focus only once it is
// closed, and is told of then.
void open_with_keys(QMenu& menu, const QPoint& at);

// A button whose click opens a pop-up menu, the menu a child of the button
// (the kinds of a new effect, the recent base folders): a button with a
// menu, which holds the menu in the tree while it is open. Qt tells of a
// menu that pops up as of no window's: a screen reader finds this one below
// its button, its entries inside it. Called when the button is made.
void tell_as_menu_button(QAbstractButton& button);

// A frame along a window's bottom edge that holds its status (the main
// window's status line): a status bar, called as its accessible name.
void tell_as_status_bar(QFrame& line);

// A number box that a spinner beside it turns (Up and Down in the box turn
// the spinner, which is no Tab stop of its own): a screen reader hears the
// box as a spin box with the spinner's value and range, and reads and types
// its text as a text box's. Called before the box is first shown.
void tell_as_spin_box(QLineEdit& box, QAbstractSlider& spinner);
// A spinner that is its number's own Tab stop: a spin box with its value.
void tell_as_spin_box(QAbstractSlider& spinner);

}  // namespace galvora::gui
