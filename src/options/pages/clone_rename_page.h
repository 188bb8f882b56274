#pragma once
// The page "Clone umbenennen": whether clones get new file names and how they
// are built: a mask ("%" the directory, "$" the file name, "#" a running
// number), the number's digits, a case conversion, and texts replaced in the
// file name (only when the mask holds "$"). Two live examples show the names
// the settings give two sample pictures, made by the routine the run names
// its clones with.
//
// The digit count is set with the spinner (its arrows, or Up and Down on it
// or in the box beside it) or typed into the box: on Enter or on leaving the
// box a number from 1 to 10 is taken, anything else is refused with a
// message.
//
// Master switch `CloneUmbenennen` (CLONE_RENAME); it raises no event. Typing
// in the mask refills the page, so the find and replace boxes follow at once
// whether the mask holds "$".
//
// A line under the boxes says, while the find and the replace list differ in
// length, that a run refuses them (the examples show what the mask routine
// makes of them all the same).
//
// A load changes state on purpose only as filling the controls runs their
// handlers: the examples follow the loaded settings.
#include <string>

#include "options/option_page.h"

namespace galvora {

class CClonenUmbenennen : public OptionPage {
public:
    CClonenUmbenennen();

protected:
    void narrower_rules() override;
    void language_texts() override;

private:
    void ZeigeBeispiele();
    // Takes the number typed into the digits box: one the spinner can show
    // moves the spinner there; anything else is refused with a message and
    // the box shows the spinner's number again. False when refused.
    bool ziffern_uebernehmen();

    std::string sample_directory_;
    std::string sample_file1_;
    std::string sample_file2_;
};

}  // namespace galvora
