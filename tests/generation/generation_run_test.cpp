/*
 * Tests of the generation run started by erzeugung_durchfuehren, driven through a fixture that
 * builds chosen directories of small JPEGs under the base folder and records them in lauf_auftrag.
 * Each test changes profile settings with set, arranges directories and files, runs, and then
 * checks the message boxes caught by port, the tree of the output folder, the run state kept at
 * completion and the script globals. Tests that swap a phase through laufabschnitte() assign a
 * fresh Laufabschnitte afterwards, so the swapped hook does not reach later tests. The failure
 * cases use GenerationRunFailures, which adds nothing to GenerationRun.
 */
#include "generation/generation_run.h"

#include "foundation/dialog_helpers.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "generation/generation_test_support.h"
#include "generation/picture_scanner.h"
#include "generation/settings_access.h"
#include "generation/shaping_settings.h"
#include "image/image_file_record.h"
#include "profile/border.h"
#include "profile/image_stamp.h"
#include "profile/picture_effect.h"
#include "profile/profiles.h"
#include "profile/text_stamp.h"
#include "script/compiler.h"

namespace galvora::testing {
namespace {

// Fixture whose add_directory takes a size for each picture and an optional tree node, unlike the
// gallery fixture's fixed 8 x 6 pictures; clone_names and text read back what a run left in the
// records and in the script globals.
class GenerationRun : public GenerationTest {
protected:
    // A chosen directory below the base folder with JPEGs (name, width, height).
    void add_directory(const std::string& relative, const std::string& group,
                       const std::vector<std::tuple<std::string, int, int>>& pictures, int64_t node = -1) {
        Verzeichnissatz d;
        d.relativer_pfad = relative;
        d.name = fs::path(relative).filename().string();
        d.gruppe = group;
        // The node stays -1 unless the caller passes one; no test in this file passes one.
        d.baumknoten = node;
        fs::create_directories(base / relative);
        for (const auto& [name, w, h] : pictures) write_jpeg(base / relative / (name + ".jpg"), w, h);
        // Scans the folder just written, filling the picture count, the picture records and the
        // byte total of the directory; the list pairs the mask with 6, the same type number a JPEG
        // clone gets in ClonesKeepTheirFormatOrBecomeJpeg.
        bilddateien_einlesen((base / relative).string(), {{"*.JPG", 6}}, false, d.bildanzahl, d.bilddateien,
                             d.bildbytes);
        // The run's byte total is kept as the sum over all added directories;
        // RunVariablesOfASmallTree checks that size_byte_all equals it.
        lauf_auftrag().bildbytes_gesamt += d.bildbytes;
        lauf_auftrag().verzeichnisse.push_back(std::move(d));
    }

    // Gives, for each record of one directory, the C name and extension and the T name and
    // extension joined by a bar, e.g. "x.png|x.jpg"; at() throws if the directory index is out of
    // range.
    std::vector<std::string> clone_names(size_t directory) const {
        std::vector<std::string> names;
        for (const auto& r : lauf_auftrag().verzeichnisse.at(directory).bilddateien)
            names.push_back(r->CDateiname + "." + r->CDateiart + "|" + r->TDateiname + "." + r->TDateiart);
        return names;
    }

    std::string text(const std::string& name) { return global(name)->als_text(); }
};

// Every case must stop before the run begins: exactly one message, the output still holding only
// the marker file, the base tree unchanged, no run begun or active, and no result marked as ended.
TEST_F(GenerationRun, EarlyExitsShowTheirMessageAndTouchNothingOnDisk) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string expected_start;
    };
    // Each case breaks one thing: a stamp or template script that cannot compile, a called
    // function that does not exist, a setting out of range or not a number, or a base folder that
    // is gone; expected_start is compared with the start of the message only.
    const Case cases[] = {
        {"stamp", [] {
             auto stamp = std::make_shared<CTextStamp>();
             stamp->Text("{ x = ; }");
             WorkingCloneEffects().add(stamp);
         },
         "Textstempel\r\nTextstamp\r\n\r\n"},
        {"template", [this] { set(kSetHtmlTitle, "ok\n{ wrong ( }"); }, "HTML-Thumbnailseite\r\n"},
        {"index template though no index page",
         [this] {
             set(kSetGenerateIndex, "0");
             set(kSetHtmlIndexTableOpen, "{ ( }");
         },
         "HTML-Indexseite\r\n"},
        {"missing function", [] { ASSERT_EQ(uebersetze(0, 1, "modul_a", "function f() { return g(); }"), 0); },
         "ZantoScript-Funktion\r\ng\r\nnicht vorhanden.\r\n\r\nGerufen in Modul\r\nmodul_a"},
        {"no pictures per line", [this] { set(kSetThumbsPerLine, "0"); }, "Ungültiger Wert\r\nTHUMBS_PER_LINE = 0"},
        {"negative lines per page", [this] { set(kSetLinesPerPage, "-2"); }, "Ungültiger Wert\r\nLINES_PER_PAGE"},
        {"setting that is no number", [this] { set(kSetGenerateHtml, "yes"); }, "Fehler 13"},
        {"base folder gone", [this] { lauf_auftrag().basisverzeichnis = (tmp.path() / "gone").string(); },
         "Das Basisverzeichnis\r\n" + (tmp.path() / "gone").string() +
             "\r\nkann nicht gelesen werden: es existiert nicht"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tear-down and set-up again give each case empty folders and fresh settings, so one
        // case's fault cannot leak into the next.
        TearDown();
        SetUp();
        port.boxes.clear();
        set(kSetGenerateClones, "1");
        set(kSetCloneDirclean, "1");
        // With clones and clean-up switched on, this marker would be removed by any clean-up;
        // finding it alone afterwards shows the run stopped before touching the output.
        write_file(out / "old.html", "keep");
        add_directory("a", "", {{"p1", 8, 6}});
        // The base tree is taken before arrange, because the "base folder gone" case then points
        // the run elsewhere.
        const auto base_before = tree_of(base);
        c.arrange();
        erzeugung_durchfuehren();
        ASSERT_EQ(port.boxes.size(), 1u);
        // rfind with position 0 only looks for a match at the very start, so the result is 0
        // exactly when the text starts with the expected words.
        EXPECT_EQ(port.boxes[0].text.rfind(c.expected_start, 0), 0u) << port.boxes[0].text;
        EXPECT_EQ(tree_of(out), std::vector<std::string>{"old.html"});
        EXPECT_EQ(tree_of(base), base_before);
        EXPECT_FALSE(run_port_.begun);
        EXPECT_FALSE(laufzustand().aktiv);
        // No completion: no closing counts, and nothing that says the run ended.
        EXPECT_FALSE(laufergebnis().abgeschlossen);
    }
}

// The faulty expression sits on the third line of the template (title, empty line, script), so the
// compiler's message is expected to hold a 3.
TEST_F(GenerationRun, CompileErrorsCarryTheLine) {
    set(kSetHtmlPicTitle, "Titel\n\n{ 1 + ; }");
    add_directory("a", "", {{"p1", 8, 6}});
    erzeugung_durchfuehren();
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].title, "ZantoScript Compiler");
    EXPECT_NE(port.boxes[0].text.find("3"), std::string::npos) << port.boxes[0].text;
}

// With the head's script switched off, the broken braces of the head are never compiled: no
// message, no HTML_HEAD function, yet the title function is still made and the run writes its HTML
// folder.
TEST_F(GenerationRun, LiteralHeadStaysOutOfTheCompile) {
    set(kSetHtmlHead, "<meta {broken (>");
    set(kSetHtmlHeadDisableZantoscript, "1");
    add_directory("a", "", {{"p1", 8, 6}});
    erzeugung_durchfuehren();
    EXPECT_TRUE(port.boxes.empty()) << box_texts()[0];
    EXPECT_FALSE(zns()->fkt_oba.funktion_per_bezeichner("HTML_HEAD"));
    EXPECT_TRUE(zns()->fkt_oba.funktion_per_bezeichner("HTML_TITLE"));
    EXPECT_TRUE(fs::is_directory(out / "html"));
}

// The empty stamp is added first and the stamp holding "erster" second; the two function names
// follow those positions, and they are made even though clones are switched off.
TEST_F(GenerationRun, TextStampFunctionsAreNumberedByListPosition) {
    auto first = std::make_shared<CTextStamp>();
    first->Text("erster");
    WorkingCloneEffects().add(std::make_shared<CTextStamp>());
    WorkingCloneEffects().add(first);
    set(kSetGenerateClones, "0");  // compiled all the same
    add_directory("a", "", {{"p1", 8, 6}});
    erzeugung_durchfuehren();
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_TRUE(zns()->fkt_oba.funktion_per_bezeichner("_stamptext_1"));
    EXPECT_TRUE(zns()->fkt_oba.funktion_per_bezeichner("_stamptext_2"));
}

TEST_F(GenerationRun, OutputFolderThatCannotBeMadeStopsBeforeAnyPage) {
    // The parent folder "missing" does not exist, so the output folder below it cannot be made.
    const fs::path unreachable = tmp.path() / "missing" / "out";
    lauf_auftrag().cloneverzeichnis = unreachable.string();
    add_directory("a", "", {{"p1", 8, 6}});
    bool completed_with_pages = true;
    // The flag starts at true, so reading false afterwards shows the completion phase was called
    // and was told no pages were made.
    laufabschnitte().abschluss = [&](Lauf&, bool pages) { completed_with_pages = pages; };
    erzeugung_durchfuehren();
    laufabschnitte() = Laufabschnitte{};
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text,
              "Fehler 53\r\n\r\nThumbnail-Pfad\r\n" + (unreachable / "thumbs").string() +
                  "\r\nkonnte nicht erzeugt werden: der Ordner darüber fehlt");
    // Nothing may be created on the way, not even the missing parent folder.
    EXPECT_FALSE(fs::exists(tmp.path() / "missing"));
    EXPECT_FALSE(completed_with_pages);
}

// A thumbnail folder name with ".." must be refused before any folder outside the output is made.
TEST_F(GenerationRun, FolderNamesMayNotClimbOutOfTheOutput) {
    set(kSetThumbDirname, "../escaped");
    add_directory("a", "", {{"p1", 8, 6}});
    erzeugung_durchfuehren();
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text.rfind("Fehler 53\r\n\r\nThumbnail-Pfad", 0), 0u);
    EXPECT_FALSE(fs::exists(tmp.path() / "escaped"));
}

// The design empties the clone folder without a look at what it holds: with
// the originals inside, they would go with the old output. Such a clean-up
// is refused with a message, and the refusal stops the run: a gallery made
// over output that was to be emptied first would keep the pages and clones
// of pictures that are gone.
TEST_F(GenerationRun, CleanUpNeverEmptiesAFolderHoldingTheOriginals) {
    // The output is set to the parent of the base folder, so a clean-up of it would reach the
    // original pictures.
    lauf_auftrag().cloneverzeichnis = tmp.path().string();  // the parent of the base folder
    set(kSetGenerateClones, "1");
    set(kSetCloneDirclean, "1");
    add_directory("a", "", {{"p1", 8, 6}});
    erzeugung_durchfuehren();
    ASSERT_EQ(port.boxes.size(), 1u);
    // Said as it is: the folder lies above the base folder.
    EXPECT_NE(port.boxes[0].text.find("liegt über dem Basisverzeichnis"), std::string::npos);
    // The original stays in place, and no HTML, thumbnail or clone output is made in that folder.
    EXPECT_TRUE(fs::exists(base / "a" / "p1.jpg"));
    EXPECT_FALSE(fs::exists(tmp.path() / "html"));
    EXPECT_FALSE(fs::exists(tmp.path() / "thumbs"));
    EXPECT_FALSE(fs::exists(tmp.path() / "a" / "p1.jpg"));
}

// A clean-up removes what the program wrote (its record names it), and a
// folder of its own once that leaves it empty; files someone else put into
// the output are not the program's to remove.
TEST_F(GenerationRun, CleanUpsRemoveWhatTheProgramWroteAndFoldersAreMadeAgain) {
    set(kSetGenerateClones, "1");
    // Decoration pool of the standard set, the same path the gallery fixture fills.
    const fs::path pool = tmp.path() / "program" / "decopool" / "standard";
    write_file(pool / "links.gif", "GIF89a");
    add_directory("a", "", {{"p1", 8, 6}});
    // The first run copies links.gif into the output's decoration folder and leaves a record of
    // what it wrote.
    erzeugung_durchfuehren();
    ASSERT_TRUE(fs::exists(out / "deco" / "links.gif"));
    // Files the program did not write: an HTML page in a folder of its own and an old thumbnail.
    write_file(out / "old" / "page.html", "x");
    write_file(out / "thumbs" / "old.jpg", "x");
    // The pool now holds rechts.gif instead of links.gif, so the second run's clean-up must remove
    // links.gif from its record and copy rechts.gif anew.
    fs::remove(pool / "links.gif");
    write_file(pool / "rechts.gif", "GIF89a");
    set(kSetCloneDirclean, "1");
    // The expected tree keeps both foreign files and their folders, has no links.gif, and holds
    // the newly copied rechts.gif.
    erzeugung_durchfuehren();
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(tree_of(out), (std::vector<std::string>{"deco", "deco/rechts.gif", "html", "old", "old/page.html",
                                                       "thumbs", "thumbs/old.jpg"}));
}

// The output already holds a links.gif that is not in any record of written files, and the run
// takes the gallery over.
TEST_F(GenerationRun, DecorationIsNotOverwrittenWithoutCopyEver) {
    write_file(tmp.path() / "program" / "decopool" / "standard" / "links.gif", "new");
    write_file(tmp.path() / "program" / "decopool" / "standard" / "home.gif", "home");
    // A gallery made without a record of its files, and the user's word to
    // take it over.
    write_file(out / "deco" / "links.gif", "old");
    fs::create_directories(out / "html");
    lauf_auftrag().uebernahme = true;
    set(kSetDecoCopyEver, "0");
    add_directory("a", "", {{"p1", 8, 6}});
    erzeugung_durchfuehren();
    // With copy-ever off the existing links.gif keeps its old content while the missing home.gif
    // is still copied; with it on the second run overwrites links.gif with the pool's version.
    EXPECT_EQ(read_file(out / "deco" / "links.gif"), "old");
    EXPECT_EQ(read_file(out / "deco" / "home.gif"), "home");
    set(kSetDecoCopyEver, "1");
    erzeugung_durchfuehren();
    EXPECT_EQ(read_file(out / "deco" / "links.gif"), "new");
}

// A decoration source named "blue" has no folder in the pool, so the run shows the message built
// from the language text and stops before the directory loop.
TEST_F(GenerationRun, MissingDecorationSourceEndsTheRunsWork) {
    set(kSetDecoSource, "blue");
    add_directory("a", "", {{"p1", 8, 6}});
    bool loop_ran = false;
    laufabschnitte().verzeichnisschleife = [&](Lauf&) { loop_ran = true; };
    erzeugung_durchfuehren();
    laufabschnitte() = Laufabschnitte{};
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text,
              platzhalter_ersetzen(inq("Msg", "ErrDecoSourceNotExist"), {dekopool_pfad("blue")}));
    EXPECT_FALSE(loop_ran);
}

// Each row gives, for one evaluation level, the prefixes from thumbnail pages and picture pages up
// to the output root, from a picture page to the thumbnail pages, and the script's reference to
// the decoration folder.
TEST_F(GenerationRun, LinkPrefixesFollowTheDirectoryLevel) {
    struct Case {
        int level;
        const char* thumb;
        const char* picture;
        const char* picture_to_thumb;
        const char* deco_ref;
    };
    const Case cases[] = {
        {0, "../", "../", "", "../deco"},
        {1, "../", "../../", "../", "../deco"},
        {2, "../../", "../../../", "../", "../../deco"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        lauf_auftrag().auswertelevel = c.level;
        // The loop does not reset the fixture, so the directory "g/a" with group "g" is added only
        // in the first pass and reused in the others.
        if (lauf_auftrag().verzeichnisse.empty()) add_directory("g/a", "g", {{"p1", 8, 6}});
        // The run state is copied to kept at completion, so the prefixes can be read after the run
        // has ended.
        keep_state_at_completion();
        erzeugung_durchfuehren();
        // Any message at all fails the case and shows its text.
        for (const auto& b : port.boxes) ADD_FAILURE() << b.text;
        const Laufzustand& run = kept;
        EXPECT_EQ(run.ThumbseitenPraefix, c.thumb);
        EXPECT_EQ(run.BildseitenPraefix, c.picture);
        EXPECT_EQ(run.BildZuThumbPraefix, c.picture_to_thumb);
        EXPECT_EQ(text("deco_ref"), c.deco_ref);
    }
}

TEST_F(GenerationRun, PicturesAreSortedByTheProfileOnlyWithHtml) {
    // Names differ in case and number width (b10, B2, a1) and pictures differ in shape, so
    // different sort settings give different orders.
    add_directory("a", "", {{"b10", 30, 10}, {"B2", 10, 50}, {"a1", 20, 20}});
    // Sizes in bytes follow the pixel count closely enough for these three.
    struct Case {
        const char* html;
        const char* kind;
        const char* direction;
        std::vector<std::string> order;
    };
    // Each row gives HTML on or off, the sort kind and direction, and the order expected. In the
    // first row b10 comes before B2, so that order does not put upper case first; the last row
    // shows that without HTML the profile's sort is ignored and names ascend.
    const std::vector<Case> cases = {
        {"1", "1", "0", {"a1", "b10", "B2"}},
        {"1", "1", "1", {"B2", "b10", "a1"}},
        {"1", "7", "0", {"a1", "B2", "b10"}},
        {"1", "4", "1", {"B2", "b10", "a1"}},
        {"0", "5", "1", {"a1", "b10", "B2"}},  // without HTML: by name, ascending
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.direction);
        set(kSetGenerateHtml, c.html);
        set(kSetThumbSortierung, c.kind);
        set(kSetThumbSortierrichtung, c.direction);
        erzeugung_durchfuehren();
        std::vector<std::string> order;
        // The records are read in the order the run left them in.
        for (const auto& r : lauf_auftrag().verzeichnisse[0].bilddateien) order.push_back(r->ODateiname);
        EXPECT_EQ(order, c.order);
    }
}

// With renaming on and two digits, directory a gives clone_01 and clone_02 and directory b starts
// again at clone_01; the T name follows the clone name.
TEST_F(GenerationRun, RenameNumberingStartsAgainInEveryDirectory) {
    set(kSetGenerateClones, "1");
    set(kSetCloneRename, "1");
    set(kSetCloneRenameDigits, "2");
    add_directory("a", "", {{"x", 8, 6}, {"y", 8, 6}});
    add_directory("b", "", {{"z", 8, 6}});
    erzeugung_durchfuehren();
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(clone_names(0), (std::vector<std::string>{"clone_01.jpg|clone_01.jpg", "clone_02.jpg|clone_02.jpg"}));
    EXPECT_EQ(clone_names(1), (std::vector<std::string>{"clone_01.jpg|clone_01.jpg"}));
}

TEST_F(GenerationRun, ClonesKeepTheirFormatOrBecomeJpeg) {
    add_directory("a", "", {{"x", 8, 6}});
    // The only record is made to say PNG, type 10, and a real PNG file is written to match it.
    lauf_auftrag().verzeichnisse[0].bilddateien[0]->ODateiart = "png";
    lauf_auftrag().verzeichnisse[0].bilddateien[0]->OBildtyp = 10;
    int32_t used = 0;
    WriteImage((base / "a" / "x.png").string(), 10, PictureBuffer::allocate(8, 6), 80, 0, false, 1, used);
    struct Case {
        const char* clones;
        const char* convert;
        std::string names;
        int32_t type;
    };
    // With clones off, or on without conversion, the clone keeps the PNG name and type 10; only
    // clones with conversion become a JPEG of type 6. The T part is a JPEG in every row.
    const Case cases[] = {
        {"0", "1", "x.png|x.jpg", 10},
        {"1", "1", "x.jpg|x.jpg", 6},
        {"1", "0", "x.png|x.jpg", 10},
    };
    for (const Case& c : cases) {
        set(kSetGenerateClones, c.clones);
        set(kSetCloneConvert, c.convert);
        erzeugung_durchfuehren();
        EXPECT_EQ(clone_names(0), std::vector<std::string>{c.names});
        EXPECT_EQ(lauf_auftrag().verzeichnisse[0].bilddateien[0]->CBildtyp, c.type);
    }
}

TEST_F(GenerationRun, RunVariablesOfASmallTree) {
    // The base counts in the order (4 paths, 9 files) are what the run reports as
    // count_base_all_*, not what is on disk; the counts of the chosen directories come from the
    // two directories added below.
    lauf_auftrag().auswertelevel = 2;
    lauf_auftrag().basis_verzeichnisanzahl = 4;
    lauf_auftrag().basis_bildanzahl = 9;
    set(kSetGenerateIndex, "1");
    set(kSetHtmlIndexInBasedir, "1");
    set(kSetHtmlSplit, "1");
    set(kSetSplitDigits, "2");
    set(kSetThumbSelectedSide, "4");
    set(kSetThumbWidth, "160");
    set(kSetThumbHeight, "120");
    add_directory("2004/urlaub x", "2004", {{"a", 8, 6}});
    std::vector<std::tuple<std::string, int, int>> many;
    // 41 pictures of 4 x 4 make the second directory span more than one page.
    for (int i = 0; i < 41; ++i) many.emplace_back("p" + std::to_string(i), 4, 4);
    add_directory("2005/fest", "2005", many);
    // _init stores first_doc and profile in globals of its own and leaves a string expression
    // whose output is checked below never to reach a file.
    ASSERT_EQ(uebersetze(0, 1, "m",
                         "function _init() { global seen_first, seen_profile, first_doc, profile; seen_first = first_doc; "
                         "seen_profile = profile; \"discarded\"; }"),
              0);
    keep_state_at_completion();
    erzeugung_durchfuehren();
    ASSERT_TRUE(port.boxes.empty()) << box_texts()[0];

    EXPECT_EQ(text("profile"), aktuelles_profil()->Name());
    EXPECT_EQ(global("count_base_all_path")->als_integer(), 4);
    EXPECT_EQ(global("count_base_all_files")->als_integer(), 9);
    EXPECT_EQ(global("count_all_path")->als_integer(), 2);
    // One picture in the first directory and 41 in the second.
    EXPECT_EQ(global("count_all_files")->als_integer(), 42);
    EXPECT_EQ(global("size_byte_all")->als_integer(), lauf_auftrag().bildbytes_gesamt);
    EXPECT_EQ(global("size_byte_all_original")->als_integer(), lauf_auftrag().bildbytes_gesamt);
    // With these settings thumb_dim equals THUMB_WIDTH, 160.
    EXPECT_EQ(global("thumb_dim")->als_integer(), 160);
    EXPECT_EQ(text("base_absolute"), base.string());
    EXPECT_EQ(text("clone_absolute"), out.string());
    EXPECT_EQ(text("galvora_absolute"), (tmp.path() / "program").string());
    EXPECT_EQ(text("file_prefix"), "");  // only at level 0
    // At level 2 with the index in the base folder, the index lies two folders up from a thumbnail
    // page.
    EXPECT_EQ(kept.Indexverweis, "../../index.html");
    EXPECT_EQ(kept.up_slot, kSetHtmlUp);
    EXPECT_EQ(text("first_doc"), "urlaub x-01");
    // 41 pictures at 20 per page make 3 pages, numbered with two digits from the split setting:
    // fest-01 to fest-03.
    EXPECT_EQ(text("last_doc"), "fest-03");  // 41 pictures at 5 x 4 per page
    // Not URL-encoded: the template that writes the link encodes it.
    EXPECT_EQ(text("first_ref"), "../2004/urlaub x-01.html");
    EXPECT_EQ(text("last_ref"), "../2005/fest-03.html");
    EXPECT_EQ(text("first_page_doc"), "");
    // _init saw this run's profile but the page references from before the
    // run (none yet), and its output went nowhere.
    EXPECT_EQ(text("errs_last"), "");
    EXPECT_EQ(text("seen_first"), "");
    EXPECT_EQ(text("seen_profile"), aktuelles_profil()->Name());
    // Every file the run wrote is searched for the text _init produced.
    for (const auto& entry : tree_of(out)) {
        if (fs::is_regular_file(out / entry)) {
            EXPECT_EQ(read_file(out / entry).find("discarded"), std::string::npos);
        }
    }
    // The next run's _init sees the references the first run left.
    erzeugung_durchfuehren();
    EXPECT_EQ(text("seen_first"), "urlaub x-01");
}

TEST_F(GenerationRun, LevelZeroNamesThePagesAfterTheDefault) {
    set(kSetHtmlSplit, "1");
    // At level 0 the only directory is the base folder itself, named ".".
    add_directory(".", "", {{"a", 8, 6}});
    lauf_auftrag().verzeichnisse[0].name = ".";
    keep_state_at_completion();
    erzeugung_durchfuehren();
    EXPECT_EQ(text("file_prefix"), "default");
    EXPECT_EQ(text("first_doc"), "default-1");
    EXPECT_EQ(text("last_doc"), "default-1");
    // With no level above there is no index link and no up setting.
    EXPECT_EQ(kept.Indexverweis, "");
    EXPECT_EQ(kept.up_slot, kNoSetting);
}

// Configures a recording picture object straight from the settings, without a run, and checks each
// value it took.
TEST_F(GenerationRun, PictureObjectTakesTheProfilesSettings) {
    set(kSetGenerateClones, "1");
    set(kSetCloneMaxsize, "1");
    set(kSetCloneMaxsizebytes, "50000");
    set(kSetCloneTifCompmode, "2");
    set(kSetCloneSelectedSide, "4");
    set(kSetThumbSize, "77");
    RecordingPicture p;
    Bildkonfiguration c = bildobjekt_konfigurieren(p, WorkingCloneEffects());
    EXPECT_TRUE(p.clonen);
    EXPECT_EQ(p.clone_max_size, 50000);
    // A maximum clone size is set, so the quality comes from the minimum quality setting.
    EXPECT_EQ(p.clone_qualitaet, 25);  // CLONE_MINQUALITY, not CLONE_QUALITY
    EXPECT_EQ(p.tif_komprimierung, 8);
    EXPECT_EQ(p.clone_seitenwahl, 4);
    EXPECT_EQ(p.clone_filter, -2);
    EXPECT_FALSE(p.stempeln);
    EXPECT_EQ(p.effekte, &WorkingCloneEffects());
    EXPECT_TRUE(p.thumbs);
    EXPECT_EQ(p.thumb_ausdehnung, 77);
    EXPECT_EQ(p.rahmenfarbe, 16777215);
    EXPECT_FALSE(c.format_behalten);
    EXPECT_FALSE(c.umbenennung.an);

    // Compression code 3 keeps what the object had; without thumbnails their
    // settings are not read at all.
    set(kSetCloneTifCompmode, "3");
    set(kSetThumbnails, "0");
    set(kSetThumbSize, "not a number");
    set(kSetCloneConvert, "0");
    // A text stamp in the effect list makes the object stamp.
    WorkingCloneEffects().add(std::make_shared<CTextStamp>());
    RecordingPicture q;
    // Preset so that keeping the old value can be told apart from a value set by the call.
    q.tif_komprimierung = 42;
    c = bildobjekt_konfigurieren(q, WorkingCloneEffects());
    EXPECT_EQ(q.tif_komprimierung, 42);
    EXPECT_FALSE(q.thumbs);
    EXPECT_EQ(q.thumb_ausdehnung, 0);
    EXPECT_TRUE(q.stempeln);
    EXPECT_TRUE(c.format_behalten);
}

// A picture that is not enlarged gets frames and stamps in proportion to
// its clone: what its clones are made with says so where enlarging is off
// and the list holds a frame or a stamp, and is otherwise the same as with
// enlarging on, so that those clones are kept.
TEST_F(GenerationRun, ClonesAreMadeWithFramesAndStampsInProportionWhereThereAreAny) {
    // Each case holds at most one effect; counts says whether switching enlarging off must change
    // the clone features for it.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CCloneEffekt>()> item;
        bool counts;
    };
    const Case cases[] = {
        {"an empty list", nullptr, false},
        {"a picture effect", [] { return std::make_shared<CBildEffekt>(); }, false},
        {"a frame", [] { return std::make_shared<CBorder>(); }, true},
        {"a text stamp", [] { return std::make_shared<CTextStamp>(); }, true},
        {"an image stamp", [] { return std::make_shared<CImageStamp>(); }, true},
    };
    for (const Case& c : cases) {
        CCloneEffekte effects;
        if (c.item) effects.add(c.item());
        set(kSetCloneEnlarge, "1");
        const Herstellungsmerkmale enlarged = herstellungsmerkmale(effects);
        set(kSetCloneEnlarge, "0");
        const Herstellungsmerkmale kept = herstellungsmerkmale(effects);
        // Only the clone features may differ with enlarging, and only where the list holds a frame
        // or a stamp; script and thumbnail features stay equal.
        EXPECT_EQ(kept.clones != enlarged.clones, c.counts) << c.name;
        EXPECT_EQ(kept.klonskripte, enlarged.klonskripte) << c.name;
        EXPECT_EQ(kept.thumbnails, enlarged.thumbnails) << c.name;
        // A third call with the same settings gives the same clone features, so the result depends
        // only on the settings and the list.
        EXPECT_EQ(herstellungsmerkmale(effects).clones, kept.clones) << c.name;
    }
}

}  // namespace
}  // namespace galvora::testing

namespace galvora::testing {
namespace {

// Same set-up as GenerationRun, kept apart for the failure tests.
class GenerationRunFailures : public GenerationRun {};

// A thumbnail folder that is a link out of the output is refused with a
// message: nothing is emptied or written there.
TEST_F(GenerationRunFailures, ThumbnailFolderLeadingOutOfTheOutputIsRefused) {
    // A file outside the output that a clean-up through the link would remove.
    write_file(tmp.path() / "elsewhere" / "precious.txt", "keep");
    // The thumbnail folder is made a link to that outside folder, and its clean-up is switched on.
    fs::create_directory_symlink(tmp.path() / "elsewhere", out / "thumbs");
    set(kSetThumbdirClean, "1");
    add_directory("a", "", {{"p1", 8, 6}});
    erzeugung_durchfuehren();
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_NE(port.boxes[0].text.find("symbolischen Link"), std::string::npos) << port.boxes[0].text;
    EXPECT_EQ(read_file(tmp.path() / "elsewhere" / "precious.txt"), "keep");
    // The outside folder still holds exactly one entry, so nothing was written there either.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path() / "elsewhere"), fs::directory_iterator{}), 1);
}

// The sort setting is read only after the early checks, so its error comes later: the directory
// loop is skipped, but completion runs once, with pages false, and the run ends inactive.
TEST_F(GenerationRunFailures, ASettingThatIsNoNumberLaterOnEndsWithTheStatistics) {
    set(kSetThumbSortierung, "by name");
    add_directory("a", "", {{"p1", 8, 6}});
    int completions = 0;
    bool with_pages = true;
    bool loop_ran = false;
    laufabschnitte().verzeichnisschleife = [&](Lauf&) { loop_ran = true; };
    laufabschnitte().abschluss = [&](Lauf&, bool pages) {
        ++completions;
        with_pages = pages;
    };
    erzeugung_durchfuehren();
    laufabschnitte() = Laufabschnitte{};
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_NE(port.boxes[0].text.find("THUMB_SORTIERUNG"), std::string::npos) << port.boxes[0].text;
    EXPECT_FALSE(loop_ran);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(with_pages);
    EXPECT_FALSE(laufzustand().aktiv);
}

// A completion that throws produces one message with the thrown error's number and is not called a
// second time.
TEST_F(GenerationRunFailures, ACompletionThatFailsIsReportedOnce) {
    add_directory("a", "", {{"p1", 8, 6}});
    int completions = 0;
    laufabschnitte().abschluss = [&](Lauf&, bool) {
        ++completions;
        throw GalvoraError(75, "indexseite_schreiben", "Path/File access error");
    };
    erzeugung_durchfuehren();
    laufabschnitte() = Laufabschnitte{};
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text.rfind("Fehler 75", 0), 0u);
}

}  // namespace
}  // namespace galvora::testing

namespace galvora::testing {
namespace {

TEST_F(GenerationRunFailures, APictureThatCannotBeMeasuredIsLeftOutOfTheRun) {
    add_directory("a", "", {{"big", 30, 20}, {"small", 10, 5}});
    // A file with the JPEG extension that is not a picture; the directory is scanned again so its
    // record includes it.
    write_file(base / "a" / "broken.jpg", "not a picture");
    Verzeichnissatz& d = lauf_auftrag().verzeichnisse[0];
    bilddateien_einlesen((base / "a").string(), {{"*.JPG", 6}}, false, d.bildanzahl, d.bilddateien, d.bildbytes);
    // Set, not added, because add_directory already counted the two good pictures in the total.
    lauf_auftrag().bildbytes_gesamt = d.bildbytes;
    const int64_t broken_bytes = static_cast<int64_t>(fs::file_size(base / "a" / "broken.jpg"));
    set(kSetThumbSortierung, "4");
    erzeugung_durchfuehren();
    // The window program asks about it; OK leaves it out and goes on.
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text.rfind("Image-Error ", 0), 0u);
    EXPECT_NE(port.boxes[0].text.find((base / "a" / "broken.jpg").string()), std::string::npos);
    std::vector<std::string> order;
    for (const auto& r : d.bilddateien) order.push_back(r->ODateiname);
    // The broken record is gone, and the small picture sorts before the big one.
    EXPECT_EQ(order, (std::vector<std::string>{"small", "big"}));
    EXPECT_EQ(d.bildanzahl, 2);
    EXPECT_EQ(laufergebnis().BilderGesamt, 2);
    EXPECT_EQ(laufergebnis().FehlerhafteBilder, 1);
    // The run's total lost exactly the broken file's bytes: it now equals the sum of the two good
    // files.
    EXPECT_EQ(lauf_auftrag().bildbytes_gesamt + broken_bytes,
              static_cast<int64_t>(fs::file_size(base / "a" / "big.jpg") + fs::file_size(base / "a" / "small.jpg") +
                                   static_cast<uintmax_t>(broken_bytes)));
}

}  // namespace
}  // namespace galvora::testing

namespace galvora::testing {
namespace {

// Each case switches parts of the output on or off and expects the output tree; old.txt stands for
// a file the program did not write and must survive.
TEST_F(GenerationRun, OutputFoldersFollowTheSwitches) {
    struct Case {
        const char* what;
        std::vector<std::pair<Setting, const char*>> settings;
        std::vector<std::string> tree;
    };
    // A decoration file in the pool, so a decoration copy shows in the tree as deco/home.gif.
    write_file(tmp.path() / "program" / "decopool" / "standard" / "home.gif", "GIF89a");
    const Case cases[] = {
        {"no clones: the output root is not emptied",
         {{kSetGenerateClones, "0"}, {kSetCloneDirclean, "1"}},
         {"deco", "deco/home.gif", "html", "old.txt", "thumbs"}},
        {"no thumbnails: no thumbnail folder, even with its clean-up",
         {{kSetThumbnails, "0"}, {kSetThumbdirClean, "1"}},
         {"deco", "deco/home.gif", "html", "old.txt"}},
        {"no HTML: no HTML folder and no decoration",
         {{kSetGenerateHtml, "0"}, {kSetDecoCopy, "1"}},
         {"old.txt", "thumbs"}},
        {"HTML without decoration copy", {{kSetDecoCopy, "0"}}, {"html", "old.txt", "thumbs"}},
    };
    add_directory("a", "", {{"p1", 8, 6}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the loaded settings so one case's switches do not carry into the next.
        Profileinstellungen() = geladene_Profileinstellungen();
        // The output is removed and remade holding only old.txt, so each tree is made by its own
        // run.
        fs::remove_all(out);
        write_file(out / "old.txt", "x");
        for (const auto& [index, value] : c.settings) set(index, value);
        erzeugung_durchfuehren();
        EXPECT_TRUE(port.boxes.empty());
        EXPECT_EQ(tree_of(out), c.tree);
    }
}

}  // namespace
}  // namespace galvora::testing
