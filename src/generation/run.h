#pragma once
// A run of the generation as one object: its order (what the start routine
// chose), its state, its areas (what it may write and replace) and its
// services (the port it reports to, the maker of its picture objects, its
// later phases). The run's entry (generation_run.h) makes it once from what
// the start routine set and hands it down: to the output folders, the
// collection, the making of the pictures, the directory loop with its pages,
// the completion and the built-in host. Below the entry nothing reaches the
// run through a global; each function takes the run, or the part it uses.
#include <functional>
#include <memory>
#include <set>

#include "foundation/held_folder.h"
#include "generation/output_record.h"
#include "generation/page_file.h"
#include "generation/picture_results.h"
#include "generation/picture_factory.h"
#include "generation/run_picture.h"
#include "generation/run_state.h"
#include "generation/script_variables.h"

namespace galvora {

class RunPort;
struct Lauf;

// The second half of the run: the directory and picture loop (phase 14) and
// the run completion (phase 15: index and frame pages, browser, statistics,
// end state). The completion is also reached when phase 8 could not prepare
// the output; `pages` is false then (and after an error that broke the run
// off), so that only the statistics and the end state follow.
struct Laufabschnitte {
    std::function<void(Lauf&)> verzeichnisschleife;
    std::function<void(Lauf&, bool pages)> abschluss;
};

// The phases the program installs at its start (seitenerzeugung_anmelden);
// each run takes them over when it begins.
Laufabschnitte& laufabschnitte();

struct Lauf {
    // `bildfabrik` makes the run's picture objects; `abschnitte` are its
    // later phases.
    Lauf(LaufAuftrag& auftrag, RunPort& port, RunPictureFactory bildfabrik, Laufabschnitte abschnitte);
    Lauf(const Lauf&) = delete;
    Lauf& operator=(const Lauf&) = delete;

    // A new picture object with its default settings.
    std::shared_ptr<RunPicture> neues_bild() const;
    // What the run leaves for its caller.
    Laufergebnis ergebnis() const { return laufergebnis_aus(zustand); }

    // The order. The run leaves out of its directories the pictures it could
    // not read or make, and counts their bytes anew at its end.
    LaufAuftrag& auftrag;

    // Services.
    RunPort& port;
    const RunPictureFactory bildfabrik;
    const Laufabschnitte abschnitte;

    // State.
    Laufzustand zustand;
    Schleifenzustand schleife;
    Bildherstellung herstellung;
    // The engine's predefined variables, taken over once the engine exists.
    Skriptvariablen variablen;

    // Areas: what the run's files may be made in and take the place of, and
    // the pages held back until the files they link to are written.
    Ausgabeaufzeichnung aufzeichnung;
    Seitenrueckhalt seiten;
    // The base folder as the run found it at its start, held open: by it
    // the run tells that its name leads elsewhere since (basis_verloren,
    // loop_steps.h; Laufzustand::basis_weg).
    HeldFolder basis;
    // The reasons (system error numbers) for which the user was asked about
    // a picture the file system would not take: the next such pictures are
    // named in the log without another question.
    std::set<int> schreibgruende_gefragt;
};

}  // namespace galvora
