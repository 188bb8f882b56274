/*
 * Tests batch_vorbereiten, the step that reads the batch switches of the program arguments. It
 * needs /Profile, /Basedir and /Level, sets batchmodus, DirectoryLevel and the start dialog from
 * them, and applies setting overrides only when the whole command line is valid. Every refusal
 * shows one message box per fault through the recording port, sets batch_unterbrochen and leaves
 * batchmodus off. Each case resets port.boxes and batch_unterbrochen first, because the fixture
 * clears them only between tests.
 */
#include "app/batch_mode.h"

#include "app/app_test_support.h"
#include "foundation/command_arguments.h"
#include "foundation/language.h"
#include "foundation/registry.h"
#include "generation/settings_access.h"
#include "profile/profiles.h"

namespace galvora::testing {
namespace {

class BatchMode : public AppTest {
protected:
    // Runs the batch step on program arguments as the shell passes them;
    // returns the base directory.
    std::string prepare(const std::vector<std::string>& argv) {
        auto arguments = std::make_unique<CommandArguments>();
        arguments->CommandLine(join_command_line(argv));
        // The joined line must parse back without error, or a failure below would come from the
        // joining, not from the batch step.
        EXPECT_FALSE(arguments->Error()) << arguments->CommandLine();
        std::string result = batch_vorbereiten(startdialog(), arguments);
        // batch_vorbereiten takes the arguments over, so the pointer must be empty afterwards.
        EXPECT_EQ(arguments, nullptr);
        return result;
    }
};

TEST_F(BatchMode, GoodSwitchesLeaveBatchModeOnWithoutMessage) {
    // The base folder comes back unchanged, its space included, and no message is shown.
    EXPECT_EQ(prepare({"/Profile=VOREINSTELLUNG", "/Basedir=/pics/my holiday", "/Level=2"}), "/pics/my holiday");
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_TRUE(batchmodus);
    EXPECT_EQ(DirectoryLevel, 2);
    EXPECT_EQ(aktuelles_profil()->art(), kProfileDefault);
    // The last-session profile reads back as an empty text, not as the fallback unset, so the
    // entry is present and empty after a start with the built-in profile.
    EXPECT_EQ(registry_lesen("LastSession", "profile", "unset"), "");
}

// The level is one of the digits 0, 1 and 2 as it stands; anything else is
// reported and leaves level 0, never a level rounded from it.
TEST_F(BatchMode, TheLevelIsExactlyZeroOneOrTwo) {
    struct Case {
        const char* text;
        int32_t level;
        bool message;
    };
    const Case cases[] = {{"0", 0, false},  {"1", 1, false},    {"2", 2, false},   {"1.4", 0, true},
                          {"0.5", 0, true}, {"1.5", 0, true},   {"2.5", 0, true},  {"1.0", 0, true},
                          {"1,0", 0, true}, {"01", 0, true},    {"+1", 0, true},   {" 1", 0, true},
                          {"1 ", 0, true},  {"1e0", 0, true},   {"", 0, true},     {"3", 0, true},
                          {"-1", 0, true},  {"two", 0, true}};
    for (const Case& c : cases) {
        port.boxes.clear();
        batch_unterbrochen = false;
        // A level other than 7 afterwards shows that a refused level is set to 0 rather than left
        // as it was.
        DirectoryLevel = 7;
        prepare({"/Profile=Voreinstellung", "/Basedir=/x", std::string("/Level=") + c.text});
        EXPECT_EQ(DirectoryLevel, c.level) << c.text;
        // The ASSERT stops the test before port.boxes[0] is read when no box was shown.
        ASSERT_EQ(port.boxes.size(), c.message ? 1u : 0u) << c.text;
        if (c.message) {
            // An empty level says so.
            EXPECT_EQ(port.boxes[0].text, *c.text == '\0' ? msg("ErrBatchLevelEmpty") : msg("ErrBatchLevel", {c.text}));
        }
    }
}

TEST_F(BatchMode, MissingSwitchesAreReportedAndTheLevelStaysAsItWas) {
    // The profile says level 2 and the shell says 1, so the kept value 1 below shows that the
    // profile was not consulted.
    geladene_Profileinstellungen()[kSetDirLevel].value = "2";
    DirectoryLevel = 1;
    // With none of the three required switches, the base folder is empty and three messages
    // appear, in the order profile, base folder, level.
    EXPECT_EQ(prepare({"/Controlimage=1"}), "");
    EXPECT_EQ(box_texts(), (std::vector<std::string>{msg("ErrBatchProfileMissing"), msg("ErrBatchBasedirMissing"),
                                                     msg("ErrBatchLevelMissing")}));
    EXPECT_FALSE(batchmodus);
    EXPECT_TRUE(batch_unterbrochen);
    // The profile's level plays no part in a batch start.
    EXPECT_NE(setting_text(kSetDirLevel), "1");
    EXPECT_EQ(DirectoryLevel, 1);
}

TEST_F(BatchMode, ControlImageOnlyForTheExactWords) {
    // Only 1 and the upper-case words switch the control image on.
    for (const char* word : {"1", "T", "W", "TRUE", "WAHR"}) {
        prepare({"/Profile=Voreinstellung", "/Basedir=/x", "/Level=0", std::string("/Controlimage=") + word});
        EXPECT_TRUE(startdialog().kontrollbild) << word;
    }
    // startdialog is not reset between these calls, so each false result shows that a non-matching
    // word clears the flag a matching word set earlier.
    for (const char* word : {"true", "wahr", "yes", "0", ""}) {
        prepare({"/Profile=Voreinstellung", "/Basedir=/x", "/Level=0", std::string("/Controlimage=") + word});
        EXPECT_FALSE(startdialog().kontrollbild) << word;
    }
}

TEST_F(BatchMode, OverridesReplacePrefixOrAppend) {
    geladene_Profileinstellungen()[kSetKommentar].value = "mid";
    // A $ before the name puts the text before the profile's value, and a $ after the name appends
    // it; the plain name, here in lower case, replaces the value.
    prepare({"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/thumb_dirname=small", "/$KOMMENTAR=pre-",
             "/KOMMENTAR$=-post", "/$THUMB_SIZE=1"});
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_FALSE(batch_kommandozeile_fehlerhaft);
    EXPECT_EQ(setting_text(kSetThumbDirname), "small");
    EXPECT_EQ(setting_text(kSetKommentar).rfind("pre-", 0), 0u);
    EXPECT_TRUE(setting_text(kSetKommentar).ends_with("-post"));
    // The prefix 1 goes before the default size 120, giving 1120, which is still a number.
    EXPECT_EQ(setting_text(kSetThumbSize), "1120");
}

// An override that names no setting, or gives a setting that holds a number
// something else, makes the command line faulty: one message, and none of
// the overrides is applied.
TEST_F(BatchMode, FaultyOverridesAreReportedAndNoneIsApplied) {
    struct Case {
        std::string faulty;
        std::string message;
    };
    const Case cases[] = {
        {"/THUMB_SIZ=200", msg("ErrBatchSettingUnknown", {"THUMB_SIZ"})},
        {"/THUMB_SIZE=abc", msg("ErrBatchSettingNumber", {"THUMB_SIZE", "abc"})},
        {"/PNG=abc", msg("ErrBatchSettingNumber", {"PNG", "abc"})},
        {"/JPG=", msg("ErrBatchSettingNumberEmpty", {"JPG"})},
        {"/GENERATE_CLONES=yes", msg("ErrBatchSettingNumber", {"GENERATE_CLONES", "yes"})},
        {"/THUMB_SIZE$=x", msg("ErrBatchSettingNumber", {"THUMB_SIZE", "120x"})},
        {"/THUMB_QUALITY=99999999999", msg("ErrBatchSettingTooLarge", {"THUMB_QUALITY", "99999999999"})},
        {"/THUMB_SIZE=-1", msg("ErrBatchSettingNegative", {"THUMB_SIZE", "-1"})},
    };
    for (const Case& c : cases) {
        port.boxes.clear();
        batch_unterbrochen = false;
        // The valid /THUMB_DIRNAME=small before the faulty switch must stay unapplied.
        prepare({"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/THUMB_DIRNAME=small", c.faulty});
        ASSERT_EQ(port.boxes.size(), 1u) << c.faulty;
        EXPECT_EQ(port.boxes[0].text, c.message) << c.faulty;
        EXPECT_TRUE(batch_kommandozeile_fehlerhaft) << c.faulty;
        EXPECT_FALSE(batchmodus) << c.faulty;
        EXPECT_EQ(setting_text(kSetThumbDirname), "thumbs") << c.faulty;
        // Neither the settings in use nor the loaded profile settings take the override.
        EXPECT_EQ(geladene_Profileinstellungen()[kSetThumbDirname].value, "thumbs") << c.faulty;
    }
    // A setting that names the pages' extension or a folder of the gallery
    // is not left empty; a text put before or after its value keeps it.
    for (const char* key : {"HTML_EXTENSION", "THUMB_DIRNAME", "CLONE_PATH", "HTML_BASE", "DECO_PATH"}) {
        port.boxes.clear();
        batch_unterbrochen = false;
        // An empty plain value of these settings is refused.
        prepare({"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/THUMB_DIRNAME=small",
                 std::string("/") + key + "="});
        ASSERT_EQ(port.boxes.size(), 1u) << key;
        EXPECT_EQ(port.boxes[0].text, msg("ErrBatchSettingEmpty", {key})) << key;
        EXPECT_TRUE(batch_kommandozeile_fehlerhaft) << key;
        EXPECT_EQ(setting_text(kSetThumbDirname), "thumbs") << key;
    }
    port.boxes.clear();
    batch_unterbrochen = false;
    // An empty prefix or suffix leaves the value as it was, and an empty KOMMENTAR is accepted
    // because it is not among the settings that must not be empty.
    prepare({"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/HTML_EXTENSION$=", "/$THUMB_DIRNAME=",
             "/KOMMENTAR=", "/HTML_DEFAULT=start"});
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_FALSE(batch_kommandozeile_fehlerhaft);
    EXPECT_EQ(setting_text(kSetHtmlExtension), "html");
    EXPECT_EQ(setting_text(kSetThumbDirname), "thumbs");
    // A text setting takes any text; VERSION holds a version text.
    port.boxes.clear();
    batch_unterbrochen = false;
    prepare({"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/FILTER=abc", "/VERSION=2.11.02"});
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_FALSE(batch_kommandozeile_fehlerhaft);
}

// What a refused command line says, in the user's language: the setting and
// what it wants (never an inner routine's name), a number past the 32-bit
// range as too large or too small, an empty value of the profile, base
// folder or level switch as empty, each on one line.
TEST_F(BatchMode, RefusalsSayWhatTheSwitchWantsInTheUsersLanguage) {
    struct Case {
        std::vector<std::string> switches;
        const char* german;
        const char* english;
    };
    // 2147483648 is one past the largest 32-bit value and -2147483649 is one below the smallest;
    // CLONE_SIZE, as a size, refuses any negative number.
    const Case cases[] = {
        {{"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/THUMB_SIZE=x"},
         "Einstellung THUMB_SIZE verlangt eine Zahl, nicht „x“",
         "Setting THUMB_SIZE wants a number, not \"x\""},
        {{"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/JPG="},
         "Einstellung JPG verlangt eine Zahl, der Wert ist leer",
         "Setting JPG wants a number, the value is empty"},
        {{"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/THUMB_SIZE=2147483648"},
         "Einstellung THUMB_SIZE: 2147483648 ist zu groß, höchstens 2147483647",
         "Setting THUMB_SIZE: 2147483648 is too large, at most 2147483647"},
        {{"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/THUMB_QUALITY=-2147483649"},
         "Einstellung THUMB_QUALITY: -2147483649 ist zu klein, mindestens -2147483648",
         "Setting THUMB_QUALITY: -2147483649 is too small, at least -2147483648"},
        {{"/Profile=Voreinstellung", "/Basedir=/x", "/Level=1", "/CLONE_SIZE=-1"},
         "Einstellung CLONE_SIZE ist eine Größe: 0 oder mehr, nicht -1",
         "Setting CLONE_SIZE is a size: 0 or more, not -1"},
        {{"/Profile=", "/Basedir=/x", "/Level=1"}, "Profilname ist leer: /Profile= nennt kein Profil",
         "The profile name is empty: /Profile= names no profile"},
        {{"/Profile=Voreinstellung", "/Basedir=", "/Level=1"},
         "Name des Basisverzeichnisses ist leer: /Basedir= nennt keinen Ordner",
         "The name of the base directory is empty: /Basedir= names no folder"},
        {{"/Profile=Voreinstellung", "/Basedir=/x", "/Level="}, "Auswerte-Level ist leer: /Level= braucht 0, 1 oder 2",
         "The directory level is empty: /Level= needs 0, 1 or 2"},
    };
    // The English texts are loaded from the source tree, since the English half of the loop cannot
    // run without them.
    ASSERT_NE(sprachen().AddFile((fs::path(GALVORA_SOURCE_DIR) / "resources" / "languages" / "english.lng").string()),
              nullptr);
    // Its destructor selects German again and drops English even when an ASSERT in the loop ends
    // the test early, so later tests keep the German texts.
    struct BackToGerman {
        ~BackToGerman() {
            sprache_waehlen("de");
            sprachen().remove("en");
        }
    } back_to_german;
    for (const char* language : {"de", "en"}) {
        sprache_waehlen(language);
        for (const Case& c : cases) {
            port.boxes.clear();
            batch_unterbrochen = false;
            prepare(c.switches);
            const std::string wanted = std::string(language) == "de" ? c.german : c.english;
            ASSERT_EQ(port.boxes.size(), 1u) << wanted;
            EXPECT_EQ(port.boxes[0].text, wanted);
            EXPECT_TRUE(batch_kommandozeile_fehlerhaft) << wanted;
        }
    }
}

TEST_F(BatchMode, TheDefaultProfileAnswersToItsNameInEveryLanguage) {
    ASSERT_NE(sprachen().AddFile((fs::path(GALVORA_SOURCE_DIR) / "resources" / "languages" / "english.lng").string()),
              nullptr);
    struct RemoveEnglish {
        ~RemoveEnglish() { sprachen().remove("en"); }
    } remove_english;
    // The German name, the English name and its lower-case form all select the built-in profile.
    for (const char* name : {"Voreinstellung", "Default", "default"}) {
        port.boxes.clear();
        batch_unterbrochen = false;
        prepare({std::string("/Profile=") + name, "/Basedir=/x", "/Level=1"});
        EXPECT_TRUE(port.boxes.empty()) << name;
        EXPECT_EQ(aktuelles_profil()->art(), kProfileDefault) << name;
        // Each name is stored for the session as the same empty entry, not as the text given.
        EXPECT_EQ(registry_lesen("LastSession", "profile", "unset"), "") << name;
    }
}

TEST_F(BatchMode, ARelativeBaseFolderIsTakenFromTheCurrentFolder) {
    const std::string here = fs::current_path().string();
    // A relative folder is joined to the current folder and normalised: ./ and a/.. vanish, and
    // trailing slashes are dropped.
    for (const char* given : {"R1", "./R1", "R1/", "R1//", "a/../R1"})
        EXPECT_EQ(prepare({"/Profile=Voreinstellung", std::string("/Basedir=") + given, "/Level=1"}), here + "/R1") << given;
    EXPECT_EQ(prepare({"/Profile=Voreinstellung", "/Basedir=/pics/", "/Level=1"}), "/pics");
    // The trailing slash goes from /pics/, but the root keeps its only slash.
    EXPECT_EQ(prepare({"/Profile=Voreinstellung", "/Basedir=/", "/Level=1"}), "/");
}

TEST_F(BatchMode, AnUnknownProfileLoadsTheDefaultAndSkipsTheOverrides) {
    // An unknown profile name is the only fault here, so exactly one message is expected.
    prepare({"/Profile=Nowhere", "/Basedir=/x", "/Level=1", "/THUMB_DIRNAME=small"});
    ASSERT_EQ(port.boxes.size(), 1u);
    // The message lists the profiles there are, the built-in one first.
    EXPECT_EQ(port.boxes[0].text, msg("ErrBatchProfileCollection", {"Nowhere", profilnamen_liste()}));
    EXPECT_EQ(profilnamen_liste().rfind(inq("Global", "ProfileDefaultname"), 0), 0u) << profilnamen_liste();
    EXPECT_EQ(aktuelles_profil()->art(), kProfileDefault);
    // The default profile's thumbs folder shows that the override was skipped.
    EXPECT_EQ(setting_text(kSetThumbDirname), "thumbs");
    EXPECT_FALSE(batchmodus);
}

}  // namespace
}  // namespace galvora::testing
