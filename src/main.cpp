// The galvora executable: the window program when there is a display to
// show it on, else the program without windows (batch mode).
#include <iostream>

#include "app/startup.h"
#include "app/terminal_help.h"
#include "options/hand_off.h"
#include "platform/display.h"

#ifdef GALVORA_HAVE_GUI
#include "gui/window_program.h"
#endif

int main(int argc, char** argv) {
    // --help and --version answer in the terminal, also on a desktop.
    if (auto status = galvora::answer_terminal_question(argc, argv, std::cout)) return *status;
    // The display the environment names, which the window platform may find
    // out of reach: a batch run then runs without it, the window program
    // says that it needs one. A start before this one may have found so.
    std::string out_of_reach = galvora::geerbter_unerreichbarer_bildschirm();
#ifdef GALVORA_HAVE_GUI
    if (galvora::has_display()) {
        const std::string named = galvora::genannter_bildschirm();
        if (auto status = galvora::gui::fensterprogramm_ausfuehren(argc, argv)) return *status;
        out_of_reach = named;
    }
#endif
    // Every profile the run applies fills the option pages' models, which set
    // the run state from it as they do in the window program.
    galvora::optionen_anmelden();
    return galvora::Main(argc, argv, nullptr, out_of_reach);
}
