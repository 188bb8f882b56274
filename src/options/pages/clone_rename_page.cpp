/*
 * Builds the clone-renaming page, which holds the name mask, the digit count, the case option, the
 * find and replace lists, and two sample results. Every edit writes its entry and then calls
 * ZeigeBeispiele. That method reads the stored entries back, runs the rename mask on two sample
 * file names from the language texts, and shows a hint while the two lists differ in length. The
 * digit count lives in a scroll bar plus a text box. Typed numbers reach the scroll bar only
 * through ziffern_uebernehmen, and the scroll bar's Change handler writes the number back to the
 * box.
 */
#include "options/pages/clone_rename_page.h"

#include <algorithm>

#include "foundation/dialog_helpers.h"
#include "foundation/string_helpers.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

using K = PageControlKind;

}  // namespace

CClonenUmbenennen::CClonenUmbenennen() : OptionPage("CClonenUmbenennen", 9000, 5400) {
    PageControl& master = add(K::CheckBox, "CloneUmbenennen", "Rename", "Clone umbenennen", {120, 120, 6000, 300});
    add(K::Label, "Label0", "Mask", "Clonename-Maske", {120, 600, 3000, 255}, nullptr, 1);
    PageControl& mask = add(K::TextBox, "RenameMaske", "", "", {3240, 555, 3000, 315});
    add(K::Label, "Label0", "MaskHint", "(Platzhalter: %=Verzeichnis, $=Dateiname, #=Nummer)",
        {3240, 900, 5640, 255}, nullptr, 6);
    add(K::Label, "Label0", "Digits", "Anzahl Ziffern der fortlaufenden Nummer", {120, 1365, 4200, 255}, nullptr, 0);
    PageControl& digits_box = add(K::TextBox, "RenameZiffern", "", "", {4440, 1320, 480, 315});
    // The box and the spinner both start at 4, and the spinner's range of 1 to 10 is also the
    // range typed numbers must fall in.
    digits_box.state().text = "4";
    digits_box.state().number = true;
    PageControl& digits = add(K::ScrollBar, "RenameVScroll", "", "", {4920, 1305, 255, 345});
    digits.state().minimum = 1;
    digits.state().maximum = 10;
    digits.state().value = 4;
    // The box turns it with Up and Down: one Tab stop for the number.
    digits.state().tab_stop = false;

    PageControl& case_frame =
        add(K::Frame, "RenameSchreibweiseFrame", "Case", "Groß/Klein-Schreibweise", {120, 1860, 3600, 1500});
    add(K::OptionButton, "RenameSchreibweise", "Unchanged", "unverändert", {180, 270, 3300, 270}, &case_frame, 0);
    add(K::OptionButton, "RenameSchreibweise", "Lowercase", "alles Kleinbuchstaben", {180, 570, 3300, 270},
        &case_frame, 1);
    add(K::OptionButton, "RenameSchreibweise", "Uppercase", "alles Großbuchstaben", {180, 870, 3300, 270},
        &case_frame, 2);

    PageControl& replace =
        add(K::Frame, "RenameErsatzFrame", "Replace", "Textersatz im Dateinamen", {3840, 1860, 5040, 1500});
    add(K::Label, "Label0", "Search", "zu ersetzende Textstellen (Trenner ist ,)", {180, 270, 4680, 255}, &replace, 2);
    PageControl& find = add(K::TextBox, "RenameSuche", "", "", {180, 525, 4680, 285}, &replace);
    add(K::Label, "Label0", "Replacement", "Textersatz (Trenner ist ,)", {180, 840, 4680, 255}, &replace, 3);
    PageControl& replacement = add(K::TextBox, "RenameErsatz", "", "", {180, 1095, 4680, 285}, &replace);

    // Under the boxes while the lists differ in length, which a run refuses.
    add(K::Label, "RenameListenHinweis", "", "", {120, 3420, 8760, 255});
    PageControl& samples =
        add(K::Frame, "RenameBeispieleFrame", "Samples", "Ergebnisbeispiele", {120, 3780, 8760, 1200});
    add(K::Label, "Label0", "", "", {180, 330, 3300, 255}, &samples, 4);
    add(K::Label, "Label0", "", "", {180, 720, 3300, 255}, &samples, 5);
    add(K::Label, "RenameBeispiele", "", "", {3600, 330, 5000, 255}, &samples, 0);
    add(K::Label, "RenameBeispiele", "", "", {3600, 720, 5000, 255}, &samples, 1);

    // Bound in the order the page fills its controls.
    bind_master_switch(master, ValueTarget::entry(kSetCloneRename));
    // The mask is written on every change. InitDialog reruns so narrower_rules can enable or
    // disable the replacement frame as a '$' appears or goes.
    bind_text(mask, ValueTarget::entry(kSetCloneRenameMask), WriteOn::Change, [this] {
        ZeigeBeispiele();
        InitDialog();
    });
    // The spinner shows its value in the box beside it before it is written.
    on(digits, ControlEvent::Change, [this](ControlEventArgs& args) {
        control("RenameZiffern").state().text = std::to_string(args.control.state().value);
    });
    bind_slider(digits, ValueTarget::entry(kSetCloneRenameDigits), [this] { ZeigeBeispiele(); });
    // A number typed into the box is taken on Enter and on leaving it; Up
    // and Down in the box turn the spinner.
    on(digits_box, ControlEvent::KeyDown, [this](ControlEventArgs& args) {
        // Up is +1, Down is -1, and Return means take the number without stepping. Other keys, and
        // any key with Shift, Ctrl or Alt held, go on to the box untouched.
        const int step = args.key == kKeyUp ? 1 : args.key == kKeyDown ? -1 : 0;
        if (args.shift != 0 || (step == 0 && args.key != kKeyReturn)) return;
        args.consumed = true;
        // The typed number is taken before the step, so "7" followed by Up gives 8. At 10, Up
        // stays at 10 because of the clamp. An invalid entry shows its message and cancels the
        // step.
        if (!ziffern_uebernehmen() || step == 0) return;
        PageControl& spinner = control("RenameVScroll");
        const ControlState& s = spinner.state();
        set_value(spinner, std::clamp(s.value + step, s.minimum, s.maximum));
    });
    on(digits_box, ControlEvent::LostFocus, [this](ControlEventArgs&) { ziffern_uebernehmen(); });
    bind_text(find, ValueTarget::entry(kSetCloneRenameFind), WriteOn::Change, [this] { ZeigeBeispiele(); });
    bind_text(replacement, ValueTarget::entry(kSetCloneRenameReplace), WriteOn::Change, [this] { ZeigeBeispiele(); });
    bind_option_group("RenameSchreibweise", ValueTarget::entry(kSetCloneRenameCase), [this] { ZeigeBeispiele(); });
}

void CClonenUmbenennen::narrower_rules() {
    // A digit count the spinner cannot show is shown at its nearest end
    // without being written; the box beside it shows the same.
    control("RenameZiffern").state().text = std::to_string(control("RenameVScroll").state().value);
    // Text replacement is enabled only when the mask contains '$', the file-name placeholder.
    // steuerelemente_aktivieren applies the same state to the controls inside the frame.
    const bool replacing = control("RenameMaske").state().text.find('$') != std::string::npos;
    PageControl& frame = control("RenameErsatzFrame");
    frame.state().enabled = replacing;
    steuerelemente_aktivieren(*this, frame, replacing);
}

bool CClonenUmbenennen::ziffern_uebernehmen() {
    PageControl& box = control("RenameZiffern");
    PageControl& spinner = control("RenameVScroll");
    const ControlState& s = spinner.state();
    const std::string shown = std::to_string(s.value);
    // When the box still shows the spinner's value, nothing is set, so leaving the box unchanged
    // writes nothing.
    if (box.state().text == shown) return true;
    const std::optional<int32_t> number = text_zu_long(box.state().text);
    if (number && *number >= s.minimum && *number <= s.maximum) {
        // The spinner's Change handler writes the number and shows it in the box.
        set_value(spinner, *number);
        box.state().text = std::to_string(*number);
        return true;
    }
    // A non-number or a value outside 1 to 10, such as "12", restores the box to the current
    // value. The message then names the range's two ends.
    box.state().text = shown;
    message("ErrRenameDigits", 48, {std::to_string(s.minimum), std::to_string(s.maximum)});
    return false;
}

void CClonenUmbenennen::language_texts() {
    // The spinner is called as the label of the box beside it.
    control("RenameVScroll").state().accessible_name = control("Label0", 0).state().caption;
    // The sample directory and file names come from the language texts, so the examples change
    // with the language.
    sample_directory_ = text_of("RenameClonesDir");
    sample_file1_ = text_of("RenameClonesFile1");
    sample_file2_ = text_of("RenameClonesFile2");
    ZeigeBeispiele();
}

void CClonenUmbenennen::ZeigeBeispiele() {
    const std::string mask = profilwert(kSetCloneRenameMask);
    // The samples use the stored entries, not the controls. A missing digit count or case mode
    // counts as 0.
    const int digits = entry_as_int32(profilwert(kSetCloneRenameDigits)).value_or(0);
    const int case_mode = entry_as_int32(profilwert(kSetCloneRenameCase)).value_or(0);
    const std::string find = profilwert(kSetCloneRenameFind);
    const std::string replacement = profilwert(kSetCloneRenameReplace);
    control("Label0", 4).state().caption = sample_file1_;
    control("Label0", 5).state().caption = sample_file2_;
    // The two samples are numbered 1 and 2, as the first two clones of a run would be.
    control("RenameBeispiele", 0).state().caption = umbenennungsmaske_anwenden(
        mask, digits, find, replacement, case_mode, sample_directory_, sample_file1_, 1);
    control("RenameBeispiele", 1).state().caption = umbenennungsmaske_anwenden(
        mask, digits, find, replacement, case_mode, sample_directory_, sample_file2_, 2);
    // The hint is empty while both lists have the same length, so it takes no visible space.
    control("RenameListenHinweis").state().caption =
        ersatzlisten_gleich_lang(find, replacement) ? std::string() : text_of("ListsDiffer");
}

}  // namespace galvora
