#pragma once
// What the scripts of a run, or of the start routine's scan with the
// profile's oracle, see and may touch, installed into the program's one
// script engine and its read gate for a scope's life.
#include "generation/output_record.h"
#include "generation/read_area.h"
#include "generation/run_builtin_host.h"

namespace galvora {

class RunPort;
struct LaufAuftrag;
struct Laufzustand;

// The host of the built-ins over the order, the run's state (none before a
// run) and the record of the output (with the originals it noted), and the
// read area of the order with the files that record names, and where the
// scripts' writes that did not take place are told. What was installed
// before comes back at the scope's end.
class Skriptbereich {
public:
    Skriptbereich(const LaufAuftrag& job, const Laufzustand* run, Ausgabeaufzeichnung& record,
                  Skriptschreibfehler failed_writes = {});
    Skriptbereich(const Skriptbereich&) = delete;
    Skriptbereich& operator=(const Skriptbereich&) = delete;

private:
    RunBuiltinHost host_;
    BuiltinHostScope host_scope_;
    LesebereichAktiv read_area_;
};

// The start routine's scan runs the oracle before any run has begun: its
// scripts see the order the start routine is filling, and write only what a
// record of that order's output, begun for the scan, lets them, through its
// door as a run's do (a name without proof goes whole to the trash first).
// A write that did not take place counts into the order
// (skriptfehler_vorab), and so does a file that had to go to the trash and
// stays, its name too long for it (papierkorbfehler_vorab): the run takes
// both over.
class Orakelbereich {
public:
    Orakelbereich(LaufAuftrag& job, RunPort& port);
    ~Orakelbereich();
    Orakelbereich(const Orakelbereich&) = delete;
    Orakelbereich& operator=(const Orakelbereich&) = delete;

private:
    LaufAuftrag& job_;
    Ausgabeaufzeichnung record_;
    AufzeichnungAktiv begun_;
    Skriptbereich areas_;
};

}  // namespace galvora
