/*
 * Tests how MetadataDefinition::load reads a definition text into its lookup tables. The text is
 * made of "#" section headers, "+" tag lines and "!" value lines, and it fills EXIF sections,
 * maker-note tables chosen by a camera code, focal-length factors and IPTC names. Each test writes
 * its text to a temporary file through the DefinitionFile fixture. The fixture hands load a
 * callback that turns each reported Failure into the built-in German title and text, so the
 * expectations compare finished messages. The last test loads the shipped resource file and checks
 * that it covers the standard EXIF, GPS, thumbnail and IPTC tags.
 */
#include "image/metadata/metadata_definition.h"

#include <gtest/gtest.h>

#include <fstream>

#include "exif_test_support.h"
#include "foundation/error.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/program_info.h"
#include "image/metadata/picture_metadata.h"

using namespace galvora;
using namespace galvora::testing;

namespace {

// A failure as the user would see it, with both title and text already filled in from the German
// table.
struct Message {
    std::string title, text;
};

// A text of the built-in German table, its placeholders filled.
std::string german(const std::string& key, const std::vector<std::string>& arguments) {
    // Takes the first row of section "Msg" whose key matches and fills its placeholders with the
    // failure's arguments in order.
    for (const GermanText& row : german_text_table())
        if (std::string(row.section) == "Msg" && row.key == key)
            return platzhalter_ersetzen(row.text, Meldungsargumente(arguments.begin(), arguments.end()));
    // An unknown key comes back as "?key?", so it shows up plainly in a failed comparison instead
    // of matching an empty expectation.
    return "?" + key + "?";
}

class DefinitionFile : public ::testing::Test {
protected:
    // Clears the shared instance that LoadMetadataDefinition fills, because the program-load test
    // leaves a table in it.
    void TearDown() override { metadata_definition().clear(); }

    // Loads the given text into a fresh definition; the messages shown are kept.
    bool load(const std::string& content) {
        // A fixed file name is used and overwritten on each call, so a loop of cases reuses one
        // file.
        const auto file = dir_.path() / "metadata.def";
        std::ofstream(file, std::ios::binary) << content;
        // Both the definition and the kept messages are reset before each load, so the case loop's
        // "exactly one message" check sees only this load's failures.
        defs_.clear();
        messages_.clear();
        return defs_.load(file, [this](const MetadataDefinition::Failure& f) { keep(f); });
    }

    // The message as the built-in German texts show it.
    void keep(const MetadataDefinition::Failure& f) {
        // Title and text are translated separately, each with its own key and arguments.
        messages_.push_back({german(f.title_key, f.title_arguments), german(f.text_key, f.text_arguments)});
    }

    TempDir dir_;
    MetadataDefinition defs_;
    std::vector<Message> messages_;
};

const std::string kReadError = "Fehler beim Lesen der Metadaten-Definitionsdatei\r\n\r\nFehler in Zeile ";

}  // namespace

TEST_F(DefinitionFile, LoadsAFileWithCommentsAndBlankLinesFirst) {
    // Comments (even indented) and blank lines may precede the version, the keyword's case does
    // not matter, numbers may be decimal, 0x or &H, names are trimmed, and a value text keeps
    // every comma after its first one.
    ASSERT_TRUE(load("* header\n\n   * indented comment\n\n#VERSION 0x2\n#main\n"
                     "+0x010F,0,0, Hersteller \n+271,1,3,Zweiter Teil\n!&H10,Sechzehn\n!2, Text, mit Komma \n"
                     "+0x9207,0,0,Belichtungsmessung\n+37383,0,5,Doppelt\n#gps\n+2,0,0,Breite\n"
                     "#makernote CANON01\n+1,2,0,Makromodus\n!1,Makro\n#iptc\n+25,Stichwörter\n+5,a,b,Objektname\n"))
        << (messages_.empty() ? "" : messages_[0].text);
    EXPECT_TRUE(messages_.empty());
    // 0x010F is 271, so position 0 holds "Hersteller", while "+271,1,3,..." adds a second entry at
    // position 1 with format 3, to which the following "!" lines attach.
    EXPECT_EQ(defs_.ExifTagName(0, 1, 271, 0), "Hersteller");
    const ExifTag* second = defs_.ExifNiceValue(0, 1, 271, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->fmt, 3);
    // &H10 gives value 16 and "!2" gives value 2, so exactly two values exist and 3 finds nothing.
    EXPECT_EQ(second->inqnicecount(), 2);
    EXPECT_EQ(second->inqnice(16)->bezeichnung, "Sechzehn");
    EXPECT_EQ(second->inqnice(2)->bezeichnung, "Text, mit Komma");
    EXPECT_EQ(second->inqnice(3), nullptr);
    // 0x9207 and 37383 are one key: the second line adds nothing.
    EXPECT_EQ(defs_.ExifTagName(0, 1, 37383, 0), "Belichtungsmessung");
    // Three entries: 271 at position 0, 271 at position 1 and 37383 at position 0, which shows the
    // table keys on tag and position together.
    EXPECT_EQ(defs_.section_table(0, 1)->size(), 3u);
    EXPECT_EQ(defs_.ExifTagName(0, 4, 2, 0), "Breite");
    // Section 2 got no lines, so a tag defined only in section 1 has no name there.
    EXPECT_EQ(defs_.ExifTagName(0, 2, 271, 0), "");
    // Maker-note names need the camera's code.
    EXPECT_EQ(defs_.ExifTagName(4, 3, 1, 2), "Makromodus");
    EXPECT_EQ(defs_.ExifTagName(17, 3, 1, 2), "");
    // Name lookup ignores case and gives -1 for an unknown name, or when camera code 0 has no
    // maker-note table.
    EXPECT_EQ(defs_.FindExifTag(4, 3, "MAKROMODUS"), 1);
    EXPECT_EQ(defs_.FindExifTag(0, 3, "Makromodus"), -1);
    EXPECT_EQ(defs_.FindExifTag(0, 1, "hersteller"), 271);
    EXPECT_EQ(defs_.FindExifTag(0, 1, "Nichts"), -1);
    // For section 5, FindExifTag throws while ExifTagName just gives an empty name.
    EXPECT_THROW(defs_.FindExifTag(0, 5, "Hersteller"), GalvoraError);
    EXPECT_EQ(defs_.ExifTagName(0, 5, 271, 0), "");
    // Case folding covers the umlaut. For "+5,a,b,Objektname" the name is the last field.
    EXPECT_EQ(defs_.FindIptcTagByName("STICHWÖRTER"), 25);
    EXPECT_EQ(defs_.IptcTagName(5), "Objektname");
    EXPECT_EQ(defs_.IptcTagName(6), "");
}

TEST_F(DefinitionFile, FocalFactorsByNormalisedModel) {
    // Models are normalised before storing, so "Canon EOS 300D (Rebel)" and "Canon EOS 300D" share
    // the key "CANONEOS300D". This leaves two entries, the second being the FE370 line, whose
    // factor follows the last comma.
    ASSERT_TRUE(load("#version 2\n#focalequiv Canon\n+Canon EOS 300D (Rebel),1.6\n+Canon EOS 300D,1.62\n"
                     "+FE370,X880,C575, 5.71\n"));
    ASSERT_EQ(defs_.focal_factors().size(), 2u);
    EXPECT_EQ(defs_.focal_factors()[0].camname, "CANONEOS300D");
    // The make passed does not limit the lookup in these cases: an empty make and "Olympus" both
    // find models listed under "#focalequiv Canon".
    EXPECT_DOUBLE_EQ(defs_.FocalEquivFactor("", "canon eos 300d"), 1.62);  // the later line wins
    EXPECT_DOUBLE_EQ(defs_.FocalEquivFactor("Olympus", "FE370,X880,C575"), 5.71);
    // An unknown model gives 0.0, not 1.0.
    EXPECT_EQ(defs_.FocalEquivFactor("Canon", "Canon EOS 5D"), 0.0);
    // Blanks are removed, a parenthesised part is dropped and the rest is uppercased.
    EXPECT_EQ(normalised_model("  Nikon  D70 s (black) "), "NIKOND70S");
}

// Each bad text is followed by a valid main section, so the test proves that nothing before or
// after the error survives a failed load.
TEST_F(DefinitionFile, ErrorsShowTheirMessageAndDropEverything) {
    struct Case {
        std::string content;
        std::string title;
        std::string text;
    };
    const std::string t = "Metadaten-Definition laden";
    // Besides syntax errors, the cases reject a duplicate value or IPTC number, a second maker
    // note whose name differs only in case, and a "!" line with no usable "+" line before it. Some
    // kinds of error add a number to the title and others don't.
    const std::vector<Case> cases = {
        {"#version 3\n", t, "Version der Metadaten-Beschreibungsdatei wird nicht unterstützt"},
        {"* c\n+1,0,0,x\n", t, "Version der Metadaten-Beschreibungsdatei muss als erster Eintrag aufgeführt sein"},
        {"#main\n#version 2\n", t, "Version der Metadaten-Beschreibungsdatei muss als erster Eintrag aufgeführt sein"},
        {"#bogus\n", t, kReadError + "1\r\n#bogus"},
        {"#version 2\n\n  -x  \n", t, kReadError + "3\r\n-x"},
        {"#version 2\n#main\n+1,0,Name\n", t, kReadError + "3\r\n+1,0,Name"},
        {"#version 2\n#main\n+1,0,0,x\n!5\n", t, kReadError + "4\r\n!5"},
        {"#version 2\n#main\n+1,0,0,x\n!5,a\n!5,b\n", t, kReadError + "5\r\n!5,b"},
        {"#version 2\n#makernote canon99\n", t, kReadError + "2\r\n#makernote canon99"},
        {"#version 2\n#focalequiv Canon\n+no comma\n", t, kReadError + "3\r\n+no comma"},
        {"#version 2\n#iptc\n+25,a\n+25,b\n", t, kReadError + "4\r\n+25,b"},
        {"#version 2\n#main\n+abc,0,0,x\n", t + " (Fehler 13)", kReadError + "3\r\n+abc,0,0,x"},
        {"#version 2\n#focalequiv Canon\n+EOS,1.6x\n", t + " (Fehler 13)", kReadError + "3\r\n+EOS,1.6x"},
        {"#version\n", t + " (Fehler 9)", kReadError + "1\r\n#version"},
        {"#version 2\n#makernote\n", t + " (Fehler 9)", kReadError + "2\r\n#makernote"},
        {"#version 2\n#makernote nikon02\n#makernote NIKON02\n", t + " (Fehler 457)", kReadError + "3\r\n#makernote NIKON02"},
        {"#version 2\n#main\n!1,x\n", t + " (Fehler 91)", kReadError + "3\r\n!1,x"},
        {"#version 2\n#main\n+1,0,0,x\n+1,0,0,y\n!1,z\n", t + " (Fehler 91)", kReadError + "5\r\n!1,z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The load must fail even though the appended section alone would be valid.
        EXPECT_FALSE(load(c.content + "#main\n+271,0,0,Hersteller\n"));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].title, c.title);
        EXPECT_EQ(messages_[0].text, c.text);
        EXPECT_FALSE(defs_.loaded());
        // The name and value lookups answer "nothing" on an unloaded definition, while FindExifTag
        // and FindIptcTagByName throw.
        EXPECT_EQ(defs_.ExifTagName(0, 1, 271, 0), "");
        EXPECT_EQ(defs_.ExifNiceValue(0, 1, 1, 0), nullptr);
        EXPECT_EQ(defs_.FocalEquivFactor("", "EOS"), 0.0);
        EXPECT_THROW(defs_.FindExifTag(0, 1, "Hersteller"), GalvoraError);
        EXPECT_THROW(defs_.FindIptcTagByName("x"), GalvoraError);
    }
}

TEST_F(DefinitionFile, IgnoredLines) {
    // "!" lines in focal and IPTC sections and "+" lines before any section are ignored.
    ASSERT_TRUE(load("#version 2\n+1,0,0,nowhere\n!1,x\n#focalequiv Nikon\n!1,x\n#iptc\n!1,x\n"));
    // A tag line before any section creates no tag, and "!" lines in focal and IPTC sections cause
    // no error.
    EXPECT_EQ(defs_.ExifTagName(0, 1, 1, 0), "");
}

TEST_F(DefinitionFile, MissingFileGivesTheOpenError) {
    // load is given a path that does not exist: it must fail with exactly one open error, not a
    // read error.
    defs_.clear();
    bool ok = defs_.load(dir_.path() / "none.def",
                         [this](const MetadataDefinition::Failure& f) { keep(f); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Metadaten-Definition laden (Fehler 53)");
    EXPECT_EQ(messages_[0].text, "Fehler beim Öffnen der Metadaten-Definitionsdatei");
}

TEST_F(DefinitionFile, ProgramLoadIsOnceAndFindsTheFileInAnyCase) {
    const auto old_folder = program_folder();
    // The mixed-case file name must still be found by the program's lookup in its folder.
    std::ofstream(dir_.path() / "MetaData.DEF") << "#version 2\n#iptc\n+25,Stichwörter\n";
    // Only EXPECT checks come before the restore, so the old folder is put back even when a check
    // fails.
    set_program_folder(dir_.path());
    metadata_definition().clear();
    EXPECT_TRUE(LoadMetadataDefinition());
    EXPECT_EQ(IptcTagName(25), "Stichwörter");
    std::filesystem::remove(dir_.path() / "MetaData.DEF");
    // The file is already gone, so success and the later lookup prove the second call read nothing
    // and kept the first table.
    EXPECT_TRUE(LoadMetadataDefinition());  // read once per run: nothing read now
    EXPECT_EQ(FindIptcTagByName("stichwörter"), 25);
    set_program_folder(old_folder);
}

// ---- the file the program ships --------------------------------------------------

TEST_F(DefinitionFile, ShippedFileCoversTheStandardTags) {
    // GALVORA_SOURCE_DIR points at the source tree, so the test reads the very file the program
    // ships.
    const auto shipped = std::filesystem::path(GALVORA_SOURCE_DIR) / "resources" / "metadata.def";
    ASSERT_TRUE(defs_.load(shipped, [this](const MetadataDefinition::Failure& f) { keep(f); }))
        << messages_.at(0).text;

    // Every tag of the EXIF 2.32 EXIF and interoperability directories and of
    // the TIFF tags an EXIF picture directory carries.
    const std::vector<int> main_tags = {
        0x0001, 0x0002, 0x010E, 0x010F, 0x0110, 0x0112, 0x011A, 0x011B, 0x0128, 0x012D, 0x0131, 0x0132, 0x013B,
        0x013E, 0x013F, 0x0201, 0x0202, 0x0211, 0x0212, 0x0213, 0x0214, 0x8298, 0x8769, 0x8825, 0xA005,
        0x829A, 0x829D, 0x8822, 0x8824, 0x8827, 0x8828, 0x8830, 0x8831, 0x8832, 0x8833, 0x8834, 0x8835, 0x9000,
        0x9003, 0x9004, 0x9010, 0x9011, 0x9012, 0x9101, 0x9102, 0x9201, 0x9202, 0x9203, 0x9204, 0x9205, 0x9206,
        0x9207, 0x9208, 0x9209, 0x920A, 0x9214, 0x927C, 0x9286, 0x9290, 0x9291, 0x9292, 0x9400, 0x9401, 0x9402,
        0x9403, 0x9404, 0x9405, 0xA000, 0xA001, 0xA002, 0xA003, 0xA004, 0xA20B, 0xA20C, 0xA20E, 0xA20F, 0xA210,
        0xA214, 0xA215, 0xA217, 0xA300, 0xA301, 0xA302, 0xA401, 0xA402, 0xA403, 0xA404, 0xA405, 0xA406, 0xA407,
        0xA408, 0xA409, 0xA40A, 0xA40B, 0xA40C, 0xA420, 0xA430, 0xA431, 0xA432, 0xA433, 0xA434, 0xA435, 0xA500};
    for (int tag : main_tags) EXPECT_NE(defs_.ExifTagName(0, kSectionMain, tag, 0), "") << std::hex << tag;
    // Every GPS tag number from 0 to 31 must have a name.
    for (int tag = 0; tag <= 31; ++tag) EXPECT_NE(defs_.ExifTagName(0, kSectionGps, tag, 0), "") << tag;
    for (int tag : {0x0100, 0x0101, 0x0103, 0x0112, 0x011A, 0x011B, 0x0128, 0x0201, 0x0202, 0x0213})
        EXPECT_NE(defs_.ExifTagName(0, kSectionThumbnail, tag, 0), "") << std::hex << tag;
    // The IPTC application record.
    for (int number : {0, 5, 7, 10, 15, 20, 25, 30, 40, 55, 60, 80, 85, 90, 92, 95, 100, 101, 103, 105, 110, 115,
                       116, 118, 120, 122})
        EXPECT_NE(defs_.IptcTagName(number), "") << number;
    // A maker-note table for every maker-note layout the reader picks, but Jenoptik's.
    for (int code : {2, 3, 4, 5, 6, 8, 14, 15, 16, 17, 18, 19, 21, 25}) {
        // ASSERT stops at the first camera code with no maker-note table, so the size check never
        // reaches a null table.
        ASSERT_NE(defs_.makernote(code), nullptr) << code;
        EXPECT_GT(defs_.makernote(code)->exif_tags.size(), 5u) << code;
    }
    EXPECT_EQ(defs_.makernote(10), nullptr);
    // Coded values carry their texts; names are unique enough to be found.
    EXPECT_EQ(defs_.ExifNiceValue(0, kSectionMain, 0x0112, 0)->inqnice(6)->bezeichnung, "90° im Uhrzeigersinn gedreht");
    EXPECT_EQ(defs_.FindExifTag(0, kSectionMain, "belichtungszeit"), 0x829A);
    EXPECT_EQ(defs_.FindExifTag(4, kSectionMakernote, "Makromodus"), 1);
    EXPECT_DOUBLE_EQ(defs_.FocalEquivFactor("NIKON CORPORATION", "NIKON D70s"), 1.5);
    // No name is given twice within one table: a name must find its own tag.
    for (int section : {kSectionMain, kSectionThumbnail, kSectionGps}) {
        // A name given twice in one section would make FindExifTag return another tag's number and
        // fail here.
        for (const auto& def : defs_.section_table(0, section)->entries())
            EXPECT_EQ(defs_.FindExifTag(0, section, def->bezeichnung), def->tag) << def->bezeichnung;
    }
}
