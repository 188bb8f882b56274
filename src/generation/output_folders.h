#pragma once
// Phase 8 of a run: emptying old output where the profile asks for it,
// making the thumbnail and HTML folders, copying the decoration set, and
// fixing the navigation flags and the relative link prefixes.
#include <cstddef>

#include "generation/output_record.h"

namespace galvora {

class RunPort;
struct Lauf;
struct LaufAuftrag;

// False when a folder could not be made, a clean-up was refused or the
// decoration copy failed (each after its message): the run then skips to its
// statistics. What can refuse the folders (a name that names none, a link
// on the way, a clean-up of the originals or the home, a decoration set from
// elsewhere) is looked at before anything is made or emptied.
bool ausgabeverzeichnisse_vorbereiten(Lauf& lauf);

// Where the record of what the run of `job` writes (output_record.h) begins:
// over the output root and the folders above, before any of them is made.
Aufzeichnungsbeginn aufzeichnungsbeginn(const LaufAuftrag& job);

// How many files of an earlier gallery made without a record the folders of
// the run of `job` hold: the run takes them over (replaces them by its own
// files of the same names and kinds) only at the user's word, job.uebernahme.
size_t uebernehmbare_dateien(const LaufAuftrag& job, RunPort& port);

}  // namespace galvora
