/*
 * Tests the profile layer: listing profile files from a program folder and a user folder, loading
 * one into the loaded settings table, applying it to the working table, and the questions about
 * accepting, saving and discarding. Every test runs in a ProfileSandbox that provides system_dir,
 * user_dir, root and the registry, while port records each message box shown and answers it from a
 * queue. Loaded and working state come in pairs: settings tables, script module lists and clone
 * effect lists. profil_laden fills the loaded side and then applies it. profil_anwenden copies
 * loaded into working and compiles the modules. profilaenderungen_uebernehmen copies working back
 * and sets profil_ungespeichert.
 */
#include "profile/profiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/registry.h"
#include "profile/picture_effect.h"
#include "profile/profile_file.h"
#include "profile/profile_hooks.h"
#include "profile/profile_lists.h"
#include "profile/settings_table.h"
#include "profile_test_env.h"
#include "script/engine.h"

namespace galvora {
namespace {

using testing::ProfileSandbox;

// Adds nothing to the sandbox; the separate name only groups these tests.
class ProfilesTest : public ProfileSandbox {};

// Renders the list as "Name:art" strings so that a failed count or comparison prints every entry,
// e.g. the built-in profile alone gives "Voreinstellung:0".
std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (const auto& p : profilliste()) out.push_back(p->Name() + ":" + std::to_string(p->art()));
    return out;
}

TEST_F(ProfilesTest, UserProfileShadowsAProgramProfileOfTheSameName) {
    write_profile(system_dir, "Only", {"VERSION=2.11.02"});
    write_profile(system_dir, "Shared", {"VERSION=2.11.02", "THUMB_SIZE=1"});
    write_profile(user_dir, "shared", {"VERSION=2.11.02", "THUMB_SIZE=2"});
    write_profile(system_dir, "notes", {});
    // After the rename only files with the profile extension remain, so listing must skip
    // "notes.txt" entirely.
    std::filesystem::rename(system_dir / "notes.qvp", system_dir / "notes.txt");

    profile_auflisten();

    // Three entries: the built-in default, "Only", and the user's "shared"; the program folder's
    // "Shared" is dropped because a user profile of the same name, compared without case, replaces
    // it.
    ASSERT_EQ(profilliste().count(), 3) << ::testing::PrintToString(listed());
    EXPECT_EQ(profilliste().item(1L)->art(), kProfileDefault);
    EXPECT_EQ(profilliste().item(1L)->Name(), "Voreinstellung");
    // Lookup ignores case: "SHARED" finds the entry listed as "shared".
    auto shared = profil_per_name("SHARED");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->art(), kProfileUser);
    EXPECT_EQ(shared->path(), user_dir.string());
    // The list is indexed from 1, so item 3 is the last of the three entries.
    EXPECT_EQ(profilliste().item(3L), shared) << "the user profile takes the last place";
    EXPECT_EQ(profil_per_name("Only")->art(), kProfileSystem);
    EXPECT_EQ(profil_per_name("missing"), nullptr);

    profil_laden(shared);
    // The value is "2" from the user's file, not "1" from the program folder's file, so loading
    // reads from the shadowing profile's own path.
    EXPECT_EQ(profilwert(kSetThumbSize), "2");
}

TEST_F(ProfilesTest, TheBuiltInProfilesDescriptionFollowsALanguageSwitch) {
    // The English language file is added only when it is not yet registered, so it is never added
    // twice when tests share the language list.
    if (sprachen().item(std::string_view("en")) == nullptr) {
        ASSERT_NE(sprachen().AddFile(GALVORA_SOURCE_DIR "/resources/languages/english.lng"), nullptr);
    }
    write_profile(user_dir, "Urlaub", {"VERSION=2.11.02", "KOMMENTAR=Sommer 2024"});
    profile_auflisten();
    // A null profile loads the built-in default, whose description is a language text rather than
    // a file value.
    profil_laden(nullptr);
    ASSERT_EQ(aktuelles_profil(), standardprofil());
    const std::string german = inq("Global", "ProfileDefaultDescription");
    // rfind with position 0 is a prefix test: it returns 0 only when the text starts with the
    // given words.
    ASSERT_EQ(german.rfind("Grundeinstellungen", 0), 0u) << german;
    EXPECT_EQ(profilwert(kSetKommentar), german);

    // Switching the language rewrites the default's description in both the working and the loaded
    // table, without counting as a user change (profil_geaendert stays false).
    sprache_waehlen("en");
    const std::string english = inq("Global", "ProfileDefaultDescription");
    ASSERT_EQ(english.rfind("Basic settings", 0), 0u) << english;
    EXPECT_EQ(profilwert(kSetKommentar), english);
    EXPECT_EQ(geladene_Profileinstellungen()[kSetKommentar].value, english);
    EXPECT_FALSE(profil_geaendert);

    // A description the user wrote stays; the loaded one follows.
    profilwert_setzen(kSetKommentar, "Meine Bilder");
    sprache_waehlen("de");
    EXPECT_EQ(profilwert(kSetKommentar), "Meine Bilder");
    // The loaded table still follows the switch back to German, but the working value keeps the
    // user's edit.
    EXPECT_EQ(geladene_Profileinstellungen()[kSetKommentar].value, german);

    // A profile of the user's keeps its own description in any language.
    profil_laden(profil_per_name("Urlaub"));
    sprache_waehlen("en");
    EXPECT_EQ(profilwert(kSetKommentar), "Sommer 2024");
    EXPECT_EQ(geladene_Profileinstellungen()[kSetKommentar].value, "Sommer 2024");
    // German is restored so later tests see the same language as at their start.
    sprache_waehlen("de");
}

TEST_F(ProfilesTest, ListingLoadsTheLastRunsProfile) {
    write_profile(user_dir, "Urlaub", {"VERSION=2.11.02", "THUMB_SIZE=180"});
    // The registry names the profile of the last run; lookup ignores case, so "urlaub" finds
    // "Urlaub".
    registry_schreiben("LastSession", "profile", "urlaub");
    profile_auflisten();
    EXPECT_EQ(aktuelles_profil()->Name(), "Urlaub");
    EXPECT_EQ(profilwert(kSetThumbSize), "180");

    registry_schreiben("LastSession", "profile", "vanished");
    profile_auflisten();
    // A name with no matching profile falls back to the default, whose thumbnail size is 120, and
    // shows no message.
    EXPECT_EQ(aktuelles_profil()->art(), kProfileDefault);
    EXPECT_EQ(profilwert(kSetThumbSize), "120");
    EXPECT_TRUE(port.boxes.empty());

    // An empty name also selects the default profile.
    registry_schreiben("LastSession", "profile", "");
    profile_auflisten();
    EXPECT_EQ(aktuelles_profil(), standardprofil());
}

TEST_F(ProfilesTest, CommandLineOverridesChangeTheLoadedTable) {
    // Each case gives a setting name as typed, a value, the index the name must resolve to, and
    // the value after rewriting.
    struct Case {
        const char* name;
        const char* argument;
        Setting index;
        const char* result;
    };
    // Name matching ignores case. A leading run of "$" appends "*" to the value and a trailing "$"
    // prepends one, so "$$Filter$" with "c" becomes "*c*".
    const Case cases[] = {
        {"thumb_size", "200", kSetThumbSize, "200"},
        {"$FILTER", "a", kSetFilter, "a*"},
        {"FILTER$", "b", kSetFilter, "*b"},
        {"$$Filter$", "c", kSetFilter, "*c*"},
    };
    for (const auto& c : cases) {
        profil_laden(nullptr);
        std::string value = c.argument;
        // The value is rewritten in place, and the return value is the index of the setting that
        // was changed.
        EXPECT_EQ(profilwert_per_name_setzen(c.name, value), c.index) << c.name;
        EXPECT_EQ(value, c.result) << c.name;
        EXPECT_EQ(geladene_Profileinstellungen()[c.index].value, c.result) << c.name;
        // Only the loaded table is written; the working copy gets the value when profil_anwenden
        // runs.
        EXPECT_NE(profilwert(c.index), c.result) << "the working copy changes only when applied";
        profil_anwenden();
        EXPECT_EQ(profilwert(c.index), c.result) << c.name;
    }

    profil_laden(nullptr);
    const Profiltabelle before = geladene_Profileinstellungen();
    // Names of no setting, also the empty name of a spare index, change nothing.
    for (const char* name : {"NO_SUCH_KEY", "$$$", ""}) {
        std::string value = "x";
        EXPECT_EQ(profilwert_per_name_setzen(name, value), -1) << name;
        EXPECT_EQ(value, "x");
    }
    // Compares each entry with the snapshot, so a miss that still wrote somewhere in the table is
    // caught.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(geladene_Profileinstellungen()[i].value, before[i].value);
}

TEST_F(ProfilesTest, ApplyCompilesEachModuleOnItsOwnAndReloadsTheDialog) {
    std::vector<std::string> calls;
    // The hooks replace the script engine and the options dialog, so each step of applying is
    // recorded in order. A module fails to compile when its text contains "error".
    auto& hooks = profile_hooks();
    hooks.script_engine_reset = [&] { calls.push_back("reset"); };
    hooks.script_variables_create = [&] { calls.push_back("variables"); };
    hooks.compile_module = [&](const std::string& name, const std::string& text) {
        calls.push_back("compile " + name);
        return text.find("error") != std::string::npos ? 1 : 0;
    };
    hooks.remove_script_functions = [&] { calls.push_back("remove"); };
    hooks.options_dialog_reload = [&] { calls.push_back("dialog"); };

    // "!*" starts a module with the given name and "!+" adds a line to it, so "bad" holds "an
    // error" and fails to compile; the effect description yields one clone effect.
    write_profile(user_dir, "m", {"VERSION=2.11.02", "IMAGE_EFFECT_DESCRIPTION=E", "!*good", "!+ok", "!*bad",
                                  "!+an error"});
    // The profile is added to the list directly rather than by listing the folder.
    auto profile = profilliste().add(kProfileUser, "m", user_dir.string());
    profil_laden(profile);

    // Reading resets the engine once, applying resets it again before compiling.
    const std::vector<std::string> expected = {"reset", "variables", "reset", "variables", "compile good", "remove",
                                               "compile bad", "remove", "dialog"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(ProfileModules().item("good")->status(), kModuleCompiled);
    EXPECT_EQ(ProfileModules().item("bad")->status(), kModuleCompileError);
    // Compile status is kept only in the working list; the loaded list still shows not compiled.
    EXPECT_EQ(LoadedProfileModules().item("bad")->status(), kModuleNotCompiled);
    EXPECT_FALSE(ProfileModules().verändert());
    EXPECT_EQ(WorkingCloneEffects().count(), 1);
    // Applying gives the working list its own effect objects, so edits to it cannot reach the
    // loaded list before they are accepted.
    EXPECT_NE(WorkingCloneEffects().item(1), LoadedCloneEffects().item(1)) << "the working list holds copies";
    EXPECT_FALSE(WorkingCloneEffects().verändert());
    EXPECT_FALSE(profil_geaendert);
    EXPECT_TRUE(port.boxes.empty()) << "compile errors show no message";
}

TEST_F(ProfilesTest, AcceptCopiesWorkingIntoLoadedOnlyWhenSomethingChanged) {
    // With nothing changed, accepting leaves the profile without an unsaved mark.
    profilaenderungen_uebernehmen();
    EXPECT_FALSE(profil_ungespeichert);

    profilwert_setzen(kSetThumbSize, "77");
    WorkingCloneEffects().add(std::make_shared<CBildEffekt>());
    // A changed setting and an added effect are copied into the loaded side; the profile becomes
    // unsaved and the working side's change flags are cleared.
    profilaenderungen_uebernehmen();
    EXPECT_EQ(geladene_Profileinstellungen()[kSetThumbSize].value, "77");
    EXPECT_EQ(LoadedCloneEffects().count(), 1);
    EXPECT_TRUE(profil_ungespeichert);
    EXPECT_FALSE(profil_geaendert);
    EXPECT_FALSE(WorkingCloneEffects().verändert());

    // Module changes alone make closing ask to save.
    profil_ungespeichert = false;
    // Only a module is added here, with no setting changed, to show that module changes alone
    // reach the loaded list and mark it as changed.
    ProfileModules().add("neu", "x", kModuleNotCompiled);
    profilaenderungen_uebernehmen();
    EXPECT_TRUE(LoadedProfileModules().verändert());
    port.answers = {ID_NO};
    EXPECT_EQ(profilaenderungen_speichern_fragen(), ID_NO);
    ASSERT_EQ(port.boxes.size(), 1u);
    // The text names the current profile; the German wording comes from the sandbox's default
    // language.
    EXPECT_EQ(port.boxes[0].text, "Das Profil\r\nVoreinstellung\r\nwurde verändert\r\n\r\nÄnderungen speichern?");
    EXPECT_EQ(port.boxes[0].style, MB_YESNOCANCEL_STYLE | MB_ICON_QUESTION);
    EXPECT_TRUE(profil_ungespeichert) << "No leaves the unsaved state";
}

TEST_F(ProfilesTest, DiscardAsksAndRestoresOnYes) {
    // With no pending change, discarding answers Yes itself and shows no question.
    EXPECT_EQ(profilaenderungen_verwerfen_fragen(), ID_YES);
    EXPECT_TRUE(port.boxes.empty()) << "nothing to discard: no question";

    int compiles = 0;
    profile_hooks().compile_module = [&](const std::string&, const std::string&) {
        ++compiles;
        return 0;
    };
    // A module is put into the loaded list and applied, so discarding has something to recompile;
    // the counter then starts again from zero.
    LoadedProfileModules().add("m", "x", kModuleNotCompiled);
    profil_anwenden();
    compiles = 0;

    profilwert_setzen(kSetThumbSize, "300");
    port.answers = {ID_NO};
    // Answering No keeps the working value of 300.
    EXPECT_EQ(profilaenderungen_verwerfen_fragen(), ID_NO);
    EXPECT_EQ(profilwert(kSetThumbSize), "300");
    EXPECT_EQ(port.boxes.back().text, "Das Profil\r\nVoreinstellung\r\nwurde verändert\r\n\r\nÄnderungen verwerfen?");

    // The working module is marked as failed, so the check below shows that discarding recompiles
    // and resets its status.
    ProfileModules().item("m")->status(kModuleCompileError);
    port.answers = {ID_YES};
    EXPECT_EQ(profilaenderungen_verwerfen_fragen(), ID_YES);
    // Yes restores the working table from the loaded one, bringing back the default of 120.
    EXPECT_EQ(profilwert(kSetThumbSize), "120");
    EXPECT_EQ(compiles, 1) << "discarding recompiles the modules";
    EXPECT_EQ(ProfileModules().item("m")->status(), kModuleCompiled);
    EXPECT_FALSE(profil_geaendert);
}

TEST_F(ProfilesTest, AskToSaveCoversScriptFileAndProfile) {
    // With nothing pending it returns 1 and asks nothing.
    EXPECT_EQ(profilaenderungen_speichern_fragen(), 1);
    EXPECT_TRUE(port.boxes.empty());

    ScriptFileModules().add("s", "", kModuleNotCompiled);
    port.answers = {ID_NO};
    // A changed script file module is asked about first; answering No to discarding it returns 2.
    EXPECT_EQ(profilaenderungen_speichern_fragen(), 2);
    EXPECT_EQ(port.boxes.back().text, "ZantoScript-Modul wurde verändert!\r\n\r\nÄnderungen verwerfen?");

    port.answers = {ID_YES};
    // The change flag of the script file is reset so that the profile question below is the only
    // one asked.
    EXPECT_EQ(profilaenderungen_speichern_fragen(), ID_YES) << "discarding the script file leaves answer 6";
    ScriptFileModules().verändert_reset();

    auto profile = profilliste().add(kProfileUser, "save", user_dir.string());
    write_profile(user_dir, "save", {"VERSION=2.11.02"});
    profil_laden(profile);
    profilwert_setzen(kSetThumbWidth, "55");
    profilaenderungen_uebernehmen();
    // Cancel returns ID_CANCEL and keeps the profile unsaved.
    port.answers = {ID_CANCEL};
    EXPECT_EQ(profilaenderungen_speichern_fragen(), ID_CANCEL);
    EXPECT_TRUE(profil_ungespeichert);

    port.answers = {ID_YES};
    // Yes writes the profile file, returns 1 and clears the unsaved mark; loading it again reads
    // 55 back from the file.
    EXPECT_EQ(profilaenderungen_speichern_fragen(), 1);
    EXPECT_FALSE(profil_ungespeichert);
    profil_laden(profile);
    EXPECT_EQ(profilwert(kSetThumbWidth), "55");
}

TEST_F(ProfilesTest, CreateSavesANewUserProfileAndMakesItCurrent) {
    // The new profile is saved from the working table, so this value must come back when the file
    // is read.
    profilwert_setzen(kSetThumbSize, "222");
    ASSERT_EQ(profil_neu("Neu"), 1) << last_box_text();
    EXPECT_TRUE(std::filesystem::exists(user_dir / "Neu.qvp"));
    EXPECT_EQ(aktuelles_profil()->Name(), "Neu");
    EXPECT_EQ(aktuelles_profil()->art(), kProfileUser);
    EXPECT_EQ(profilwert(kSetThumbSize), "222") << "read back from its file";
    EXPECT_TRUE(profil_per_name("neu"));

    auto before = aktuelles_profil();
    // Names with a path separator, the empty name and ".." are refused: each returns 2, shows one
    // message and keeps the current profile.
    for (const char* bad : {"../outside", "a/b", "", ".."}) {
        port.boxes.clear();
        EXPECT_EQ(profil_neu(bad), 2) << bad;
        ASSERT_EQ(port.boxes.size(), 1u) << bad;
        EXPECT_EQ(aktuelles_profil(), before);
    }
    // No file may be written outside the user folder, whatever path the name contains.
    EXPECT_FALSE(std::filesystem::exists(user_dir.parent_path() / "outside.qvp"));

    // A user folder that does not exist also makes creation fail, without adding a list entry.
    registry_schreiben("LastSession", "userprofiledir", (root / "absent").string());
    EXPECT_EQ(profil_neu("Zweit"), 2);
    EXPECT_EQ(aktuelles_profil(), before);
    EXPECT_FALSE(profil_per_name("Zweit"));
}

TEST_F(ProfilesTest, DeleteRemovesTheFileAndFallsBackToTheDefault) {
    // The built-in default cannot be deleted: 2 is returned and a message with the dialog title is
    // shown.
    EXPECT_EQ(profil_loeschen(), 2);
    EXPECT_EQ(last_box_text(), "Profil Voreinstellung kann nicht gelöscht werden");
    EXPECT_EQ(port.boxes.back().title, "Profil löschen");

    ASSERT_EQ(profil_neu("Weg"), 1);
    ASSERT_EQ(aktuelles_profil()->Name(), "Weg");
    // Deleting removes the file and the list entry and makes the default profile current again.
    EXPECT_EQ(profil_loeschen(), 1);
    EXPECT_FALSE(std::filesystem::exists(user_dir / "Weg.qvp"));
    EXPECT_FALSE(profil_per_name("Weg"));
    EXPECT_EQ(aktuelles_profil()->art(), kProfileDefault);

    // "ghost" is listed but has no file, so deleting fails with an error message that gives the
    // error number.
    auto ghost = profilliste().add(kProfileUser, "ghost", user_dir.string());
    set_aktuelles_profil(ghost);
    port.boxes.clear();
    EXPECT_EQ(profil_loeschen(), 2);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(last_box_text().rfind("Fehler 53 beim Löschen der Profildatei", 0), 0u) << last_box_text();
}

// Without a user profile folder set (the main window stores the default one
// at its start), no user profile is listed, not even one in the default
// folder, and saving names the missing folder and makes none.
TEST_F(ProfilesTest, WithoutAUserProfileFolderNothingIsListedOrSaved) {
    // The sandbox stores user_dir as the user folder in the registry.
    EXPECT_EQ(benutzerprofilordner(), user_dir.string());
    const auto default_folder = root / "data" / "galvora" / "profiles";
    EXPECT_EQ(standard_benutzerprofilordner(), default_folder.string());
    std::filesystem::create_directories(default_folder);
    write_profile(default_folder, "Liegt", {"VERSION=2.11.02"});
    write_profile(user_dir, "Gesetzt", {"VERSION=2.11.02"});
    // Clearing the registry value leaves no user folder, even though the default folder exists and
    // holds a profile.
    registry_schreiben("LastSession", "userprofiledir", "");
    EXPECT_EQ(benutzerprofilordner(), "");

    profile_auflisten();
    EXPECT_EQ(listed(), std::vector<std::string>{"Voreinstellung:0"});

    std::filesystem::remove_all(default_folder);
    auto before = aktuelles_profil();
    port.boxes.clear();
    EXPECT_EQ(profil_neu("Erstes"), 2);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(last_box_text().rfind("Benutzer-Profilverzeichnis", 0), 0u) << last_box_text();
    EXPECT_EQ(aktuelles_profil(), before);
    // A failed save must not create the default folder.
    EXPECT_FALSE(std::filesystem::exists(default_folder));
}

}  // namespace
}  // namespace galvora

namespace galvora {
namespace {

// Tests here set no hooks, so applying runs the real script engine.
class ProfileScriptTest : public testing::ProfileSandbox {};

// Without hooks, applying compiles with the script engine itself.
TEST_F(ProfileScriptTest, ApplyChecksModulesWithTheCompilerAndLeavesNoFunctions) {
    // One module defines the function "verdoppeln"; the other has a syntax error.
    LoadedProfileModules().add("gut", "function verdoppeln(x)\r\n{\r\n  return x * 2;\r\n}\r\n", kModuleNotCompiled);
    LoadedProfileModules().add("kaputt", "function (x) { return ; ", kModuleNotCompiled);
    profil_anwenden();
    EXPECT_EQ(ProfileModules().item("gut")->status(), kModuleCompiled);
    EXPECT_EQ(ProfileModules().item("kaputt")->status(), kModuleCompileError);
    ASSERT_NE(zns(), nullptr);
    // Applying removes each module's functions after compiling it, so none stay registered in the
    // engine.
    EXPECT_EQ(zns()->fkt_oba.funktion_per_bezeichner("verdoppeln"), nullptr) << "module functions do not stay";
    EXPECT_TRUE(port.boxes.empty());

    // The same compile with the removal left out keeps the function: the check above means something.
    profile_hooks().remove_script_functions = [] {};
    profil_anwenden();
    EXPECT_NE(zns()->fkt_oba.funktion_per_bezeichner("verdoppeln"), nullptr);
}

}  // namespace
}  // namespace galvora
