/*
 * Tests how a directory's pictures are split into pages, how the links between those pages and
 * neighbouring directories are named, and how run statistics and picture logs are worded. The
 * `directory` and `rules` helpers build the two inputs that `seitenverweise` reads: the list of
 * directories and the naming rules. The link tests pass directory indexes from 1, and a neighbour
 * index of 0 means there is none. The statistics tests fill German texts with numbers and show
 * that reading the user's number signs leaves the process locale unchanged.
 */
#include <clocale>
#include <cstdlib>
#include <string>

#include "foundation/language.h"
#include "generation/generation_test_support.h"
#include "generation/run_statistics.h"
#include "generation/thumbnail_pages.h"
#include "image/image_file_record.h"
#include "profile/settings_table.h"
#include "german_locale.h"

namespace galvora::testing {
namespace {

// Builds a directory holding one picture record, so the link code does not skip it as empty. Its
// relative path is `group/name`, or just `name` when the group is empty. `pages_so_far` goes into
// the page count, which the links read as the directory's last page: with 4, a link to its end is
// "a-4.html".
Verzeichnissatz directory(const std::string& name, const std::string& group, int32_t pages_so_far) {
    Verzeichnissatz d;
    d.name = name;
    d.relativer_pfad = group.empty() ? name : group + "/" + name;
    d.gruppe = group;
    d.seitenanzahl = pages_so_far;
    d.bildanzahl = 1;
    d.bilddateien.push_back(std::make_shared<ZNImageFile>());
    return d;
}

// Mask "0" writes page numbers without padding and "00" pads them to two digits ("default-01").
// The ending is added to the refs only, never to the names. The default name is used at level 0.
Seitenplanregeln rules(int32_t level, bool split, const std::string& order) {
    Seitenplanregeln r;
    r.level = level;
    r.split = split;
    r.verweisfolge = order;
    r.maske = "0";
    r.endung = ".html";
    r.standardname = "default";
    return r;
}

// Five lines of four make 20 pictures a page, so 23 pictures need a second page. Without
// splitting, `zeilen_pro_seite` gives one line more than the picture count, so the whole directory
// fits on one page.
TEST(PagePlan, TwentyThreePicturesMakeTwoPagesOnlyWhenSplit) {
    // 4 per line, 5 lines: 20 on the first page, 3 on the second.
    EXPECT_EQ(seitenanzahl(23, zeilen_pro_seite(23, 5, true), 4), 2);
    // Without splitting every directory gets one page, whatever its size.
    EXPECT_EQ(zeilen_pro_seite(23, 5, false), 24);
    EXPECT_EQ(seitenanzahl(23, zeilen_pro_seite(23, 5, false), 4), 1);
    EXPECT_EQ(seitenanzahl(200, zeilen_pro_seite(200, 5, false), 4), 1);
    // 20 pictures fill exactly one page and 21 spill onto a second. An empty directory still
    // counts as one page.
    EXPECT_EQ(seitenanzahl(20, 5, 4), 1);
    EXPECT_EQ(seitenanzahl(21, 5, 4), 2);
    EXPECT_EQ(seitenanzahl(0, 5, 4), 1);

    const std::vector<Verzeichnissatz> dirs{directory("urlaub", "", 0)};
    // Arguments are the directories, the 1-based directory index, the page, the page count and the
    // rules. The first page has no previous link.
    const Seitenverweise first = seitenverweise(dirs, 1, 1, 2, rules(1, true, "1"));
    EXPECT_EQ(first.name, "urlaub-1");
    EXPECT_EQ(first.prev_name, "");
    EXPECT_EQ(first.next_name, "urlaub-2");
    EXPECT_EQ(first.next_ref, "urlaub-2.html");
    // The first page gets only the path-last slot and the last page only the path-first slot.
    EXPECT_EQ(first.path_first_slot, kNoSetting);
    EXPECT_EQ(first.path_last_slot, kSetHtmlPathLast);
    const Seitenverweise second = seitenverweise(dirs, 1, 2, 2, rules(1, true, "1"));
    EXPECT_EQ(second.name, "urlaub-2");
    EXPECT_EQ(second.prev_ref, "urlaub-1.html");
    EXPECT_EQ(second.next_name, "");
    EXPECT_EQ(second.path_first_slot, kSetHtmlPathFirst);
    EXPECT_EQ(second.path_last_slot, kNoSetting);
}

// Order "1" crosses into neighbouring directories. Order "2" wraps around inside the directory, so
// page 1's previous link is page 3 and page 3's next link is page 1. Order "3" stays inside the
// directory and stops at its ends.
TEST(PagePlan, LinkOrdersBetweenPagesAndDirectories) {
    // Three directories; the middle one has three pages; the first ended on page 4.
    const std::vector<Verzeichnissatz> dirs{directory("a", "", 4), directory("urlaub", "", 0), directory("c", "", 0)};
    struct Case {
        std::string order;
        int32_t page;
        std::string prev, next;
        int32_t prev_number, next_number;
    };
    const Case cases[] = {
        {"1", 1, "a-4.html", "urlaub-2.html", 4, 2},
        {"1", 3, "urlaub-2.html", "c-1.html", 2, 1},
        {"2", 1, "urlaub-3.html", "urlaub-2.html", 3, 2},
        {"2", 3, "urlaub-2.html", "urlaub-1.html", 2, 1},
        {"3", 1, "", "urlaub-2.html", 0, 2},
        {"3", 3, "urlaub-2.html", "", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order + " page " + std::to_string(c.page));
        // Directory 2, "urlaub", with three pages. A missing link has number 0.
        const Seitenverweise plan = seitenverweise(dirs, 2, c.page, 3, rules(1, true, c.order));
        EXPECT_EQ(plan.prev_ref, c.prev);
        EXPECT_EQ(plan.next_ref, c.next);
        EXPECT_EQ(plan.prev_nummer, c.prev_number);
        EXPECT_EQ(plan.next_nummer, c.next_number);
        // First and previous appear together, as do next and last.
        EXPECT_EQ(plan.prev_slot != kNoSetting, !c.prev.empty());
        EXPECT_EQ(plan.first_slot != kNoSetting, !c.prev.empty());
        EXPECT_EQ(plan.next_slot != kNoSetting, !c.next.empty());
        EXPECT_EQ(plan.last_slot != kNoSetting, !c.next.empty());
    }
    // Without splitting the order is not read: neighbours are the other directories.
    for (const std::string order : {"1", "2", "3"}) {
        // Unsplit pages carry the bare directory name and no number. The path-first slot is set
        // even on this only page.
        const Seitenverweise plan = seitenverweise(dirs, 2, 1, 1, rules(1, false, order));
        EXPECT_EQ(plan.name, "urlaub");
        EXPECT_EQ(plan.prev_ref, "a.html");
        EXPECT_EQ(plan.next_ref, "c.html");
        EXPECT_EQ(plan.path_first_slot, kSetHtmlPathFirst);
    }
}

// Directories 2 and 4 are empty. From 3 going back, the search skips 2 and reaches 1. Going
// forward, 4 is empty and is the last directory, so the result is 0. From 1 going forward, the
// search skips to 3.
TEST(PagePlan, LinksBetweenDirectoriesSkipEmptyOnes) {
    Verzeichnissatz empty = directory("leer", "", 0);
    empty.bildanzahl = 0;
    empty.bilddateien.clear();
    const std::vector<Verzeichnissatz> dirs{directory("a", "", 2), empty, directory("c", "", 0), empty};
    EXPECT_EQ(nachbarverzeichnis(dirs, 3, -1), 1u);
    EXPECT_EQ(nachbarverzeichnis(dirs, 3, 1), 0u);
    EXPECT_EQ(nachbarverzeichnis(dirs, 1, 1), 3u);
    EXPECT_EQ(seitenverweise(dirs, 3, 1, 1, rules(1, true, "1")).prev_ref, "a-2.html");
    EXPECT_EQ(seitenverweise(dirs, 3, 1, 1, rules(1, false, "1")).prev_ref, "a.html");
    // Only an empty directory follows directory 3, so it has no next link.
    EXPECT_EQ(seitenverweise(dirs, 3, 1, 1, rules(1, false, "1")).next_ref, "");
    // From the last page of directory 1, the next link skips the empty directory 2 and lands on
    // page 1 of "c".
    EXPECT_EQ(seitenverweise(dirs, 1, 2, 2, rules(1, true, "1")).next_ref, "c-1.html");
}

TEST(PagePlan, GroupsAndUnsafeNamesAtLevelTwoAndTheDefaultNameAtLevelZero) {
    const std::vector<Verzeichnissatz> dirs{directory("Tag 1", "Reise", 2), directory("Größe", "Zürich", 0)};
    // At level 2, refs climb one folder and enter the group's folder. Spaces and non-ASCII bytes
    // in the ref are percent-encoded, but the page name itself stays as written.
    const Seitenverweise plan = seitenverweise(dirs, 2, 1, 1, rules(2, true, "1"));
    EXPECT_EQ(plan.name, "Größe-1");
    EXPECT_EQ(plan.prev_ref, "../Reise/Tag%201-2.html");
    const Seitenverweise back = seitenverweise(dirs, 1, 2, 2, rules(2, true, "1"));
    EXPECT_EQ(back.next_ref, "../Z%C3%BCrich/Gr%C3%B6%C3%9Fe-1.html");

    // At level 0, the "." directory takes the rules' default name. With order "2", page 1 of 4
    // wraps back to page 04.
    const std::vector<Verzeichnissatz> base{directory(".", "", 0)};
    Seitenplanregeln two_digits = rules(0, true, "2");
    two_digits.maske = "00";
    const Seitenverweise level0 = seitenverweise(base, 1, 1, 4, two_digits);
    EXPECT_EQ(level0.name, "default-01");
    EXPECT_EQ(level0.prev_ref, "default-04.html");
    EXPECT_EQ(seitenverweise(base, 1, 1, 1, rules(0, false, "1")).name, "default");
}

class RunStatistics : public GenerationTest {};

// The tests run under C.UTF-8, a locale nobody chose for its numbers: the
// German texts write them as German does.
TEST_F(RunStatistics, TextsCarryTheRunsNumbers) {
    // The process locale is plain C, which uses "." as its decimal sign, yet the seconds are
    // written with ",". So these signs do not come from the process locale.
    std::setlocale(LC_ALL, "C");
    // 1234 ms gives 1.2 s. 49 ms rounds down to 0.0. 1250 ms rounds up to 1.3.
    EXPECT_EQ(sekunden_text(1234), "1,2");
    EXPECT_EQ(sekunden_text(49), "0,0");
    EXPECT_EQ(sekunden_text(1250), "1,3");
    EXPECT_EQ(zahl_gruppiert(0), "0");
    EXPECT_EQ(zahl_gruppiert(999), "999");
    EXPECT_EQ(zahl_gruppiert(1234567), "1.234.567");
    // The minus sign stays in front of the groups.
    EXPECT_EQ(zahl_gruppiert(-1000), "-1.000");

    // Each %1 to %7 takes one field of the statistics in order, and each %n becomes CRLF.
    const std::string german =
        "%1 Sekunden Laufzeit%n%n%2 Verzeichnisse wurden umgesetzt%n%3 Bilder wurden umgesetzt%n%4 Bytes umfassen die "
        "umgesetzten Bilder%n%n%5 Clones wurden erstellt%n%6 Thumbnails wurden erstellt%n%7 HTML-Dateien wurden erstellt";
    Laufstatistik values;
    values.millisekunden = 61234;
    values.verzeichnisse = 3;
    values.bilder = 12;
    // Five billion needs more than 32 bits, and it is still grouped correctly.
    values.bytes = 5000000000;
    values.clones = 10;
    values.thumbnails = 11;
    values.seiten = 17;
    EXPECT_EQ(statistik_text(german, values),
              "61,2 Sekunden Laufzeit\r\n\r\n3 Verzeichnisse wurden umgesetzt\r\n12 Bilder wurden umgesetzt\r\n"
              "5.000.000.000 Bytes umfassen die umgesetzten Bilder\r\n\r\n10 Clones wurden erstellt\r\n11 Thumbnails "
              "wurden erstellt\r\n17 HTML-Dateien wurden erstellt");
    // Counts of one take the singular's line; a language without the
    // singular lines keeps every line as the plural has it.
    const std::string singular =
        "%1 Sekunden Laufzeit%n%n%2 Verzeichnis wurde umgesetzt%n%3 Bild wurde umgesetzt%n%4 Bytes umfassen das "
        "umgesetzte Bild%n%n%5 Clone wurde erstellt%n%6 Thumbnail wurde erstellt%n%7 HTML-Datei wurde erstellt";
    // Only some counts become 1, and each line picks its form from its own count, so clones (10)
    // and pages (17) stay plural. The bytes line takes its singular wording even though bytes is
    // 1000.
    values.verzeichnisse = 1;
    values.bilder = 1;
    values.bytes = 1000;
    values.thumbnails = 1;
    EXPECT_EQ(statistik_text(german, values, singular),
              "61,2 Sekunden Laufzeit\r\n\r\n1 Verzeichnis wurde umgesetzt\r\n1 Bild wurde umgesetzt\r\n"
              "1.000 Bytes umfassen das umgesetzte Bild\r\n\r\n10 Clones wurden erstellt\r\n1 Thumbnail "
              "wurde erstellt\r\n17 HTML-Dateien wurden erstellt");
    EXPECT_EQ(statistik_text(german, values, "?InfLogOne?"), statistik_text(german, values));
    // Without singular texts, a count of 1 keeps the plural wording.
    EXPECT_NE(statistik_text(german, values).find("1 Verzeichnisse wurden umgesetzt"), std::string::npos);

    // The log text fills %1 with the name, %2 with date and time, %3 with "width x height" and %4
    // with the grouped bytes.
    ZNImageFile record;
    record.ODateiname = "Strand Tag 1";
    record.ODatum = 45000.5;  // 15.03.2023 12:00
    record.ODimX = 4000;
    record.ODimY = 3000;
    record.OBytes = 2345678;
    EXPECT_EQ(bildprotokoll_text("%1%n%2%n%3 Pixel%n%4 Bytes", record),
              "Strand Tag 1\r\n15.03.2023 12:00:00\r\n4000 x 3000 Pixel\r\n2.345.678 Bytes");
}

// The signs of the locale the environment names: 1234 ms as "1,2" seconds
// and 6762 bytes as "6.762" under a German one, whatever the texts' language.
// Where it names none of the user's (C.UTF-8) or one that is not installed,
// the texts' language gives them: German "," and ".", English "." and ",".
// Reading them leaves the program's own numbers in the C locale's form.
TEST_F(RunStatistics, NumbersTakeTheSignsOfTheUsersLocale) {
    std::setlocale(LC_ALL, "C");
    // Provides a folder holding a German locale. `LOCPATH` points glibc's locale lookup at it, so
    // the test does not rely on locales installed on the machine.
    const GermanLocaleFolder folder;
    const char* given = std::getenv("LC_ALL");
    // Saves the caller's `LC_ALL` so each reading can put it back.
    const std::string before = given != nullptr ? given : "";
    // Sets the environment, reads the signs, then undoes both variables at once, so later cases
    // and tests see the environment as it was.
    const auto signs_under = [&](const char* locale) {
        ::setenv("LOCPATH", folder.path().c_str(), 1);
        ::setenv("LC_ALL", locale, 1);
        const Zahlzeichen signs = zahlzeichen_lesen();
        ::unsetenv("LOCPATH");
        if (given != nullptr) {
            ::setenv("LC_ALL", before.c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
        return signs;
    };
    const Zahlzeichen german = signs_under("de_DE.UTF-8");
    EXPECT_EQ(german.dezimal, ",");
    EXPECT_EQ(german.tausender, ".");
    EXPECT_EQ(sekunden_text(1234, german), "1,2");
    EXPECT_EQ(sekunden_text(49, german), "0,0");
    EXPECT_EQ(zahl_gruppiert(6762, german), "6.762");
    EXPECT_EQ(zahl_gruppiert(999, german), "999");
    EXPECT_EQ(zahl_gruppiert(1234567, german), "1.234.567");
    // Reading the signs leaves the process's numeric locale at C, with "." as its decimal point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");

    struct Case {
        const char* locale;
        const char* language;
        const char* bytes;
        const char* seconds;
    };
    // Loads English so that "en" can be chosen; it is removed again at the end.
    ASSERT_NE(sprachen().AddFile(GALVORA_SOURCE_DIR "/resources/languages/english.lng"), nullptr);
    // Under C.UTF-8, and under a locale that is not installed, the chosen language supplies the
    // signs. A real German locale wins even when English is chosen.
    for (const Case& c : {Case{"C.UTF-8", "de", "6.762", "1,2"}, Case{"xx_YY.UTF-8", "de", "6.762", "1,2"},
                          Case{"C.UTF-8", "en", "6,762", "1.2"}, Case{"xx_YY.UTF-8", "en", "6,762", "1.2"},
                          Case{"de_DE.UTF-8", "en", "6.762", "1,2"}}) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.language);
        ASSERT_TRUE(sprache_waehlen(c.language));
        const Zahlzeichen signs = signs_under(c.locale);
        EXPECT_EQ(zahl_gruppiert(6762, signs), c.bytes);
        EXPECT_EQ(sekunden_text(1234, signs), c.seconds);
    }
    // Restores German and drops English, so other tests start from the default language.
    sprache_waehlen("de");
    sprachen().remove("en");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
}  // namespace galvora::testing
