#pragma once
// The host through which the script built-ins reach the generation engine:
// the current picture's metadata (inherited), the directories and pictures
// of a run's order, drawing on the current picture, and the files scripts
// may write. A run installs a host of its own for its length (a
// BuiltinHostScope); the start routine's scan, which runs the oracle, does
// the same with its order; outside both the program's host answers.
#include <cstdint>
#include <set>
#include <string>

#include "generation/metadata_builtin_host.h"

namespace galvora {

class Ausgabeaufzeichnung;
struct LaufAuftrag;
struct Laufzustand;

class RunPort;

// Where the writes of scripts that did not take place are told: each file
// once in the run's log through `port`, and each write counted in `count`
// (the run's script errors, which its exit status tells). Neither: untold.
struct Skriptschreibfehler {
    RunPort* port = nullptr;
    int32_t* count = nullptr;
};

class RunBuiltinHost : public MetadataBuiltinHost {
public:
    // `job` is the order whose directories and pictures the scripts see,
    // `run` the run's state (none before a run: references lead from the
    // output root), `record` decides which files scripts may write (and
    // knows the run's originals), and `failed_writes` tells the writes that
    // did not take place.
    RunBuiltinHost(const LaufAuftrag& job, const Laufzustand* run, Ausgabeaufzeichnung& record,
                   Skriptschreibfehler failed_writes = {})
        : job_(job), run_(run), record_(record), failed_writes_(failed_writes) {}

    bool verzeichnis_info(int32_t n, int32_t modus, ZNSVariable& result) override;
    bool bild_info(int32_t d, int32_t p, int32_t code, ZNSVariable& result) override;

    // 1, 2 or 3 quarter turns clockwise.
    void bild_drehen(int32_t vierteldrehungen) override;
    void bild_spiegeln(int32_t richtung) override;
    void linie_zeichnen(int32_t farbe, int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    // The ellipse that fits the box (x1, y1)-(x2, y2).
    void ellipse_zeichnen(int32_t farbe, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t deckkraft,
                          int32_t modus) override;
    void rechteck_fuellen(int32_t farbe, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t deckkraft) override;
    int32_t durchschnittsfarbe() override;
    // Only into the folders the run writes its output into (see the code).
    bool schreiben_erlaubt(const std::string& pfad) override;
    void schreiben_misslungen(const std::string& pfad) override;

private:
    const LaufAuftrag& job_;
    const Laufzustand* run_;
    Ausgabeaufzeichnung& record_;
    Skriptschreibfehler failed_writes_;
    std::set<std::string> told_;  // the files whose failed write the log names
};

// The program's host outside a run and the start routine's scan: the order
// the start routine is filling, no run state, no record begun.
RunBuiltinHost& programm_builtin_host();

}  // namespace galvora
