#pragma once
// The run start: the checks before a run, the mask table, the module and
// oracle compile, the walk of the ticked directories into directory records
// and the call of the generation run.
#include <cstdint>
#include <string>
#include <vector>

#include "generation/picture_scanner.h"

namespace galvora {

struct Laufergebnis;
struct Laufgrund;
struct Startdialog;

// Starts a run on the main window's selection; while a run is going, only
// asks it to stop; while the tree is built, does nothing. Returns when the
// run has ended.
void aufbereitung_starten(Startdialog& window);
// What a screen reader is told when a run from the window has ended: that
// it is over, that it stopped before its end, or that a fault stopped it
// and why, and where the gallery's first page is when the run wrote one,
// in the words of the language current when it is asked. Empty for a run
// refused before it began its work, whose message has said why.
std::string laufende_ansage(const Laufergebnis& run);
// Why a fault stopped a run, in the current language's words; where the
// run knows none, where the reason stands (the messages of the run).
std::string laufgrund_text(const Laufgrund& grund);
// Makes the window's stop reach the scripts of a run (stop_check.h): while
// a run is going, the window's own thread lets the window handle what is
// pending (the stop button, the close box) at most every few hundredths of
// a second, and a stop asked for there stops a script, and the built-in or
// query it is in. Outside a run, and on other threads, nothing stops.
// Called once, on the window's thread.
void fensterstopp_einrichten();
// The accepted picture-file masks of the working settings: for each enabled
// picture type (codes 3 to 14), each FILTER term and each of the type's
// extensions, the mask term.extension. Terms and extensions are trimmed of
// blanks and empty ones left out, so "JPG, JPEG" means two extensions.
std::vector<ExtensionEntry> DateiendungenErmitteln();
// Recreates the script engine with the run's variables and compiles the
// profile's modules, then the script file's; 3 when all compiled, 1 after the
// failing module was reported.
int32_t ModuleUebersetzen();
// True when the profile sets a picture oracle (IMAGE_ORACLE not blank).
bool orakel_gesetzt();
// Compiles the oracle as the script function "_oracle" and checks that every
// called script function exists; false after the message.
bool orakel_uebersetzen();
// The clone directory from the settings and the base directory: CLONE_PATH,
// below the base directory when it is a relative path, with the base folder's
// name appended when CLONE_APPEND_BASENAME asks for it; empty without clones.
void CloneverzeichnisEinstellen(Startdialog& window);
// The output folder of a run over the window's selection: the clone
// directory when the profile makes clones, else the base directory.
std::string ausgabeordner_des_laufs(const Startdialog& window);
// The same folder, whatever the spelling: "/pics", "/pics/", "/x/../pics" or
// a link to it.
bool same_folder(const std::string& a, const std::string& b);
// Where the folder dialog of the clone directory opens for the path the
// clone page shows: in that folder below the base directory (a relative
// path) or as given, else in the nearest folder above it that exists; in the
// base directory itself for an empty path.
std::string cloneverzeichnis_dialogstart(const Startdialog& window, const std::string& clone_path);

}  // namespace galvora
