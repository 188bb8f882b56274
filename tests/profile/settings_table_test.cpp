/*
 * Checks the settings table: 197 entries at fixed indices, some of them spare, with exact
 * defaults, captions that follow the language, and a setter that counts only byte-exact changes
 * and rejects indices outside the table. The fixture defines the keys, copies the loaded table
 * into the working one and clears profil_geaendert, so each test starts with both tables at their
 * defaults and nothing marked as changed. One test reads settings_list.h through a macro to check
 * names and indices against the keys.
 */
#include "profile/settings_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "foundation/error.h"
#include "foundation/language.h"
#include "profile/profile_lists.h"
#include "profile_test_env.h"

namespace galvora {
namespace {

// Expected default for each of the HTML head settings below; lines are separated by "\r\n".
const std::string kHeadUtf8 =
    "<meta name=\"generator\" content=\"Galvora\">\r\n"
    "<meta name=\"keywords\" content=\"Galvora\">\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";

class SettingsTableTest : public testing::ProfileSandbox {
protected:
    void SetUp() override {
        ProfileSandbox::SetUp();
        // Defining the keys resets the loaded table to its defaults; the working table is then
        // copied from it because defining leaves the working table as it was.
        profil_schluessel_definieren();
        Profileinstellungen() = geladene_Profileinstellungen();
        profil_geaendert = false;
    }
};

TEST_F(SettingsTableTest, HasKeyedAndSpareEntriesAtFixedIndices) {
    const auto& table = geladene_Profileinstellungen();
    ASSERT_EQ(table.size(), 197u);
    // Indices with neither key nor value; the other 188 entries must each have a key that is not
    // used by any other entry.
    const std::set<int> spare = {0, 124, 142, 143, 147, 148, 174, 175, 196};
    std::set<std::string> keys;
    int keyed = 0;
    for (int i = 0; i < 197; ++i) {
        const auto& entry = table[static_cast<size_t>(i)];
        if (spare.count(i)) {
            EXPECT_TRUE(entry.key.empty()) << i;
            EXPECT_TRUE(entry.value.empty()) << i;
        } else {
            EXPECT_FALSE(entry.key.empty()) << i;
            keys.insert(entry.key);
            ++keyed;
        }
    }
    EXPECT_EQ(keyed, 188);
    EXPECT_EQ(keys.size(), 188u) << "keys must be unique";
    // The definitions list has exactly one line for each keyed entry.
    EXPECT_EQ(setting_definitions().size(), 188u);
}

// The name of every line of the settings list follows from its key by the
// list's rule ("kSet" and the key's words, each with only its first letter in
// upper case), and every index is the line's own and lies in the table.
TEST(SettingsList, NamesFollowTheirKeysAndIndicesAreUnique) {
    struct Line {
        int index;
        std::string name;
        std::string key;
    };
    // Each GALVORA_SETTING line expands to {index, "kSet" followed by its name, key}, so every
    // line of the list is checked.
    const Line lines[] = {
#define GALVORA_SETTING(index, name, key, default_value, caption, caption_key) {index, "kSet" #name, key},
#include "profile/settings_list.h"
#undef GALVORA_SETTING
    };
    // Rebuilds the expected name from the key: underscores are dropped and each word is
    // capitalised, so "THUMB_FRAMEFILLCOLOR" gives "kSetThumbFramefillcolor".
    auto name_of = [](const std::string& key) {
        std::string name = "kSet";
        bool word_start = true;
        for (char c : key) {
            if (c == '_') {
                word_start = true;
                continue;
            }
            // The cast to unsigned char keeps toupper and tolower defined for bytes above 127.
            const auto byte = static_cast<unsigned char>(c);
            name += static_cast<char>(word_start ? std::toupper(byte) : std::tolower(byte));
            word_start = false;
        }
        return name;
    };
    std::set<int> indices;
    for (const Line& line : lines) {
        EXPECT_EQ(line.name, name_of(line.key)) << line.key;
        EXPECT_GE(line.index, 0) << line.name;
        EXPECT_LT(line.index, kProfileEntryCount) << line.name;
        // insert reports false for an index that is already in the set, which marks a duplicate.
        EXPECT_TRUE(indices.insert(line.index).second) << line.name << ": index " << line.index << " given twice";
    }
}

// The page templates deliberately escape every name they write ("&", "<",
// ">" and '"'): a picture or folder name from a stranger's tree must never
// become live markup in the page. The first and last references of thumbnail
// pages reach scripts as plain names, so their links encode them.
TEST_F(SettingsTableTest, DefaultsAreExact) {
    struct Case {
        Setting index;
        const char* key;
        std::string value;
    };
    const Case cases[] = {
        {kSetVersion, "VERSION", "0"},
        {kSetKommentar, "KOMMENTAR", ""},
        {kSetJpg, "JPG", "1"},
        {kSetJp2, "JP2", "0"},
        {kSetEmfExt, "EMF_EXT", "EMF,WMF"},
        {kSetRawExt, "RAW_EXT", "CR2,CRW,DCR,DNG,MRW,NEF,ORF,PEF,RAF,RAW,SRF,SR2"},
        {kSetFilter, "FILTER", "*"},
        {kSetThumbFramefillcolor, "THUMB_FRAMEFILLCOLOR", "16777215"},
        {kSetCloneFilter, "CLONE_FILTER", "-2"},
        {kSetDecoSource, "DECO_SOURCE", "standard"},
        {kSetHtmlBildPrintDate, "HTML_BILD_PRINT_DATE", "1"},
        {kSetHtmlIndexHead, "HTML_INDEX_HEAD", kHeadUtf8},
        {kSetHtmlIndexTableOpen, "HTML_INDEX_TABLE_OPEN",
         "<table align=\"center\" border=\"0\" cellpadding=\"5\" cellspacing=\"0\">\r\n"},
        {kSetHtmlIndexTable, "HTML_INDEX_TABLE", "align=\"center\" border=\"0\" cellpadding=\"5\" cellspacing=\"0\""},
        {kSetHtmlFrameHead, "HTML_FRAME_HEAD", kHeadUtf8},
        {kSetHtmlHead, "HTML_HEAD", kHeadUtf8},
        {kSetHtmlFirst, "HTML_FIRST",
         "<a href=\"{urlencode(first_ref)}\"><img src=\"{deco_ref}/gesamtanfang.gif\" style=\"border-style:none\" "
         "alt=\"{replace(replace(replace(replace(first_doc, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}\" title=\"{replace(replace(replace(replace(first_doc, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}\"></a> "},
        {kSetHtmlNext, "HTML_NEXT",
         " <a href=\"{next_ref}\"><img src=\"{deco_ref}/rechts.gif\" style=\"border-style:none\" "
         "alt=\"{replace(replace(replace(replace(next_doc, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}\" title=\"{replace(replace(replace(replace(next_doc, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}\"></a>"},
        {kSetHtmlPathLast, "HTML_PATH_LAST",
         " <a href=\"{urlencode(last_path_ref)}\"><img src=\"{deco_ref}/pfadende.gif\" style=\"border-style:none\" "
         "alt=\"{replace(replace(replace(replace(last_path_doc, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}\" title=\"{replace(replace(replace(replace(last_path_doc, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}\"></a> "},
        {kSetHtmlThumbPicTag, "HTML_THUMB_PIC_TAG",
         "<a href=\"{src_ref}\"><img src=\"{thumb_ref}\" style=\"border-style:none\" width=\"{thumb_dimx}\" "
         "height=\"{thumb_dimy}\" alt=\"{replace(replace(replace(replace(file, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}\" title=\"{replace(replace(replace(replace(file, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}\"><br><font size=\"1\">{replace(replace(replace(replace(FILE, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}</font></a><br>"
         "<font size=\"1\">{DIM}<br>{SIZE_BYTE} Bytes</font>"},
        {kSetHtmlPicHead, "HTML_PIC_HEAD", kHeadUtf8},
        {kSetHtmlPicTitle, "HTML_PIC_TITLE", "Galvora - {replace(replace(replace(replace(doc, \"&\", \"&amp;\"), \"<\", \"&lt;\"), \">\", \"&gt;\"), \"\"\"\", \"&quot;\")}"},
        {kSetHtmlPicNextNext, "HTML_PIC_NEXT_NEXT", "</div><br>"},
        {kSetHtmlPicPostpic, "HTML_PIC_POSTPIC", ""},
        {kSetHtmlPicFooter, "HTML_PIC_FOOTER", ""},
    };
    // Both the key and the value are compared, so a setting that moved to another index fails here
    // too.
    const auto& table = geladene_Profileinstellungen();
    for (const auto& c : cases) {
        EXPECT_EQ(table[c.index].key, c.key) << c.index;
        EXPECT_EQ(table[c.index].value, c.value) << c.index;
    }
}

TEST_F(SettingsTableTest, TemplateCaptionsAndTypeNames) {
    // Captions are indexed like the table; extension entries show their plain format name.
    const auto& captions = profileintrag_beschreibung();
    EXPECT_EQ(captions[kSetBmpExt], "BMP");
    EXPECT_EQ(captions[kSetTifExt], "TIF");
    EXPECT_EQ(captions[kSetVersion], "");
    EXPECT_EQ(captions[kSetHtmlIndexTable], "") << "older-profile attribute entries have no caption";
    EXPECT_FALSE(captions[kSetHtmlIndexHead].empty());
    EXPECT_FALSE(captions[kSetHtmlPicFooter].empty());
    int with_caption = 0;
    // Counts the captioned entries in the template range, from the index head to the picture page
    // footer.
    for (int i = kSetHtmlIndexHead; i <= kSetHtmlPicFooter; ++i)
        with_caption += captions[static_cast<size_t>(i)].empty() ? 0 : 1;
    EXPECT_EQ(with_caption, 60);
}

TEST_F(SettingsTableTest, LanguageSwitchReloadsCaptionsButNotValues) {
    // The German texts are created if absent, so the German captions below exist.
    if (sprache_deutsch() == nullptr) deutsche_texte_anlegen();
    sprache_waehlen("de");
    EXPECT_EQ(profileintrag_beschreibung()[kSetHtmlIndexHead], "Dokumentenkopf");
    EXPECT_EQ(profil_titel_speichern(), "Profil speichern");

    if (sprachen().item(std::string_view("en")) == nullptr) {
        ASSERT_NE(sprachen().AddFile(GALVORA_SOURCE_DIR "/resources/languages/english.lng"), nullptr);
    }
    // A user value set before the switch must not be overwritten by it.
    profilwert_setzen(kSetHtmlIndexHead, "mine");
    sprache_waehlen("en");
    EXPECT_EQ(profileintrag_beschreibung()[kSetHtmlIndexHead], "Document head");
    EXPECT_EQ(profil_titel_speichern(), "Save profile");
    EXPECT_EQ(profilwert(kSetHtmlIndexHead), "mine");
    EXPECT_EQ(geladene_Profileinstellungen()[kSetHtmlIndexHead].key, "HTML_INDEX_HEAD");
    // Captions that are plain format names stay the same in every language.
    EXPECT_EQ(profileintrag_beschreibung()[kSetBmpExt], "BMP");
    sprache_waehlen("de");
}

// Deliberately byte for byte: a change in case only ("html" to "HTML") is a
// real change of a folder name and would be lost if compared without case.
TEST_F(SettingsTableTest, SetterMarksOnlyRealChanges) {
    // "120" equals the default, so setting it is not a change.
    profilwert_setzen(kSetThumbSize, "120");
    EXPECT_FALSE(profil_geaendert) << "same text is no change";

    // Numbers are stored as text: 5 becomes "5", -12 becomes "-12", 0.25 becomes "0.25", and 3.0
    // becomes "3" with no trailing zero.
    profilwert_setzen(kSetThumbSize, 5);
    EXPECT_EQ(profilwert(kSetThumbSize), "5");
    EXPECT_TRUE(profil_geaendert);

    profil_geaendert = false;
    // "05" differs from "5" byte by byte, so it counts as a change even though the number is the
    // same.
    profilwert_setzen(kSetThumbSize, "05");
    EXPECT_EQ(profilwert(kSetThumbSize), "05");
    EXPECT_TRUE(profil_geaendert) << "\"5\" to \"05\" is a change";

    profil_geaendert = false;
    profilwert_setzen(kSetFilter, "*");
    EXPECT_FALSE(profil_geaendert);
    profilwert_setzen(kSetHtmlBase, "HTML");
    EXPECT_TRUE(profil_geaendert) << "case counts";

    profilwert_setzen(kSetCloneSize, -12);
    EXPECT_EQ(profilwert(kSetCloneSize), "-12");
    profilwert_setzen(kSetCloneWidth, 0.25);
    EXPECT_EQ(profilwert(kSetCloneWidth), "0.25");
    profilwert_setzen(kSetCloneHeight, 3.0);
    EXPECT_EQ(profilwert(kSetCloneHeight), "3");
}

TEST_F(SettingsTableTest, SetterRefusesIndicesOutsideTheTable) {
    // Each index outside 0 to 196 throws GalvoraError with number 9, and the change flag stays
    // unset.
    for (int index : {-1, 197, 1000}) {
        profil_geaendert = false;
        try {
            profilwert_setzen(static_cast<Setting>(index), "x");
            ADD_FAILURE() << index;
        } catch (const GalvoraError& e) {
            EXPECT_EQ(e.number(), 9);
        }
        EXPECT_FALSE(profil_geaendert);
    }
    // The last index is spare but still in range, so it can be written and read back.
    const auto last_spare = static_cast<Setting>(kProfileEntryCount - 1);
    profilwert_setzen(last_spare, "spare");
    EXPECT_EQ(profilwert(last_spare), "spare");
}

TEST_F(SettingsTableTest, DefiningLeavesTheWorkingTableAndEmptiesLoadedLists) {
    profilwert_setzen(kSetThumbSize, "300");
    geladene_Profileinstellungen()[kSetThumbSize].value = "999";
    // Loaded-side state is filled so the test can show that defining the keys clears it.
    LoadedProfileModules().add("m", "x", 2);
    profil_ungespeichert = true;

    profil_schluessel_definieren();

    EXPECT_EQ(profilwert(kSetThumbSize), "300");
    // The loaded value of 999 is reset to the default of 120, while the working value of 300 is
    // left as it was.
    EXPECT_EQ(geladene_Profileinstellungen()[kSetThumbSize].value, "120");
    EXPECT_EQ(LoadedProfileModules().count(), 0);
    EXPECT_FALSE(LoadedProfileModules().verändert());
    EXPECT_EQ(LoadedCloneEffects().count(), 0);
    EXPECT_FALSE(profil_ungespeichert);
    EXPECT_FALSE(profil_geaendert);
}

}  // namespace
}  // namespace galvora
