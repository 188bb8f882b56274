/*
 * Tests the profile text format and the loading and saving built on it. profile_text writes the
 * settings table, the effect list and the script modules as CRLF lines of "KEY=value", with "+"
 * lines for a value's further lines and "!*"/"!+" lines for modules. profile_lines_einlesen reads
 * such lines into the global loaded table and lists and returns where each entry came from;
 * profil_aktualisieren uses that to name the line of a value an upgrade step can't convert. The
 * file tests go through profil_laden and profil_speichern in the sandbox's folders, where every
 * failure shows one message box on port and a failed load leaves the default profile current.
 */
#include "profile/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/error.h"
#include "foundation/program_info.h"
#include "foundation/registry.h"
#include "foundation/text_codec.h"
#include "profile/border.h"
#include "profile/image_stamp.h"
#include "profile/picture_effect.h"
#include "profile/profile_hooks.h"
#include "profile/profile_lists.h"
#include "profile/profiles.h"
#include "profile/text_stamp.h"
#include "profile_test_env.h"
#include "foundation/file_size_limit.h"

namespace galvora {
namespace {

using testing::ProfileSandbox;

// Reads lines into a freshly defined table and the loaded lists; the line
// each entry came from.
ProfileEntryOrigins read_lines(const std::vector<std::string>& lines) {
    // The keys are defined afresh before each read, so nothing that fill_everything or an earlier
    // test put into the table carries over; the spare-entry check in the round-trip test depends
    // on this.
    profil_schluessel_definieren();
    return profile_lines_einlesen(lines, geladene_Profileinstellungen(), LoadedCloneEffects(), LoadedProfileModules());
}

const std::string& loaded(Setting index) { return geladene_Profileinstellungen()[index].value; }

// The sandbox provides root, user_dir, system_dir, the message port and write_profile for each
// test.
class ProfileFileTest : public ProfileSandbox {};

// Fills the loaded table, the working effect list and the loaded modules with
// values that exercise every part of the format.
void fill_everything() {
    auto& table = geladene_Profileinstellungen();
    // Line breaks at both ends of a value must come back; a leading or trailing break is where
    // continuation lines most easily lose one.
    table[kSetKommentar].value = "\r\nBeschreibung mit Umbruch\r\n";
    // Blanks at both ends of the value must stay, even though the reader strips the blanks around
    // keys.
    table[kSetFilter].value = " *.jpg ";
    // The leading zero must stay, since values are kept as text.
    table[kSetThumbSize].value = "05";
    table[kSetClonePath].value = "/home/me/clones";
    table[kSetHtmlIndexHead].value = "<meta a>\r\n\r\n<meta b>\r\n";
    // Non-ASCII text checks that the writer and the reader use the same encoding.
    table[kSetHtmlPicPostpic].value = "Ünïcödé € text";
    table.back().value = "spare, never written";  // the last index is spare

    // The working list is global and may still hold effects from an earlier test.
    auto& effects = WorkingCloneEffects();
    effects.clear();
    auto text = std::make_shared<CTextStamp>();
    text->Description("Copyright");
    text->Text("(c) {year}\r\nsecond line\r\n");
    text->Font("DejaVu Sans");
    text->Height(22);
    text->Color(0x102030);
    text->BorderWidth(3);
    effects.add(text);
    auto stamp = std::make_shared<CImageStamp>();
    stamp->Description("Logo");
    // An empty name gives a property line with nothing after the equals sign.
    stamp->Name("");
    stamp->Strecken(1);
    stamp->TransparenzFarbtoleranz(195075);
    effects.add(stamp);
    auto border = std::make_shared<CBorder>();
    border->Description("Rahmen");
    border->RahmenArt(1);
    // A negative offset checks that its sign comes back.
    border->OffsetUnten(-4);
    border->Bildverteilung(1);
    effects.add(border);
    auto effect = std::make_shared<CBildEffekt>();
    effect->Description("Gamma");
    effect->Bildeffektart(1);
    // Element 10 is the highest index the reader takes; 11 fails with error 9 in the bad-lines
    // test.
    effect->DoubleArray(1, 1.25);
    effect->DoubleArray(10, -0.001);
    effect->LongArray(10, -7);
    effects.add(effect);

    auto& modules = LoadedProfileModules();
    modules.clear();
    // Leading empty lines, an empty text and a trailing break are the module texts whose lines are
    // easiest to lose. The compiled status of the first is not carried through the text: all of
    // them read back as not compiled.
    modules.add("leading", "\r\n\r\nfunction f()\r\n  return 1\r\nend", kModuleCompiled);
    modules.add("empty", "", kModuleNotCompiled);
    modules.add("trailing", "x = 1\r\n", kModuleNotCompiled);
}

TEST_F(ProfileFileTest, WrittenTextReadsBackByteForByte) {
    fill_everything();
    // A copy, because reading refills the global table that the text came from.
    const Profiltabelle written_table = geladene_Profileinstellungen();
    const std::string text = profile_text(written_table, WorkingCloneEffects(), LoadedProfileModules());
    EXPECT_EQ(text.find("spare, never written"), std::string::npos);
    EXPECT_TRUE(text.starts_with("VERSION=")) << "VERSION comes first";

    ZNModule written_modules;
    // The modules are cloned for the same reason: read_lines replaces the loaded ones.
    LoadedProfileModules().clone(written_modules);

    // split_lines cuts the CRLF text into the single lines the reader takes.
    read_lines(split_lines(text));

    const auto last_spare = static_cast<Setting>(kProfileEntryCount - 1);
    // Every entry from 1 up to the spare one must match byte for byte, which includes blanks,
    // leading zeros and line breaks.
    for (int i = 1; i < last_spare; ++i) {
        EXPECT_EQ(loaded(static_cast<Setting>(i)), written_table[static_cast<size_t>(i)].value) << i;
    }
    EXPECT_EQ(loaded(last_spare), "");
    ASSERT_EQ(LoadedProfileModules().count(), written_modules.count());
    for (long i = 1; i <= written_modules.count(); ++i) {
        EXPECT_EQ(LoadedProfileModules().item(i)->Name(), written_modules.item(i)->Name());
        EXPECT_EQ(LoadedProfileModules().item(i)->inhalt(), written_modules.item(i)->inhalt()) << i;
        EXPECT_EQ(LoadedProfileModules().item(i)->status(), kModuleNotCompiled);
    }
    // The four effects come back in the order written, each as its own class, so the casts check
    // the kind as well as the order.
    ASSERT_EQ(LoadedCloneEffects().count(), 4);
    auto text2 = std::dynamic_pointer_cast<CTextStamp>(LoadedCloneEffects().item(1));
    ASSERT_TRUE(text2);
    EXPECT_EQ(text2->Text(), "(c) {year}\r\nsecond line\r\n");
    auto effect2 = std::dynamic_pointer_cast<CBildEffekt>(LoadedCloneEffects().item(4));
    ASSERT_TRUE(effect2);
    EXPECT_EQ(effect2->DoubleArray(1), 1.25);
    EXPECT_EQ(effect2->DoubleArray(10), -0.001);

    // The effects written again give the same text: every property survived.
    EXPECT_EQ(profile_text(geladene_Profileinstellungen(), LoadedCloneEffects(), LoadedProfileModules()), text);
}

TEST_F(ProfileFileTest, WriterFormatsLinesAsTheFileExpects) {
    // Only VERSION and one multi-line entry are filled, which keeps the expected text short enough
    // to spell out.
    Profiltabelle table{};
    table[kSetVersion] = {"VERSION", "2.11.02"};
    // A value ending in CRLF ends with an empty "+" line, so its last break is kept.
    table[kSetHtmlIndexHead] = {"HTML_INDEX_HEAD", "a\r\nb\r\n"};
    CCloneEffekte effects;
    auto effect = std::make_shared<CBildEffekt>();
    // Only element 1 of the doubles changes; the description "Imageeffect", type 0 and the long
    // values seen below are what a new effect writes.
    effect->DoubleArray(1, 0.5);
    effects.add(effect);
    ZNModule modules;
    modules.add("m", "one\r\ntwo", 2);
    modules.add("e", "", 2);

    const std::string text = profile_text(table, effects, modules);
    // A multi-line value is written as its key line with the first line, then one "+" line for
    // each further line.
    EXPECT_NE(text.find("VERSION=2.11.02\r\nHTML_INDEX_HEAD=a\r\n+b\r\n+\r\n"), std::string::npos);
    EXPECT_NE(text.find("IMAGE_EFFECT_DESCRIPTION=Imageeffect\r\nIMAGE_EFFECT_TYPE=0\r\n"
                        "IMAGE_EFFECT_LONGVALUE_01=50\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("IMAGE_EFFECT_LONGVALUE_10=0\r\nIMAGE_EFFECT_DOUBLEVALUE_01=0.5\r\n"), std::string::npos)
        << "doubles are written with a point";
    // A module is written as a "!*" name line and one "!+" line per line of its text; an empty
    // module still gets one empty "!+" line, so a module is never written with no content lines at
    // all.
    EXPECT_TRUE(text.ends_with("!*m\r\n!+one\r\n!+two\r\n!*e\r\n!+\r\n"));
}

TEST_F(ProfileFileTest, LinesAreRecognisedByTheirBeginning) {
    // A "+" line before any key goes to the spare entry. A "*" line is a comment even when it
    // holds a key, and lines without "=" or with an unknown key are skipped. Of the two "+" lines
    // after an unknown key, the one before any text stamp exists is dropped, while the one after
    // the stamp's text joins that text.
    read_lines({
        "+goes to the spare entry",
        "* comment THUMB_SIZE=1",
        "   thumb_size = 200",
        "filter= *.png",
        "HTML_PIC_HEAD=first",
        "+second",
        "   +third",
        "no equals sign here",
        "UNKNOWN_KEY=1",
        "+dropped: no text stamp yet",
        "STAMP_TEXT_HEIGHT=99",
        "STAMP_TEXT_DESCRIPTION=S",
        "STAMP_TEXT=hello",
        "UNKNOWN_KEY=2",
        "+world",
        "ENUM_PIC_POST_PIC=old key",
        "+continued",
        "CLONE_PATH=C:\\Bilder\\Klone",
        "!*Tools ",
        "!+",
        "!+  indented",
        "!*tools",
        "!+replaced",
        "JP2=1",
    });
    EXPECT_EQ(loaded(kSetThumbSize), " 200") << "key in any case without its blanks; the value keeps its first blank";
    EXPECT_EQ(loaded(kSetFilter), " *.png") << "the value keeps its first blank";
    EXPECT_EQ(loaded(kSetHtmlPicHead), "first\r\nsecond\r\nthird");
    EXPECT_EQ(loaded(kSetHtmlPicPostpic), "old key\r\ncontinued");
    EXPECT_EQ(loaded(kSetClonePath), "C:/Bilder/Klone") << "old Windows paths are read with /";
    EXPECT_EQ(loaded(kSetJp2), "1") << "only the full read forces JP2 to 0";
    ASSERT_EQ(LoadedCloneEffects().count(), 1);
    auto stamp = std::dynamic_pointer_cast<CTextStamp>(LoadedCloneEffects().item(1));
    ASSERT_TRUE(stamp);
    // HEIGHT=99 comes before the description line that creates the stamp, so the stamp keeps the
    // 15 it starts with.
    EXPECT_EQ(stamp->Height(), 15) << "a property before its description line is ignored";
    EXPECT_EQ(stamp->Text(), "hello\r\nworld");
    // Module names lose their blanks and are lower-cased, so "Tools " and "tools" are one module,
    // and the lines of the later header replace those of the earlier one.
    ASSERT_EQ(LoadedProfileModules().count(), 1) << "two headers of one name give one module";
    EXPECT_EQ(LoadedProfileModules().item(1)->Name(), "tools");
    EXPECT_EQ(LoadedProfileModules().item(1)->inhalt(), "replaced");
}

// The design drops the empty lines a module begins with (a text that is
// still empty takes the next line without a break): every later line would
// move up, and a compile error would name a line above the faulty one.
TEST_F(ProfileFileTest, ModuleKeepsItsLeadingEmptyLines) {
    // A module's text is its "!+" lines joined by CRLF: the lines "", "", "code", "" give two
    // leading breaks and one trailing break, and n's single empty line gives an empty text.
    read_lines({"!*m", "!+", "!+", "!+code", "!+", "!*n", "!+"});
    EXPECT_EQ(LoadedProfileModules().item("m")->inhalt(), "\r\n\r\ncode\r\n");
    EXPECT_EQ(LoadedProfileModules().item("n")->inhalt(), "");
}

TEST_F(ProfileFileTest, EffectTypeAfterParametersEndsWithThatKindsDefaults) {
    // The type comes after the parameters, so the defaults of type 12 replace the 3 read for
    // element 1; element 2 shows the same default of 10. Element 0 keeps its 8, and the comma
    // double is read as 0.75.
    read_lines({
        "IMAGE_EFFECT_DESCRIPTION=E",
        "IMAGE_EFFECT_LONGVALUE_01=3",
        "IMAGE_EFFECT_LONGVALUE_00=8",
        "IMAGE_EFFECT_DOUBLEVALUE_01=0,75",
        "IMAGE_EFFECT_TYPE=12",
    });
    auto effect = std::dynamic_pointer_cast<CBildEffekt>(LoadedCloneEffects().item(1));
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->LongArray(1), 10);
    EXPECT_EQ(effect->LongArray(2), 10);
    EXPECT_EQ(effect->LongArray(0), 8) << "element 0 is accepted";
    EXPECT_EQ(effect->DoubleArray(1), 0.75) << "old profiles write doubles with a comma";
}

TEST_F(ProfileFileTest, BadLinesReportTheirNumberAndText) {
    struct Case {
        const char* line;
        long error_number;
    };
    // An index of 11 gives 9; text that is not a number, an empty value included, gives 13; a
    // number too large for a long value gives 6.
    for (const Case& c : {Case{"IMAGE_EFFECT_LONGVALUE_11=1", 9}, Case{"IMAGE_EFFECT_LONGVALUE_xy=1", 13},
                          Case{"IMAGE_EFFECT_TYPE=abc", 13}, Case{"IMAGE_EFFECT_DOUBLEVALUE_02=", 13},
                          Case{"IMAGE_EFFECT_LONGVALUE_02=99999999999", 6}}) {
        try {
            read_lines({"VERSION=2.11.02", "IMAGE_EFFECT_DESCRIPTION=E", c.line});
            // Reached only when no ProfileLineFailure was thrown.
            ADD_FAILURE() << c.line;
        } catch (const ProfileLineFailure& f) {
            EXPECT_EQ(f.error_number, c.error_number) << c.line;
            EXPECT_EQ(f.line_number, 3) << c.line;
            EXPECT_EQ(f.line, c.line);
        }
    }
}

TEST_F(ProfileFileTest, OldProfilePassesEveryUpgradeStep) {
    // At 2.09.01, every upgrade step from 2.09.02 on applies. The origins record where each value
    // stood, so that upgrade errors can name its line.
    const ProfileEntryOrigins origins = read_lines({
        "VERSION=2.09.01",
        "HTML_INDEX_TABLE=border=\"1\"",
        "HTML_INDEX_TD_TAG=valign=\"top\"",
        "HTML_TABLE_TAG=border=\"2\"",
        "HTML_THUMB_TD_TAG=",
        "DECO_POOL=C:\\Pool",
        "DECO_SOURCE=blau",
        "CLONE_COPY=1",
        "CLONE_SIZE_ORIGINAL=0",
        "CLONE_SELECTED_SIDE=2",
        "THUMB_SELECTED_SIDE=0",
        "HTML_FRAME_HEAD=",
        "HTML_HEAD=<meta old>",
        "DIR_SORT=datum",
        "THUMB_SORTIERUNG=NumName",
        "DIR_SORTDIRECTION=down",
        "THUMB_SORTIERRICHTUNG=UP",
    });
    // The steps are chosen by the version passed here; the tests without a VERSION line show that
    // the table's own entry is not needed.
    profil_aktualisieren(geladene_Profileinstellungen(), "2.09.01", origins);
    const std::string meta = "<meta name=\"generator\" content=\"Galvora\">\r\n<meta name=\"keywords\" content=\"Galvora\">";
    // Old attribute entries become whole opening tags: border="1" becomes a table tag followed by
    // CRLF, and an empty attribute gives "<td >".
    EXPECT_EQ(loaded(kSetHtmlIndexTableOpen), "<table border=\"1\">\r\n");
    EXPECT_EQ(loaded(kSetHtmlIndexTdOpen), "<td valign=\"top\">");
    EXPECT_EQ(loaded(kSetHtmlThumbTableOpen), "<table border=\"2\">\r\n");
    EXPECT_EQ(loaded(kSetHtmlThumbTdOpen), "<td >");
    // The pool and the source name join into one path, with backslashes turned into slashes.
    EXPECT_EQ(loaded(kSetDecoSource), "C:/Pool/blau");
    EXPECT_EQ(loaded(kSetCloneConvert), "0") << "\"False\" from 2.09.05, then \"0\" from 2.10.00";
    EXPECT_EQ(loaded(kSetCloneSelectedSide), "1") << "set to 0, then moved up by one";
    EXPECT_EQ(loaded(kSetThumbSelectedSide), "1");
    // Each head starts with the generator and keywords meta lines; a head with text keeps it after
    // them, and the index head, which the file does not set, gets them before its own default.
    EXPECT_EQ(loaded(kSetHtmlFrameHead), meta);
    EXPECT_EQ(loaded(kSetHtmlHead), meta + "\r\n<meta old>");
    EXPECT_TRUE(loaded(kSetHtmlIndexHead).starts_with(meta + "\r\n<meta name=\"generator\""));
    // Sort names and directions become numbers, with any case of letters: datum gives 2, NumName
    // 7, down 1 and UP 0.
    EXPECT_EQ(loaded(kSetDirSort), "2");
    EXPECT_EQ(loaded(kSetThumbSortierung), "7");
    EXPECT_EQ(loaded(kSetDirSortdirection), "1");
    EXPECT_EQ(loaded(kSetThumbSortierrichtung), "0");
}

TEST_F(ProfileFileTest, OldProfileFileIsUpgradedWhenLoaded) {
    // A version before the upgrade steps, so loading must run them; the Windows script path is
    // also read with slashes.
    write_profile(user_dir, "alt", {"VERSION=2.09.04", "CLONE_COPY=1", "CLONE_SIZE_ORIGINAL=0",
                                    "CLONE_SELECTED_SIDE=0", "THUMB_SELECTED_SIDE=1", "HTML_PIC_HEAD=",
                                    "THUMB_SORTIERUNG=Datum", "ZANTOSCRIPT_FILE=D:\\Skripte\\a.zsf"});
    // add registers the profile and returns it; profil_laden reads it, upgrades it and makes it
    // current.
    profil_laden(profilliste().add(kProfileUser, "alt", user_dir.string()));
    // An empty box list means that the load reported nothing.
    EXPECT_TRUE(port.boxes.empty()) << last_box_text();
    EXPECT_EQ(aktuelles_profil()->Name(), "alt");
    EXPECT_EQ(profilwert(kSetVersion), "2.09.04") << "the version stays until the profile is saved";
    EXPECT_EQ(profilwert(kSetCloneConvert), "0");
    EXPECT_EQ(profilwert(kSetCloneSelectedSide), "1");
    // Both sides move up by one, after CLONE_SELECTED_SIDE was first set to 0.
    EXPECT_EQ(profilwert(kSetThumbSelectedSide), "2");
    EXPECT_EQ(profilwert(kSetHtmlPicHead),
              "<meta name=\"generator\" content=\"Galvora\">\r\n<meta name=\"keywords\" content=\"Galvora\">");
    EXPECT_EQ(profilwert(kSetThumbSortierung), "2");
    EXPECT_EQ(profilwert(kSetZantoscriptFile), "D:/Skripte/a.zsf");
}

// A version written by hand without its leading zeros is as old as its
// numbers say: 2.9.4 passes the steps of 2.09.05 and on, 2.9.10 that of
// 2.10.00, 2.10 none of them.
TEST_F(ProfileFileTest, HandEditedVersionPassesTheStepsItsNumbersCallFor) {
    struct Case {
        const char* version;
        const char* convert;
        const char* thumb_side;
    };
    int n = 0;
    // CLONE_CONVERT=1 in each file shows whether the step that sets it to 0 ran, and
    // THUMB_SELECTED_SIDE=1 shows whether the side moved up to 2.
    for (const Case& c : {Case{"2.9.4", "0", "2"}, Case{"2.9.10", "0", "2"}, Case{"2.10", "1", "1"}}) {
        SCOPED_TRACE(c.version);
        const std::string name = "hand" + std::to_string(++n);
        write_profile(user_dir, name, {std::string("VERSION=") + c.version, "CLONE_COPY=1", "CLONE_CONVERT=1",
                                       "CLONE_SIZE_ORIGINAL=0", "THUMB_SELECTED_SIDE=1"});
        // Boxes from the case before are cleared, so each case checks only its own load.
        port.boxes.clear();
        profil_laden(profilliste().add(kProfileUser, name, user_dir.string()));
        EXPECT_TRUE(port.boxes.empty()) << last_box_text();
        EXPECT_EQ(aktuelles_profil()->Name(), name);
        EXPECT_EQ(profilwert(kSetCloneConvert), c.convert);
        EXPECT_EQ(profilwert(kSetThumbSelectedSide), c.thumb_side);
    }
}

TEST_F(ProfileFileTest, StepsAppliedOnlyAboveTheFilesVersion) {
    // These lines have no VERSION, so only the version passed below decides which steps run.
    ProfileEntryOrigins origins = read_lines({"CLONE_COPY=1", "CLONE_SIZE_ORIGINAL=1", "CLONE_SELECTED_SIDE=3",
                                              "THUMB_SELECTED_SIDE=1", "HTML_INDEX_TABLE=x"});
    // From 2.09.04, the conversion and side steps run, but the 2.09.02 table step does not.
    profil_aktualisieren(geladene_Profileinstellungen(), "2.09.04", origins);
    EXPECT_EQ(loaded(kSetCloneConvert), "0");
    EXPECT_EQ(loaded(kSetCloneSelectedSide), "0") << "kept size: side reset after the increment";
    EXPECT_EQ(loaded(kSetThumbSelectedSide), "2");
    EXPECT_NE(loaded(kSetHtmlIndexTableOpen), "<table x>\r\n") << "the 2.09.02 step is not applied";

    // At 2.10.00, sort 17 and side 4 stay as read, while the non-numeric DIR_SORT "abc" comes out
    // as 1.
    origins = read_lines({"THUMB_SORTIERUNG=17", "DIR_SORT=abc", "CLONE_SELECTED_SIDE=4"});
    profil_aktualisieren(geladene_Profileinstellungen(), "2.10.00", origins);
    EXPECT_EQ(loaded(kSetThumbSortierung), "17");
    EXPECT_EQ(loaded(kSetDirSort), "1");
    EXPECT_EQ(loaded(kSetCloneSelectedSide), "4");
}

// The failure names the line the value stands on, as it stands there (also
// when a later line sets the same entry again, the last one counts).
TEST_F(ProfileFileTest, UpgradeOfANonNumericValueFailsAtItsLine) {
    struct Case {
        std::vector<std::string> lines;
        long line_number;
        const char* line;
    };
    // The reported line keeps its blanks and lower case as the file has them. When an entry is set
    // twice, the later line is the one named, and a bad CLONE_COPY fails at its own line.
    for (const Case& c : {Case{{"CLONE_SELECTED_SIDE=links"}, 1, "CLONE_SELECTED_SIDE=links"},
                          Case{{"VERSION=2.09.09", "  clone_selected_side = links", "HTML_HEAD=x"}, 2,
                               "  clone_selected_side = links"},
                          Case{{"CLONE_SELECTED_SIDE=1", "HTML_HEAD=x", "CLONE_SELECTED_SIDE=rechts", "DIR_SORT=1"}, 3,
                               "CLONE_SELECTED_SIDE=rechts"},
                          Case{{"CLONE_COPY=abc", "HTML_HEAD=x", "DIR_SORT=1"}, 1, "CLONE_COPY=abc"}}) {
        const ProfileEntryOrigins origins = read_lines(c.lines);
        try {
            // read_lines stands outside the try, so reading took each non-numeric text; only the
            // upgrade step fails, and always with 13.
            profil_aktualisieren(geladene_Profileinstellungen(), "2.09.09", origins);
            ADD_FAILURE() << c.line;
        } catch (const ProfileLineFailure& f) {
            EXPECT_EQ(f.error_number, 13) << c.line;
            EXPECT_EQ(f.line_number, c.line_number) << c.line;
            EXPECT_EQ(f.line, c.line);
        }
    }
}

// ---------------------------------------------------------------- files

TEST_F(ProfileFileTest, SaveAndLoadThroughTheUserFolder) {
    // A program profile is registered before its file is written to the program's folder.
    auto profile = profilliste().add(kProfileSystem, "Reise", system_dir.string());
    write_profile(system_dir, "Reise", {"VERSION=2.11.02", "THUMB_SIZE=150", "!*m", "!+x"});
    profil_laden(profile);
    EXPECT_EQ(profilwert(kSetThumbSize), "150");

    // The change is set and then taken over, so it is part of what the save writes.
    profilwert_setzen(kSetThumbWidth, "99");
    profilaenderungen_uebernehmen();
    // 1 means saved and 2 means refused or failed, as the later save tests show.
    ASSERT_EQ(profil_speichern(), 1);
    EXPECT_TRUE(port.boxes.empty()) << last_box_text();
    EXPECT_EQ(profile->art(), kProfileUser) << "saving a program profile makes it a user profile";
    EXPECT_EQ(profile->path(), user_dir.string());
    EXPECT_TRUE(std::filesystem::exists(user_dir / "Reise.qvp"));
    EXPECT_EQ(testing::file_bytes(system_dir / "Reise.qvp").find("THUMB_WIDTH"), std::string::npos)
        << "the program's profile is never written";
    // The last session remembers the profile's name in lower case.
    EXPECT_EQ(registry_lesen("LastSession", "profile", ""), "reise");
    // Saving sets VERSION to the program's version, which is why a saved profile is not upgraded
    // again.
    EXPECT_EQ(profilwert(kSetVersion), programmversion());
    EXPECT_FALSE(profil_ungespeichert);

    // This second load reads the user folder's copy, since the profile now points there.
    profil_laden(profile);
    EXPECT_EQ(profilwert(kSetThumbSize), "150");
    EXPECT_EQ(profilwert(kSetThumbWidth), "99");
    EXPECT_EQ(ProfileModules().item("m")->inhalt(), "x");
}

// A profile an older version saved had its scripts given the thumbnail
// pages' first_ref and the start page's index_ref encoded and the decimal
// degrees signed: read, its links encode them and the shipped place helper
// signs the degrees, once, for saved again it is read as it stands. So is
// every profile this version or a later one saved, whatever it holds.
TEST_F(ProfileFileTest, TextsOfAnOlderVersionAreBroughtUpToDateOnce) {
    // The place helper as an older profile holds it; the upgrade adds one sign line to it.
    const std::string helper =
        "function coordinate(tag)\r\n{\r\n  x = exifnice(tag, 0, 2, @GPS);\r\n  if (type(x) != @DOUBLE) return \"\";\r\n"
        "  return x;\r\n}";
    // This counts every "x = -x", so a second upgrade that adds another one would be caught.
    const auto signs = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("x = -x"); at != std::string::npos; at = text.find("x = -x", at + 1)) ++n;
        return n;
    };
    struct Case {
        std::string version;
        bool upgraded;
    };
    int n = 0;
    // Versions compare as numbers: a hand-edited "2.11.2" is older than
    // 2.11.03, "10.00.00" newer.
    for (const Case& c : {Case{"2.09.00", true}, Case{"2.10.05", true}, Case{"2.11.02", true}, Case{"2.11.2", true},
                          Case{" 2.9.5", true}, Case{programmversion(), false}, Case{"2.12.00", false},
                          Case{"2.11.3", false}, Case{"10.00.00", false}}) {
        // Each case writes its own file name, so no case reads another's file; " 2.9.5" with its
        // leading blank still counts as older.
        SCOPED_TRACE(c.version);
        const std::string name = "p" + std::to_string(++n);
        write_profile(user_dir, name,
                      {"VERSION=" + c.version, "HTML_FIRST=<a href=\"{first_ref}\">first</a>",
                       "HTML_FRAME_CONTENT=<a href=\"{index_ref}\">index</a>", "!*helper",
                       "!+function coordinate(tag)", "!+{", "!+  x = exifnice(tag, 0, 2, @GPS);",
                       "!+  if (type(x) != @DOUBLE) return \"\";", "!+  return x;", "!+}"});
        auto profile = profilliste().add(kProfileUser, name, user_dir.string());
        profil_laden(profile);
        EXPECT_TRUE(port.boxes.empty()) << last_box_text();
        // Only upgraded profiles get first_ref and index_ref wrapped in urlencode; current and
        // newer ones keep them bare.
        EXPECT_EQ(profilwert(kSetHtmlFirst),
                  c.upgraded ? "<a href=\"{urlencode(first_ref)}\">first</a>" : "<a href=\"{first_ref}\">first</a>");
        EXPECT_EQ(profilwert(kSetHtmlFrameContent),
                  c.upgraded ? "<a href=\"{urlencode(index_ref)}\">index</a>" : "<a href=\"{index_ref}\">index</a>");
        ASSERT_EQ(ProfileModules().count(), 1);
        const std::string read = ProfileModules().item(1)->inhalt();
        // One sign line after the upgrade and none without it; without an upgrade, the helper must
        // stay exactly as written.
        EXPECT_EQ(signs(read), c.upgraded ? 1u : 0u) << read;
        if (!c.upgraded) {
            EXPECT_EQ(read, helper);
            continue;
        }
        // Saved by this version, it reads back as it was saved.
        const std::string first = profilwert(kSetHtmlFirst), frame = profilwert(kSetHtmlFrameContent);
        // The save writes the current version, so the next load must not upgrade again and all
        // three texts read back unchanged.
        ASSERT_EQ(profil_speichern(), 1) << last_box_text();
        profil_laden(profile);
        EXPECT_EQ(profilwert(kSetVersion), programmversion());
        EXPECT_EQ(profilwert(kSetHtmlFirst), first);
        EXPECT_EQ(profilwert(kSetHtmlFrameContent), frame);
        EXPECT_EQ(ProfileModules().item(1)->inhalt(), read);
    }
}

TEST_F(ProfileFileTest, ReadForcesJp2OffAndCutsTheLastDataAtTheBar) {
    auto profile = profilliste().add(kProfileUser, "p", user_dir.string());
    write_profile(user_dir, "p", {"VERSION=2.11.02", "JP2=1"});
    // The last data holds a path with fields after "|"; the load keeps only the part before the
    // bar.
    registry_schreiben("ProfilesLastData", "p", "/pics|1|2");
    std::string shown;
    // The hook receives the title text the load shows: the product name, a dash, then the profile
    // name.
    profile_hooks().show_current_profile = [&](const std::string& text) { shown = text; };
    profil_laden(profile);
    // JP2=1 in the file reads as 0 on a full load, unlike the plain read_lines test, where it
    // stays 1.
    EXPECT_EQ(profilwert(kSetJp2), "0");
    EXPECT_EQ(registry_lesen("ProfilesLastData", "p", ""), "/pics");
    EXPECT_EQ(shown, product_name() + " - p");
}

TEST_F(ProfileFileTest, ReadsWindows1252Files) {
    auto profile = profilliste().add(kProfileUser, "alt", user_dir.string());
    // In Windows-1252, \xFC and \xDF are ü and ß; the reader turns them into UTF-8.
    std::ofstream(user_dir / "alt.qvp", std::ios::binary) << "VERSION=2.10.00\r\nKOMMENTAR=Gr\xFC\xDF" "e\r\n";
    profil_laden(profile);
    EXPECT_EQ(profilwert(kSetKommentar), "Grüße");
}

TEST_F(ProfileFileTest, DamagedProfilesFallBackToTheDefaultUntouched) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* message_start;
    };
    // The five cases are a bad effect index, a non-numeric border width, a version older than
    // 2.09.00, no VERSION line at all (reported as 0), and an old version written without its
    // leading zeros.
    const std::vector<Case> cases = {
        {"effect", {"VERSION=2.11.02", "THUMB_SIZE=1", "IMAGE_EFFECT_DESCRIPTION=E", "IMAGE_EFFECT_LONGVALUE_11=5"},
         "Fehler 9 beim Lesen der Profildatei"},
        {"line", {"VERSION=2.11.02", "BORDER_DESCRIPTION=B", "BORDER_WIDTH=breit"},
         "Fehler 13 beim Lesen der Profildatei"},
        {"old", {"VERSION=2.08.99", "THUMB_SIZE=1"}, "Die Version 2.08.99"},
        {"noversion", {"THUMB_SIZE=1"}, "Die Version 0"},
        // Written by hand without the leading zeros: older than 2.09.00.
        {"handold", {"VERSION=2.8.9", "THUMB_SIZE=1"}, "Die Version 2.8.9"},
    };
    for (const auto& c : cases) {
        // The bytes are kept to show that a failed load never rewrites the file.
        auto file = write_profile(user_dir, c.name, c.lines);
        const std::string before = testing::file_bytes(file);
        auto profile = profilliste().add(kProfileUser, c.name, user_dir.string());
        port.boxes.clear();
        profil_laden(profile);
        ASSERT_EQ(port.boxes.size(), 1u) << c.name;
        EXPECT_EQ(port.boxes[0].text.rfind(c.message_start, 0), 0u) << port.boxes[0].text;
        EXPECT_EQ(port.boxes[0].title, "Profil laden");
        // After a failure, the default profile is current with its thumb size of 120 and no
        // effects, so nothing read before the bad line survives.
        EXPECT_EQ(aktuelles_profil()->art(), kProfileDefault) << c.name;
        EXPECT_EQ(profilwert(kSetThumbSize), "120") << c.name;
        EXPECT_EQ(LoadedCloneEffects().count(), 0) << c.name;
        EXPECT_EQ(testing::file_bytes(file), before) << "the damaged file is left as it was";
        if (std::string(c.name) == "line") {
            EXPECT_NE(port.boxes[0].text.find("Zeile 3"), std::string::npos) << port.boxes[0].text;
            EXPECT_NE(port.boxes[0].text.find("BORDER_WIDTH=breit"), std::string::npos);
        }
    }

    // A profile whose file was never written fails with 53 on opening, and no file is created for
    // it.
    auto missing = profilliste().add(kProfileUser, "gone", user_dir.string());
    port.boxes.clear();
    profil_laden(missing);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text.rfind("Fehler 53 beim Öffnen der Profildatei", 0), 0u) << port.boxes[0].text;
    EXPECT_EQ(aktuelles_profil()->art(), kProfileDefault);
    EXPECT_FALSE(std::filesystem::exists(user_dir / "gone.qvp"));
}

TEST_F(ProfileFileTest, SavingIsRefusedForTheDefaultAndAMissingFolder) {
    // Loading nullptr makes the default profile current, and the default profile is never saved.
    profil_laden(nullptr);
    EXPECT_EQ(profil_speichern(), 2);
    EXPECT_EQ(last_box_text(), "Profil Voreinstellung kann nicht gespeichert werden");
    EXPECT_EQ(port.boxes.back().title, "Profil speichern");

    auto profile = profilliste().add(kProfileUser, "p", user_dir.string());
    set_aktuelles_profil(profile);
    // The user profile folder comes from the registry; when that folder is missing, the save is
    // refused and the folder is not created.
    registry_schreiben("LastSession", "userprofiledir", (root / "nowhere").string());
    EXPECT_EQ(profil_speichern(), 2);
    EXPECT_NE(last_box_text().find((root / "nowhere").string()), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root / "nowhere"));
}

TEST_F(ProfileFileTest, FailedWriteKeepsTheFlagsAndReports) {
    auto profile = profilliste().add(kProfileUser, "blocked", user_dir.string());
    set_aktuelles_profil(profile);
    // A directory standing where the profile file belongs makes creating the file fail.
    std::filesystem::create_directories(user_dir / "blocked.qvp" / "inside");
    // The unsaved flag is set beforehand, so the test shows that a failed save leaves it set.
    profil_ungespeichert = true;
    EXPECT_EQ(profil_speichern(), 2);
    EXPECT_EQ(last_box_text().rfind("Fehler ", 0), 0u) << last_box_text();
    EXPECT_NE(last_box_text().find("blocked.qvp"), std::string::npos);
    EXPECT_TRUE(profil_ungespeichert) << "nothing was saved";
    EXPECT_TRUE(std::filesystem::exists(user_dir / "blocked.qvp" / "inside"));
    EXPECT_NE(last_box_text().find("beim Erzeugen der Profildatei"), std::string::npos) << last_box_text();
}

TEST_F(ProfileFileTest, AProfileThatDoesNotFitIsAWriteFailure) {
    auto profile = profilliste().add(kProfileUser, "full", user_dir.string());
    set_aktuelles_profil(profile);
    profil_ungespeichert = true;
    {
        // The limit applies only inside this scope and is too small for a whole profile, so
        // creating the file works and writing it fails; that is reported as a write failure, and
        // no partial file is left behind.
        testing::FileSizeLimit limit(200);
        EXPECT_EQ(profil_speichern(), 2);
    }
    EXPECT_NE(last_box_text().find("beim Schreiben der Profildatei"), std::string::npos) << last_box_text();
    EXPECT_NE(last_box_text().find("full.qvp"), std::string::npos);
    EXPECT_TRUE(profil_ungespeichert) << "nothing was saved";
    EXPECT_FALSE(std::filesystem::exists(user_dir / "full.qvp"));
}

}  // namespace
}  // namespace galvora
