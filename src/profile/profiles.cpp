/*
 * Keeps the program-wide profile list, the current profile and the built-in default profile in one
 * static state, and carries out the operations on them. profile_auflisten rebuilds the list from
 * the default entry, the program's profiles folder and the user's folder, then loads the last
 * session's profile through profil_laden. profil_laden sets the current profile, reads it and
 * applies it. profil_anwenden copies the loaded settings, modules and clone effects into the
 * working copies and clears the change marks, while profilaenderungen_uebernehmen copies them the
 * other way and marks the loaded state unsaved. The asking functions return message-box answers or
 * 1/2 codes for their callers to act on.
 */
#include "profile/profiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/file_helpers.h"
#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/messages.h"
#include "foundation/path_helpers.h"
#include "foundation/program_info.h"
#include "foundation/registry.h"
#include "foundation/string_helpers.h"
#include "profile/profile_file.h"
#include "profile/profile_hooks.h"
#include "profile/profile_lists.h"
#include "profile/profile_script.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

// A null current means the default profile is current (see aktuelles_profil). default_profile is
// the list's first entry after profile_auflisten, or a lone descriptor made by standardprofil
// before that.
struct ProfileState {
    ZNProfile list;
    std::shared_ptr<ZNProfil> current;
    std::shared_ptr<ZNProfil> default_profile;
};

// A function-local static, created on first use, so every function here shares one list and one
// current profile.
ProfileState& state() {
    static ProfileState s;
    return s;
}

// A language text, so the default profile's name changes with the interface language;
// standardprofil_benennen reads it again after a switch.
std::string default_profile_name() { return inq("Global", "ProfileDefaultname"); }

// The names of the profiles of the folder, every "*.qvp" in the order the
// file system gives them.
std::vector<std::string> profiles_in(const std::filesystem::path& folder) {
    // If the folder cannot be opened, the list is empty. A failure while stepping ends the scan
    // and keeps the names found so far.
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return names;
    // increment(ec) reports a failure through ec instead of throwing, and the check below then
    // ends the loop.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const auto& path = it->path();
        // Only files the reader can open again as <name>.qvp.
        if (path.extension() != ".qvp") continue;
        std::error_code type_ec;
        // A folder named like "x.qvp" is skipped. If its type cannot be read,
        // is_directory(type_ec) yields false and the entry is kept.
        if (it->is_directory(type_ec)) continue;
        // "Holiday.qvp" gives "Holiday", the name under which the list and the registry know it.
        names.push_back(path.stem().string());
    }
    return names;
}

// Adds every profile of the folder in the order the file system gives them.
void list_folder(const std::filesystem::path& folder, int32_t art, std::string_view log_text) {
    // ZNProfile::add matches names without regard to case, so a later folder's "holiday.qvp" takes
    // over an earlier "Holiday" entry, with the later art and folder.
    for (const std::string& name : profiles_in(folder)) {
        log_line(std::string(log_text) + (folder / name).string());
        state().list.add(art, name, folder.string());
    }
}

// Orders by the lower-cased text, so "beta", "Alpha" becomes "Alpha", "beta". std::sort is not
// stable, so names that differ only in case have no fixed order.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return utf8_to_lower(a) < utf8_to_lower(b);
    });
    return names;
}

// True when the working settings, the working modules or the working clone effects differ from the
// loaded copies.
bool anything_changed() {
    return ProfileModules().verändert() || profil_geaendert || WorkingCloneEffects().verändert();
}

// aktuelles_profil falls back to the default descriptor, so the empty result is only a guard.
std::string current_name() {
    auto profile = aktuelles_profil();
    return profile ? profile->Name() : std::string();
}

}  // namespace

// ---------------------------------------------------------------- ZNProfile

std::shared_ptr<ZNProfil> ZNProfile::add(int32_t art, std::string_view name, std::string_view path) {
    // Looks for an entry of that name without regard to case and takes it out, so each name
    // appears at most once.
    std::shared_ptr<ZNProfil> profile;
    for (auto it = profiles_.begin(); it != profiles_.end(); ++it) {
        if (utf8_equal_nocase((*it)->Name(), name)) {
            profile = *it;
            profiles_.erase(it);
            break;
        }
    }
    // A new descriptor is made only when no entry matched. Otherwise the existing object is
    // reused, and every holder of it sees the new art, spelling and path.
    if (!profile) profile = std::make_shared<ZNProfil>(art, std::string(name), std::string(path));
    profile->art(art);
    profile->Name(name);
    profile->path(path);
    // Found or new, the entry goes to the end. For example, [A, B] plus add(user, "a", dir) gives
    // [B, a], where "a" is the same object as the old A.
    profiles_.push_back(profile);
    return profile;
}

std::shared_ptr<ZNProfil> ZNProfile::item(long position) const {
    // Positions run from 1 to count(). Both 0 and count() + 1 give nullptr.
    if (position < 1 || position > count()) return nullptr;
    return profiles_[static_cast<size_t>(position - 1)];
}

std::shared_ptr<ZNProfil> ZNProfile::item(std::string_view name) const {
    // Only the first match can be found, and add keeps names unique without regard to case.
    for (const auto& profile : profiles_) {
        if (utf8_equal_nocase(profile->Name(), name)) return profile;
    }
    return nullptr;
}

// ---------------------------------------------------------------- state

ZNProfile& profilliste() { return state().list; }

std::shared_ptr<ZNProfil> profil_per_name(std::string_view name) { return state().list.item(name); }

// Made on demand when nothing has listed the profiles yet. profile_auflisten later replaces it
// with the list's own default entry.
std::shared_ptr<ZNProfil> standardprofil() {
    auto& s = state();
    if (!s.default_profile) s.default_profile = std::make_shared<ZNProfil>(kProfileDefault, default_profile_name(), "");
    return s.default_profile;
}

void standardprofil_benennen() {
    const std::string name = default_profile_name();
    auto& s = state();
    // Nothing to do before a default descriptor exists or when the language gives the same name.
    // Renaming the shared object also renames its list entry.
    if (!s.default_profile || s.default_profile->Name() == name) return;
    s.default_profile->Name(name);
    const auto& hooks = profile_hooks();
    // The title is refreshed only while the default profile is the current one and the hook is
    // installed.
    if (aktuelles_profil() == s.default_profile && hooks.show_current_profile)
        hooks.show_current_profile(product_name() + " - " + name);
}

std::shared_ptr<ZNProfil> aktuelles_profil() {
    auto& s = state();
    // With no profile set, the default profile counts as current, so this never returns null.
    return s.current ? s.current : standardprofil();
}

void set_aktuelles_profil(std::shared_ptr<ZNProfil> profile) { state().current = std::move(profile); }

// Empty when the registry holds no value, which profile_auflisten takes as having no user folder.
std::string benutzerprofilordner() { return registry_lesen("LastSession", "userprofiledir", ""); }

std::string standard_benutzerprofilordner() {
    // The "profiles" subfolder of the folder that spezialordner_pfad returns for this code.
    return (std::filesystem::path(spezialordner_pfad(26)) / "profiles").string();
}

// ---------------------------------------------------------------- operations

void profile_auflisten() {
    auto& s = state();
    // A fresh list drops every earlier entry. The default entry is added first, so it is item(1),
    // and default_profile points at that entry.
    s.list = ZNProfile();
    s.default_profile = s.list.add(kProfileDefault, default_profile_name(), "");

    // The program's folder is read before the user's, so a user profile of the same name replaces
    // the program's entry.
    list_folder(program_folder() / "profiles", kProfileSystem, "Add SYSTEM Profile ");
    // No folder set (the main window writes the default at its start): no
    // user profiles.
    if (const std::string user = benutzerprofilordner(); !user.empty())
        list_folder(user, kProfileUser, "Add USER Profile ");

    // Current is cleared before loading. If the last session's name is unset or no longer listed,
    // last stays null and profil_laden falls back to the default profile.
    s.current = nullptr;
    std::shared_ptr<ZNProfil> last;
    const std::string last_name = registry_lesen("LastSession", "profile", "");
    if (!last_name.empty()) last = s.list.item(last_name);
    profil_laden(last);
}

std::string profilnamen_liste() {
    std::vector<std::string> builtin, program, user;
    // The art picks the group, and any art other than default or system goes with the user's. For
    // example, default "D", system "b", "A" and user "c" give "D, A, b, c".
    for (const auto& profile : profilliste()) {
        std::vector<std::string>& names =
            profile->art() == kProfileDefault ? builtin : profile->art() == kProfileSystem ? program : user;
        names.push_back(profile->Name());
    }
    std::string list;
    for (const auto* names : {&builtin, &program, &user})
        for (const std::string& name : sorted(*names)) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// The user folder is the one set, or else the default one. When its text equals the program
// folder's, that folder is listed once.
std::vector<Profilordner> profilordner_auf_platte() {
    std::string user = benutzerprofilordner();
    if (user.empty()) user = standard_benutzerprofilordner();
    const std::string program = (program_folder() / "profiles").string();
    std::vector<Profilordner> folders{{program, sorted(profiles_in(program))}};
    if (user != program) folders.push_back({user, sorted(profiles_in(user))});
    return folders;
}

void profil_laden(std::shared_ptr<ZNProfil> profile) {
    // The current profile must be set first, because profil_lesen takes no argument. A null
    // argument means the default profile.
    set_aktuelles_profil(profile ? std::move(profile) : standardprofil());
    profil_lesen();
    profil_anwenden();
}

void profil_anwenden() {
    // The working table becomes the loaded table, which drops any unaccepted working edit.
    Profileinstellungen() = geladene_Profileinstellungen();

    // The engine is made fresh before the checks, and each module is compiled on its own against
    // it.
    script_engine_frisch();

    LoadedProfileModules().clone(ProfileModules());
    // Each module is compiled on its own as a check; its functions do not stay.
    for (const auto& module : ProfileModules()) {
        const int32_t result = modul_pruefen(module->Name(), module->inhalt());
        // A non-zero result from modul_pruefen marks the module as a compile error, and zero marks
        // it compiled.
        module->status(result != 0 ? kModuleCompileError : kModuleCompiled);
    }

    LoadedCloneEffects().clone(WorkingCloneEffects());
    const auto& hooks = profile_hooks();
    if (hooks.options_dialog_reload) hooks.options_dialog_reload();

    // Cleared after all the copies, so the working state counts as equal to the loaded one.
    profil_geaendert = false;
    ProfileModules().verändert_reset();
    WorkingCloneEffects().verändert_reset();
}

void profilaenderungen_uebernehmen() {
    // With nothing changed, the loaded copy and the unsaved mark stay as they are.
    if (!anything_changed()) return;
    geladene_Profileinstellungen() = Profileinstellungen();
    ProfileModules().clone(LoadedProfileModules());
    WorkingCloneEffects().clone(LoadedCloneEffects());
    // The loaded copy now differs from the file until it is saved.
    profil_ungespeichert = true;
    profil_geaendert = false;
    ProfileModules().verändert_reset();
    WorkingCloneEffects().verändert_reset();
}

int profilaenderungen_verwerfen_fragen() {
    // ID_YES is returned both when there was nothing to discard and when the user agreed. In that
    // case profil_anwenden brings the loaded copy back over the working one.
    if (!anything_changed()) return ID_YES;
    const int answer = meldung(program_title(), MB_YESNO_STYLE | MB_ICON_QUESTION, "MsgProfileChangesReject",
                               {current_name()});
    if (answer != ID_YES) return ID_NO;
    profil_anwenden();
    return ID_YES;
}

int profilaenderungen_speichern_fragen() {
    // 1 stands for nothing left unsaved. A "yes" to the script question alone leaves ID_YES, so
    // the marks are not cleared.
    int result = 1;
    if (ScriptFileModules().verändert()) {
        const int answer = meldung(program_title(), MB_YESNO_STYLE | MB_ICON_QUESTION, "MsgZNSChangesReject");
        // Any answer other than yes to dropping script-file changes ends the call with 2, before
        // the profile question.
        if (answer != ID_YES) return 2;
        result = ID_YES;
    }
    if (LoadedProfileModules().verändert() || profil_ungespeichert) {
        result = meldung(program_title(), MB_YESNOCANCEL_STYLE | MB_ICON_QUESTION, "MsgProfileChangesSave",
                         {current_name()});
        // Yes hands the result to profil_speichern. No and cancel return the answer unchanged and
        // keep the unsaved marks.
        if (result == ID_YES) result = profil_speichern();
    }
    // Only 1, meaning nothing to save or a successful save, clears the unsaved and changed marks.
    if (result == 1) {
        profil_ungespeichert = false;
        profil_geaendert = false;
        LoadedProfileModules().verändert_reset();
        ProfileModules().verändert_reset();
    }
    return result;
}

int profil_neu(std::string_view name) {
    // The name becomes a file name in the user's folder; one that could reach
    // outside it is refused here too, not only by the dialog that asks for it.
    if (!dateiname_gueltig(name)) {
        // An empty name gets the missing-name message, and any other invalid name gets the
        // invalid-character one.
        meldung(profil_titel_speichern(), MB_ICON_EXCLAMATION,
                name.empty() ? "ErrProfileMissingName" : "ErrProfileInvalidCharacter");
        return 2;
    }
    auto previous = aktuelles_profil();
    // Pending working edits go into the loaded copy first, so the new file is written from them.
    profilaenderungen_uebernehmen();
    // The new profile is a user profile in the user folder as set, which may be empty.
    set_aktuelles_profil(std::make_shared<ZNProfil>(kProfileUser, std::string(name), benutzerprofilordner()));
    const int result = profil_speichern();
    if (result != 1) {
        // On failure the previous profile is current again, but the edits accepted above stay
        // accepted and unsaved.
        set_aktuelles_profil(previous);
    } else {
        // After writing, the list is rebuilt, and profile_auflisten also loads the last session's
        // profile again.
        profile_auflisten();
    }
    return result;
}

int profil_loeschen() {
    auto profile = aktuelles_profil();
    const std::string& title = profil_titel_loeschen();
    // The default profile has no file, so it cannot be deleted.
    if (!profile || profile->art() == kProfileDefault) {
        meldung(title, MB_ICON_EXCLAMATION, "ErrProfileDefaultDelete");
        return 2;
    }
    const std::string file = profildatei(profile->path(), profile->Name());
    std::error_code ec;
    if (!std::filesystem::remove(file, ec)) {
        // remove returns false without an error when the file does not exist. A no-such-file code
        // is set so the message still carries an error number.
        if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
        meldung(title, MB_ICON_EXCLAMATION, "ErrProfileProfileDelete", {std::to_string(error_number_from_system(ec)), file});
        return 2;
    }
    // Rebuilding the list also reloads the last session's profile, or the default one when that
    // name is gone.
    profile_auflisten();
    profil_geaendert = false;
    ProfileModules().verändert_reset();
    return 1;
}

int profilwert_per_name_setzen(std::string_view name, std::string& value) {
    bool before = false;
    bool after = false;
    // Every leading and every trailing "$" is stripped. "$$KEY$" sets both before and after and
    // looks up "KEY".
    while (name.starts_with('$')) {
        name.remove_prefix(1);
        before = true;
    }
    while (name.ends_with('$')) {
        name.remove_suffix(1);
        after = true;
    }
    auto& table = geladene_Profileinstellungen();
    for (size_t i = 0; i < table.size(); ++i) {
        auto& entry = table[i];
        // Spare entries have empty keys and never match.
        if (entry.key.empty() || !utf8_equal_nocase(entry.key, name)) continue;
        // With entry "x" and value "v": before gives "vx", and after then gives "xvx". The result
        // is written into the loaded table and handed back in value.
        if (before) value = value + entry.value;
        if (after) value = entry.value + value;
        // Only the loaded copy is changed, and no change mark is set.
        entry.value = value;
        return static_cast<int>(i);
    }
    return -1;
}

}  // namespace galvora
