#pragma once
// The directory and picture loop (phase 14 of a run): for each chosen
// directory its output folders, variables and the `_initpath` hook; for each
// picture its clone and thumbnail, its picture page and its cell on the
// current thumbnail page. Between pictures the window system gets its turn so
// that the stop button can cancel the run. The loop's state is the run's
// (Schleifenzustand, run_state.h).
namespace galvora {

struct Lauf;

// Runs the loop over every directory record of the run. Where no script
// runs while a clone is made, the pictures are made first and each
// directory's pages follow; otherwise each picture is made in its turn, once
// the pictures that cannot be made were left out (picture_making.h).
void verzeichnisschleife(Lauf& lauf);

}  // namespace galvora
