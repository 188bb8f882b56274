#include "app/batch_mode.h"

#include <filesystem>
#include <system_error>

#include "app/main_window.h"
#include "app/run_start.h"
#include "foundation/command_arguments.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/registry.h"
#include "foundation/string_helpers.h"
#include "profile/number_text.h"
#include "profile/profiles.h"
#include "profile/settings_table.h"

namespace galvora {

bool batch_kommandozeile_fehlerhaft = false;
std::string batch_uebernahme;

namespace {

void batch_message(const char* key, const Meldungsargumente& arguments = {}) {
    meldung(program_title(), MB_ICON_EXCLAMATION, key, arguments);
}

// A switch of the batch run that is missing or names what is not there: a
// fault of the command line, found before anything is written.
void command_line_fault(const char* key, const Meldungsargumente& arguments = {}) {
    batch_kommandozeile_fehlerhaft = true;
    batch_message(key, arguments);
}

bool control_image_word(const std::string& value) {
    for (const char* word : {"1", "T", "W", "TRUE", "WAHR"})
        if (value == word) return true;
    return false;
}

bool default_profile_name_in_any_language(const std::string& name) {
    const std::string wanted = utf8_to_lower(name);
    for (const auto& language : sprachen())
        if (utf8_to_lower(language->inq("Global", "ProfileDefaultname")) == wanted) return true;
    return false;
}

// A relative base folder is taken from the current folder; "R1", "./R1" and
// "R1/" name the same folder.
std::string base_folder_path(const std::string& given) {
    if (given.empty()) return given;
    std::error_code ec;
    std::filesystem::path path(given);
    if (path.is_relative()) {
        const auto absolute = std::filesystem::absolute(path, ec);
        if (!ec) path = absolute;
    }
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The settings that name the pages' extension, a page of the gallery or a
// folder of it; an empty value names none (an empty page name makes a
// hidden page ".html").
bool names_extension_or_folder(int index) {
    for (Setting setting : {kSetHtmlExtension, kSetHtmlDefault, kSetHtmlIndexFilename, kSetHtmlFrameFilename,
                            kSetThumbDirname, kSetClonePath, kSetHtmlBase, kSetDecoPath})
        if (index == setting) return true;
    return false;
}

// The settings that hold a size in pixels or bytes: the thumbnails' and
// the clones' sides and the clones' largest file size.
bool holds_size(int index) {
    for (Setting setting : {kSetThumbSize, kSetThumbWidth, kSetThumbHeight, kSetCloneSize, kSetCloneWidth,
                            kSetCloneHeight, kSetCloneMaxsizebytes})
        if (index == setting) return true;
    return false;
}

// Applies the overrides to the loaded settings. Every switch must name a
// setting, a setting that holds a number must get one (a size one that is
// not negative), and one that names the extension or a folder must not be
// left empty: the first that does not hold is reported, the loaded settings
// stay as they were, and the command line counts as faulty. The limits the
// options dialog sets to what is typed into it are the dialog's own: any
// other value is taken as it stands.
bool overrides_setzen(CommandArguments& args) {
    const Profiltabelle kept = geladene_Profileinstellungen();
    for (long i = 1; i <= args.count(); ++i) {
        const std::string name = args.Switch(i).value_or("");
        std::string value = args.Argument(name).value_or("");
        const int index = profilwert_per_name_setzen(name, value);
        bool faulty = false;
        if (index < 0) {
            command_line_fault("ErrBatchSettingUnknown", {name});
            faulty = true;
        } else if (value.empty() && names_extension_or_folder(index)) {
            command_line_fault("ErrBatchSettingEmpty",
                               {geladene_Profileinstellungen()[static_cast<size_t>(index)].key});
            faulty = true;
        } else if (int32_t number = 0; setting_takes_number(index) && !text_to_int32(value, number)) {
            // The setting and what it wants, in the user's words: a number
            // that is no 32-bit one is too large or too small, not "no
            // number".
            const std::string& key = geladene_Profileinstellungen()[static_cast<size_t>(index)].key;
            double outside = 0;
            const char* message = value.empty() ? "ErrBatchSettingNumberEmpty"
                                  : !text_to_number(value, outside) ? "ErrBatchSettingNumber"
                                  : outside > 0                     ? "ErrBatchSettingTooLarge"
                                                                    : "ErrBatchSettingTooSmall";
            command_line_fault(message, {key, value});
            faulty = true;
        } else if (holds_size(index) && number < 0) {
            // A negative size would make thumbnails or clones as large as
            // the photo without a word.
            command_line_fault("ErrBatchSettingNegative",
                               {geladene_Profileinstellungen()[static_cast<size_t>(index)].key, value});
            faulty = true;
        }
        if (faulty) {
            geladene_Profileinstellungen() = kept;
            batch_kommandozeile_fehlerhaft = true;
            return false;
        }
    }
    return true;
}

}  // namespace

std::string batch_vorbereiten(Startdialog& window, std::unique_ptr<CommandArguments>& arguments) {
    batchmodus = true;
    batch_kommandozeile_fehlerhaft = false;
    CommandArguments& args = *arguments;

    if (const auto profile = args.Argument("Profile"); profile && !profile->empty()) {
        const bool is_default =
            utf8_to_lower(*profile) == utf8_to_lower(inq("Global", "ProfileDefaultname"));
        registry_schreiben("LastSession", "profile", is_default ? "" : *profile);
        profile_auflisten();
        auto current = aktuelles_profil();
        if (!is_default && (!current || current->art() == kProfileDefault)) {
            // A command line must not break when the user switches the
            // language: the built-in default profile answers to its name in
            // every language, unless a profile of that name exists.
            if (default_profile_name_in_any_language(*profile)) {
                registry_schreiben("LastSession", "profile", "");
            } else if (profil_per_name(*profile) == nullptr) {
                command_line_fault("ErrBatchProfileCollection", {*profile, profilnamen_liste()});
            } else {
                // The profile is there, but its file could not be read (its
                // own message said why): a fault of the profile, not of the
                // command line.
                batch_message("ErrBatchProfileCollection", {*profile, profilnamen_liste()});
            }
        }
        args.remove("Profile");
    } else {
        // Missing, or "/Profile=" naming none: said which, and the built-in
        // profile is loaded.
        command_line_fault(profile ? "ErrBatchProfileEmpty" : "ErrBatchProfileMissing");
        registry_schreiben("LastSession", "profile", "");
        profile_auflisten();
        args.remove("Profile");
    }

    std::string base;
    if (auto basedir = args.Argument("Basedir")) {
        // "/Basedir=" names no folder: said so, rather than "no picture to
        // process" of a folder looked for nowhere.
        if (basedir->empty()) command_line_fault("ErrBatchBasedirEmpty");
        base = base_folder_path(*basedir);
        args.remove("Basedir");
    } else {
        command_line_fault("ErrBatchBasedirMissing");
    }

    if (auto level = args.Argument("Level")) {
        // Exactly one of the three digits: a value a script got wrong
        // ("1.5", "01", " 1") is reported, never rounded to some level.
        if (*level == "0" || *level == "1" || *level == "2") {
            DirectoryLevel = (*level)[0] - '0';
        } else {
            DirectoryLevel = 0;
            command_line_fault(level->empty() ? "ErrBatchLevelEmpty" : "ErrBatchLevel", {*level});
        }
        args.remove("Level");
    } else {
        // The level stays as it is: a batch start never takes the profile's level.
        command_line_fault("ErrBatchLevelMissing");
    }

    const auto control = args.Argument("Controlimage");
    window.kontrollbild = control && control_image_word(*control);
    args.remove("Controlimage");

    const auto takeover = args.Argument("Takeover");
    if (takeover && takeover->empty()) command_line_fault("ErrBatchTakeoverEmpty");
    batch_uebernahme = takeover ? base_folder_path(*takeover) : std::string();
    args.remove("Takeover");

    if (!batch_unterbrochen && args.count() > 0 && overrides_setzen(args)) profil_anwenden();
    arguments.reset();
    return base;
}

void batch_uebernahme_pruefen(const Startdialog& window) {
    if (batch_uebernahme.empty()) return;
    const std::string output = ausgabeordner_des_laufs(window);
    // A run without an output folder says so itself when it starts.
    if (output.empty() || same_folder(batch_uebernahme, output)) return;
    command_line_fault("ErrBatchTakeoverElsewhere", {batch_uebernahme, output});
}

}  // namespace galvora
