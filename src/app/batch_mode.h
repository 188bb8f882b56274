#pragma once
// Batch mode: the switches Profile, Basedir, Level, Controlimage and
// Takeover, and every other switch as an override of the profile setting of
// that key ("$KEY" puts the value in front, "KEY$" behind the setting's text).
#include <memory>
#include <string>

namespace galvora {

class CommandArguments;
struct Startdialog;

// Set when a switch of the batch run is missing, names a profile or a base
// folder that is not there or a level that is none, or an override names no
// setting or gives a setting that holds a number something else: the batch
// run ends as a faulty command line.
extern bool batch_kommandozeile_fehlerhaft;

// The folder of the switch Takeover (empty without it): the user's word that
// the batch run may take over a gallery made without a record there. Only
// the command line gives it; it is no setting, so no profile can.
extern std::string batch_uebernahme;

// The switch Takeover names the output folder of the run, once the base
// directory is set, or the command line counts as faulty: the user's word
// stands for that folder alone, and a word for another one (a folder not
// there, a slip of the pen) is said, not ignored.
void batch_uebernahme_pruefen(const Startdialog& window);

// Switches batch mode on, loads the profile, sets level and control image,
// applies the overrides (only while no message has appeared) and releases
// the command line. Returns the base directory to set.
std::string batch_vorbereiten(Startdialog& window, std::unique_ptr<CommandArguments>& arguments);

}  // namespace galvora
