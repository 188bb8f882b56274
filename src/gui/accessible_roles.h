#pragma once
// What a screen reader is told of the program's own kinds of controls where
// Qt's own telling does not fit them.

namespace galvora::gui {

// An option button whose group the page keeps itself (the toolkit's own
// grouping is off, so that a group may also show none chosen) is an option
// button for a screen reader too, with its chosen state, instead of a check
// box. So is a picture box that is one of a group of choices (a cell of a
// stamp's grid of places), chosen or not; one switched on and off by itself
// (a side of a frame) is a check box, ticked or not. Called once before the
// first window shows; a second call does nothing.
void rollen_anmelden();

}  // namespace galvora::gui
