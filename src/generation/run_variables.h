#pragma once
// The script variables that hold for a whole run, the run references (index
// page, first and last thumbnail page) and the `_init` hook.
namespace galvora {

struct Lauf;
struct Skriptvariablen;

// galvora_absolute, base_absolute and clone_absolute (end of phase 7).
void laufpfade_setzen(const Lauf& lauf);

// thumb_dim from THUMB_SELECTED_SIDE "1" to "4"; any other text leaves it.
void thumb_dim_setzen(const Skriptvariablen& v);

// Phase 11 and 12: profile, the counts and byte totals, the hook `_init`
// (output discarded), then the index page and the first and last thumbnail
// page. `_init` sees this run's counts but the page references of the run
// before (or their first values in a program's first run).
void laufvariablen_setzen(Lauf& lauf);

// The counts and byte totals of phase 11 alone (count_base_all_path to
// size_byte_all_original), and the run references of phase 12 alone: set
// again once pictures that could not be made have left the run.
void laufzahlen_setzen(const Lauf& lauf);
void laufverweise_setzen(Lauf& lauf);

}  // namespace galvora
