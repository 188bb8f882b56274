/*
 * Holds the working and loaded settings tables, their captions, the dialog titles and the two
 * change marks as statics, together with the built-in definitions expanded from settings_list.h.
 * profil_schluessel_definieren empties the whole loaded table, writes the definitions' keys and
 * defaults, reads the captions and titles from the current language, and clears the loaded lists
 * and marks. On its first call it also installs a language hook that rereads those texts.
 * profilwert_setzen is the only writer of the working table.
 */
#include "profile/settings_table.h"

#include <string>

#include "foundation/error.h"
#include "foundation/language.h"
#include "profile/number_text.h"
#include "profile/profile_file.h"
#include "profile/profile_script.h"
#include "profile/profile_lists.h"
#include "profile/profiles.h"

namespace galvora {

bool profil_geaendert = false;
bool profil_ungespeichert = false;

namespace {

// Every keyed entry with its default, in index order.
constexpr SettingDefinition kDefinitions[] = {
#define GALVORA_SETTING(index, name, key, default_value, caption, caption_key) \
    {kSet##name, key, default_value, caption, caption_key},
#include "profile/settings_list.h"
#undef GALVORA_SETTING
};

// Empty until profilvorlagen_vorbelegen reads them from the current language.
struct DialogTitles {
    std::string save;
    std::string load;
    std::string remove;
};

DialogTitles& dialog_titles() {
    static DialogTitles titles;
    return titles;
}

}  // namespace

std::span<const SettingDefinition> setting_definitions() { return kDefinitions; }

// A setting takes a number when its default parses as a 32-bit integer. An index without a
// definition gives false.
bool setting_takes_number(int index) {
    // VERSION has a number as default but holds the program version as text.
    if (index == kSetVersion) return false;
    for (const SettingDefinition& d : kDefinitions) {
        if (d.index != index) continue;
        int32_t ignored = 0;
        return text_to_int32(d.default_value, ignored);
    }
    return false;
}

Profiltabelle& Profileinstellungen() {
    static Profiltabelle table;
    return table;
}

Profiltabelle& geladene_Profileinstellungen() {
    static Profiltabelle table;
    return table;
}

std::array<std::string, kProfileEntryCount>& profileintrag_beschreibung() {
    static std::array<std::string, kProfileEntryCount> captions;
    return captions;
}

const std::string& profil_titel_speichern() { return dialog_titles().save; }
const std::string& profil_titel_laden() { return dialog_titles().load; }
const std::string& profil_titel_loeschen() { return dialog_titles().remove; }

void check_profile_index(int index, const char* source) {
    // Valid indices are 0 to 196, so both -1 and 197 throw.
    if (index < 0 || index >= kProfileEntryCount) throw GalvoraError(9, source, "Subscript out of range");
}

// Returns a reference into the static working table. The reference stays valid, but its text
// changes with later writes.
const std::string& profilwert(Setting index) {
    check_profile_index(index, "profilwert");
    return Profileinstellungen()[static_cast<size_t>(index)].value;
}

void profileintrag_definieren(int index, std::string_view caption, std::string_view key,
                              std::string_view default_value) {
    check_profile_index(index, "profileintrag_definieren");
    const auto i = static_cast<size_t>(index);
    profileintrag_beschreibung()[i] = caption;
    // Writes the loaded copy and not the working one, with a fresh key and value each time.
    geladene_Profileinstellungen()[i] = Profileintrag{std::string(key), std::string(default_value)};
}

void profilvorlagen_vorbelegen() {
    auto& captions = profileintrag_beschreibung();
    for (const auto& d : kDefinitions) {
        // Only definitions with a caption key get a language caption. The others keep the fixed
        // caption set by profileintrag_definieren.
        if (*d.caption_key != '\0') captions[static_cast<size_t>(d.index)] = inq("Profile", d.caption_key);
    }
    auto& titles = dialog_titles();
    titles.save = inq("Profile", "ProfileSave");
    titles.load = inq("Profile", "ProfileLoad");
    titles.remove = inq("Profile", "ProfileDelete");
}

void profil_schluessel_definieren() {
    // Captions, and the built-in profile's name and description, follow the
    // user-interface language from the first definition on.
    static const bool hook_installed = [] {
        set_language_changed_hook([] {
            profilvorlagen_vorbelegen();
            standardprofil_benennen();
            standardbeschreibung_uebersetzen();
        });
        return true;
    }();
    (void)hook_installed;

    // First every index, spare ones included, gets an empty key, caption and value, so spare
    // entries stay keyless.
    for (int index = 0; index < kProfileEntryCount; ++index) profileintrag_definieren(index, "", "", "");
    // Then each definition writes its caption, key and default at its own index.
    for (const auto& d : kDefinitions) profileintrag_definieren(d.index, d.caption, d.key, d.default_value);
    profilvorlagen_vorbelegen();

    LoadedProfileModules().clear();
    script_engine_frisch();
    LoadedCloneEffects().clear();
    LoadedCloneEffects().verändert_reset();

    profil_ungespeichert = false;
    profil_geaendert = false;
    LoadedProfileModules().verändert_reset();
    ProfileModules().verändert_reset();
}

void profilwert_setzen(Setting index, std::string_view value) {
    check_profile_index(index, "profilwert_setzen");
    auto& entry = Profileinstellungen()[static_cast<size_t>(index)];
    // Writing the same text leaves profil_geaendert as it was.
    if (entry.value != value) {
        entry.value = value;
        profil_geaendert = true;
    }
}

void profilwert_setzen(Setting index, double value) {
    // The double goes through number_to_text and follows the same rule as text.
    profilwert_setzen(index, std::string_view(number_to_text(value)));
}

}  // namespace galvora
