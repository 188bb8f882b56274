#pragma once
// The directory and picture loop (phase 14 of a run): for each chosen
// directory its output folders, variables and the `_initpath` hook; for each
// picture its clone and thumbnail, its picture page and its cell on the
// current thumbnail page. Between pictures the window system gets its turn so
// that the stop button can cancel the run. The loop's state is the run's
// (Schleifenzustand, run_state.h).
namespace galvora {

struct Lauf;

// Runs the loop over every directory record of the run: the pictures are
// made first (picture_making.h), then each directory's pages follow.
void verzeichnisschleife(Lauf& lauf);

}  // namespace galvora
