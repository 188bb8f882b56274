// The rules of the new-profile, new-module and picture-type windows: what OK
// does with the text typed, which message refuses it, and what is changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/small_dialogs.h"
#include "profile/profiles.h"
#include "profile/script_modules.h"
#include "profile/settings_table.h"

namespace galvora::testing {
namespace {

// Fixture over AppTest that registers the design texts of the three windows, finds the user
// profile folder, lists the profiles and loads one, so that each test starts with a loaded
// profile.
class SmallDialogs : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        designtexte_aufnehmen(kProfilNeuFenster, profilneu_designtexte());
        designtexte_aufnehmen(kModulNeuFenster, modulneu_designtexte());
        designtexte_aufnehmen(kDateiartenFenster, dateiarten_designtexte());
        user_profile_folder();
        profile_auflisten();
        profil_laden();
        // Boxes shown while the profile was loaded are dropped, so that each test counts only the
        // boxes its own dialogs show.
        port.boxes.clear();
    }

    // Path of a profile file in the user profile folder: the name plus ".qvp", so "Familie" gives
    // the folder's Familie.qvp.
    fs::path user_profile(const std::string& name) const { return fs::path(benutzerprofilordner()) / (name + ".qvp"); }
};

// One name typed into the new-profile window, and what OK must make of it.
struct NameCase {
    const char* typed;
    const char* shown;    // the box's text after OK
    const char* refusal;  // key of the message, or nullptr when the window closes
};

// The typed name is trimmed first, so blanks alone count as a missing name. A name with "/", ":"
// or "$" is refused and keeps its text as typed. "  Urlaub 2024  " becomes "Urlaub 2024" and
// creates that profile.
TEST_F(SmallDialogs, NewProfileNames) {
    const std::vector<NameCase> cases = {
        {"", "", "ErrProfileMissingName"},
        {"    ", "", "ErrProfileMissingName"},
        {"a/b", "a/b", "ErrProfileInvalidCharacter"},
        {"Reise: Rom", "Reise: Rom", "ErrProfileInvalidCharacter"},
        {"$dollar", "$dollar", "ErrProfileInvalidCharacter"},
        {"  Urlaub 2024  ", "Urlaub 2024", nullptr},
    };
    for (const NameCase& c : cases) {
        // The box list is cleared for each case, so that exactly one refusal box can be asserted
        // per refused name.
        port.boxes.clear();
        ProfilNeu dialog;
        std::string name = c.typed;
        // ok takes the name by reference and writes back the text the box shows afterwards, so
        // name is compared after the call.
        const bool closes = dialog.ok(name);
        EXPECT_EQ(name, c.shown) << c.typed;
        if (c.refusal != nullptr) {
            EXPECT_FALSE(closes) << c.typed;
            ASSERT_EQ(port.boxes.size(), 1u) << c.typed;
            EXPECT_EQ(port.boxes[0].text, msg(c.refusal)) << c.typed;
            EXPECT_EQ(port.boxes[0].title, "Galvora - Neues Profil");
            EXPECT_EQ(port.boxes[0].style, MB_ICON_EXCLAMATION);
            // A refused name leaves the dialog without a profile name.
            EXPECT_EQ(dialog.profilname(), "");
        } else {
            EXPECT_TRUE(closes) << c.typed;
            EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;
            EXPECT_EQ(dialog.profilname(), c.shown);
            // An accepted name writes the profile file and makes that profile the current one.
            EXPECT_TRUE(fs::exists(user_profile(c.shown)));
            EXPECT_EQ(aktuelles_profil()->Name(), c.shown);
        }
    }
}

// A second profile whose name differs only in case asks Yes or No. No leaves the existing file
// untouched, and Yes writes it again from the current settings.
TEST_F(SmallDialogs, AnExistingProfileNameIsCreatedOnlyAfterYes) {
    {
        ProfilNeu first;
        std::string name = "Familie";
        ASSERT_TRUE(first.ok(name));
    }
    // The comment is changed after the first save, so the file's content shows whether a later OK
    // wrote it again.
    profilwert_setzen(kSetKommentar, "zweite Fassung");
    port.boxes.clear();

    // port.answer is the button the recorded Yes/No box returns.
    port.answer = ID_NO;
    ProfilNeu refused;
    // Lower-case "familie" still meets "Familie", so the name check ignores case, and the message
    // quotes the name as typed.
    std::string name = "familie";
    EXPECT_FALSE(refused.ok(name));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, msg("MsgProfileExist", {"familie"}));
    EXPECT_EQ(port.boxes[0].style, MB_YESNO_STYLE | MB_ICON_QUESTION);
    EXPECT_EQ(port.boxes[0].title, "Galvora - Neues Profil");
    EXPECT_EQ(refused.profilname(), "");
    EXPECT_EQ(read_file(user_profile("Familie")).find("zweite Fassung"), std::string::npos);

    port.answer = ID_YES;
    ProfilNeu accepted;
    name = "Familie";
    EXPECT_TRUE(accepted.ok(name));
    EXPECT_EQ(accepted.profilname(), "Familie");
    EXPECT_NE(read_file(user_profile("Familie")).find("zweite Fassung"), std::string::npos);
}

// The new-module window works on a collection that already holds the modules "alt" and "andere".
TEST_F(SmallDialogs, NewModuleNames) {
    ZNModule modules;
    modules.add("alt", "function f() { return 1; }", 3);
    modules.add("andere", "", 3);
    modules.verändert_reset();

    // An empty or blank name is trimmed to "", refused with ErrModuleMissingName, and yields no
    // module.
    for (const char* empty : {"", "   "}) {
        port.boxes.clear();
        ModulNeu dialog(modules);
        std::string name = empty;
        EXPECT_FALSE(dialog.ok(name));
        EXPECT_EQ(name, "");
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, msg("ErrModuleMissingName"));
        EXPECT_EQ(port.boxes[0].title, "ZantoScript - Neues Modul");
        EXPECT_EQ(dialog.modul(), nullptr);
    }
    // Neither refused name added a module.
    EXPECT_EQ(modules.count(), 2);

    // Module names are not tested for characters.
    port.boxes.clear();
    // A new name is trimmed, and the module is added with empty content and status 2.
    ModulNeu fresh(modules);
    std::string name = "  neu/1  ";
    ASSERT_TRUE(fresh.ok(name));
    EXPECT_EQ(name, "neu/1");
    ASSERT_NE(fresh.modul(), nullptr);
    EXPECT_EQ(fresh.modul()->Name(), "neu/1");
    EXPECT_EQ(fresh.modul()->inhalt(), "");
    EXPECT_EQ(fresh.modul()->status(), 2);
    EXPECT_EQ(modules.count(), 3);
    EXPECT_TRUE(port.boxes.empty());

    // "ALT" meets "alt" whatever its case. With No, the old module keeps its content.
    port.answer = ID_NO;
    ModulNeu kept(modules);
    name = "ALT";
    EXPECT_FALSE(kept.ok(name));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, msg("MsgModuleExist", {"ALT"}));
    EXPECT_EQ(port.boxes[0].style, MB_YESNO_STYLE | MB_ICON_QUESTION);
    EXPECT_EQ(modules.item(std::string_view("alt"))->inhalt(), "function f() { return 1; }");

    // With Yes the count stays at 3. The new, empty "alt" is item 3, and the dialog's module is
    // that same object.
    port.answer = ID_YES;
    ModulNeu replaced(modules);
    name = "alt";
    ASSERT_TRUE(replaced.ok(name));
    EXPECT_EQ(modules.count(), 3);
    EXPECT_EQ(modules.item(3L)->Name(), "alt");
    EXPECT_EQ(modules.item(3L)->inhalt(), "");
    EXPECT_EQ(modules.item(3L)->status(), 2);
    EXPECT_EQ(replaced.modul(), modules.item(3L));
}

TEST_F(SmallDialogs, PictureTypeExtensions) {
    // The label names the picture type, and wert starts from the list stored under the setting.
    Dateiarten dialog(kSetRawExt);
    EXPECT_EQ(dialog.beschriftung(), "Dateiarten des Bildtyps RAW");
    EXPECT_EQ(dialog.wert(), "CR2,CRW,DCR,DNG,MRW,NEF,ORF,PEF,RAF,RAW,SRF,SR2");

    // An empty text is refused, and the box is refilled with the stored list without marking the
    // profile.
    std::string text;
    EXPECT_FALSE(dialog.ok(text));
    EXPECT_EQ(text, dialog.wert());
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, msg("ErrMissingImageType"));
    EXPECT_EQ(port.boxes[0].title, "Galvora - Bild-Dateiart");
    EXPECT_FALSE(profil_geaendert);

    // OK with the list unchanged closes without marking the profile as changed.
    text = dialog.wert();
    EXPECT_TRUE(dialog.ok(text));
    EXPECT_FALSE(profil_geaendert) << "an unchanged list leaves the profile unmarked";

    // A changed list is stored untrimmed and marks the profile. The box count stays at 1 from the
    // earlier refusal.
    text = " CR2, nef ";
    EXPECT_TRUE(dialog.ok(text));
    EXPECT_EQ(profilwert(kSetRawExt), " CR2, nef ") << "stored as typed";
    EXPECT_TRUE(profil_geaendert);
    EXPECT_EQ(port.boxes.size(), 1u);

    EXPECT_EQ(Dateiarten(kSetEmfExt).beschriftung(), "Dateiarten des Bildtyps EMF");
    // A setting key one past the last entry, or -1, makes the constructor throw out_of_range.
    EXPECT_THROW(Dateiarten(static_cast<Setting>(kProfileEntryCount)), std::out_of_range);
    EXPECT_THROW(Dateiarten(static_cast<Setting>(-1)), std::out_of_range);
}

}  // namespace
}  // namespace galvora::testing
