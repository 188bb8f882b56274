/*
 * Builds the texts for a terminal question and answers one before the program starts. A lone
 * "--help"/"-h" or "--version"/"-v" is written to the given stream and returns an exit status; any
 * other command line returns no value, so the caller goes on with the normal start. The usage text
 * is fixed English with the profile folders found on disk and the program's own paths appended, so
 * it describes the installation it runs in.
 */
#include "app/terminal_help.h"

#include <string_view>

#include "app/startup.h"
#include "foundation/program_info.h"
#include "platform/terminal_text.h"
#include "profile/profiles.h"

namespace galvora {

// The fixed part needs no language file, so it can be shown before any language is loaded; the
// profile list and paths are read fresh on each call.
std::string usage_text() {
    std::string text =
        "Usage: galvora                  open the main window (on a desktop)\n"
        "       galvora /Profile=NAME /Basedir=FOLDER /Level=N [/Logfile=FILE] [/KEY=VALUE ...]\n"
        "                                make the gallery of FOLDER without a click\n"
        "       galvora --help | -h      show this help\n"
        "       galvora --version | -v   show the version\n"
        "\n"
        "Batch switches (names in any letter case; a value with blanks in quotes):\n"
        "  /Profile=NAME      the profile of the run; \"Voreinstellung\" (\"Default\")\n"
        "                     is the built-in one\n"
        "  /Basedir=FOLDER    the folder of the pictures\n"
        "  /Level=0|1|2       the picture directories: 0 FOLDER itself, 1 its\n"
        "                     sub-folders, 2 the sub-folders of those\n"
        "  /Logfile=FILE      write a log of the start and of the run's messages; a\n"
        "                     FILE without a leading / lies in the program's folder\n"
        "                     (below), or where that cannot be written in\n"
        "                     $XDG_STATE_HOME/galvora (~/.local/state/galvora),\n"
        "                     never in the current folder; its folder must exist;\n"
        "                     never a hidden file, nor in a hidden folder other than\n"
        "                     that state folder, a link or a special file; it\n"
        "                     replaces only a log of this program, and records the\n"
        "                     refusal of a faulty command line too\n"
        "  /Controlimage=1    show each picture while it is made (in the window)\n"
        "  /Takeover=FOLDER   the output folder FOLDER holds a gallery made without\n"
        "                     this program's record (by hand, by another program,\n"
        "                     by an old version) or with a damaged one: the run may\n"
        "                     replace its files; FOLDER must be the run's output\n"
        "                     folder\n"
        "  /KEY=VALUE         replace the profile setting KEY for this run\n"
        "  '/$KEY=TEXT'       put TEXT in front of the setting's value\n"
        "  /KEY$=TEXT         put TEXT behind the setting's value\n"
        "\n"
        "Exit status:\n"
        "  0  done: the gallery is complete\n"
        "  1  the run failed or was interrupted (also: its base folder went away)\n"
        "  2  a faulty command line (nothing written but the log), or no display for\n"
        "     the window (none, or the one named cannot be reached)\n"
        "  3  a required component is missing\n"
        "  4  the gallery is complete, but some pictures are not shown: not read or made,\n"
        "     or shown as originals of a kind no browser shows or lying on their side\n"
        "     (each one named)\n"
        "  5  the gallery is complete, but a script stopped with an error or at a limit\n"
        "  6  both 4 and 5\n"
        "\n"
        "Profiles (/Profile=NAME):\n"
        "  Voreinstellung     the built-in one (also \"Default\")\n";
    const std::vector<Profilordner> folders = profilordner_auf_platte();
    // The first folder found is labelled "shipped" and every later one "yours"; a folder holding
    // no profiles reads "none". Its path follows on the next line, indented under the names.
    for (size_t i = 0; i < folders.size(); ++i) {
        std::string names;
        // Names are joined with ", " only between them: {"Reise", "Familie"} gives "Reise,
        // Familie", and a single name stands alone.
        for (const std::string& name : folders[i].namen) names += (names.empty() ? "" : ", ") + name;
        text += std::string(i == 0 ? "  shipped:           " : "  yours:             ") +
                (names.empty() ? std::string("none") : names) + "\n                     (in " + folders[i].ordner +
                ")\n";
    }
    text +=
        "\n"
        "The program's folder: ";
    // The folder of the running program, so the user can see where the log of a /Logfile name
    // without a leading "/" may go.
    text += program_folder().string();
    text += "\nThe manual: man galvora. The help pages: ";
    text += (program_folder() / "help" / "index.html").string();
    text += "\n";
    return text;
}

std::string version_text() {
    return product_name() + " " + version_kurz(programmversion()) + "\n" + copyright_text() + "\n";
}

std::optional<int> answer_terminal_question(int argc, const char* const* argv, std::ostream& out) {
    // Only exactly one word after the program name counts. "galvora --help /Level=1" returns no
    // value and goes on as a normal start.
    if (argc != 2 || argv[1] == nullptr) return std::nullopt;
    const std::string_view question = argv[1];
    if (question == "--help" || question == "-h") {
        terminal_schreiben(out, usage_text());
    } else if (question == "--version" || question == "-v") {
        terminal_schreiben(out, version_text());
    } else {
        // An unknown single word such as "/Profile=X" is left to the command-line parser of the
        // normal start.
        return std::nullopt;
    }
    // The flush makes a failed write show in the stream's state: a closed or full output gives
    // status 1 (kExitRunFailed), otherwise 0.
    out.flush();
    return out ? kExitDone : kExitRunFailed;
}

}  // namespace galvora
