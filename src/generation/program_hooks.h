#pragma once
// What the generation installs for the whole program once, at its start:
// scripts that run outside a run (the start routine's scan with the oracle,
// the previews of the options) see the order the start routine is filling
// through these. A run installs its own for its length (generation_run.h).
namespace galvora {

// Registers skriptvariablen_anlegen with the profile operations, which call
// it after every reset of the script engine, and bildvariablen_setzen with
// the picture object, which sets the picture variables before its hooks;
// installs the program's host of the script built-ins, its read area and its
// report of stopped scripts.
void erzeugung_anmelden();

}  // namespace galvora
