// The pages under the HTML node: start page, index page, thumbnail pages,
// picture pages and decoration.
#include <gtest/gtest.h>

#include "foundation/dialog_helpers.h"
#include "foundation/read_gate.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "options/options_test_support.h"
#include "options/pages/deco_page.h"
#include "options/pages/index_page.h"
#include "options/pages/picture_pages_page.h"
#include "options/pages/start_page.h"
#include "options/pages/thumbnail_pages_page.h"

namespace galvora::testing {
namespace {

// Every control of the page enabled exactly when `enabled` says so.
void expect_enabled(const OptionPage& page, const std::function<bool(const PageControl&)>& enabled) {
    // Runs the predicate over every control that all_controls returns and tags each failure with
    // the page name and control id, so one call checks the whole page whatever its size.
    for (const auto& c : page.all_controls()) EXPECT_EQ(c->state().enabled, enabled(*c)) << page.Name() << "/" << c->id();
}

// While frame generation is off, only the master box "mit_HTML_Frameseite" is enabled and the tree
// has no KEY15. One click writes "1" to kSetGenerateFrame, adds KEY15 and enables every control on
// the page.
TEST_F(OptionsTest, StartPageMasterSwitchAndFileName) {
    auto& page = page_of<CHTMLStartseite>(PageSlot::CHTMLStartseite1);
    expect_enabled(page, [](const PageControl& c) { return c.name() == "mit_HTML_Frameseite"; });
    EXPECT_FALSE(dialog().baum().contains("KEY15"));
    page.user_click(page.control("mit_HTML_Frameseite"));
    EXPECT_EQ(profilwert(kSetGenerateFrame), "1");
    EXPECT_TRUE(dialog().baum().contains("KEY15"));
    expect_enabled(page, [](const PageControl&) { return true; });

    page.user_click(page.control("Frame_in_Basisverzeichnis"));
    EXPECT_EQ(profilwert(kSetHtmlFrameInBasedir), "1");
    // Leaving an empty name or one with "*": the message first, then the default.
    struct Case {
        const char* typed;
        const char* key;
    };
    // Each rejected name raises a box whose last text is the case's message, and the stored name
    // stays "start"; ".." gets the invalid-character message just as "*" does.
    for (const Case& k : {Case{"", "ErrFrameMissingName"}, Case{"st*rt", "ErrFrameInvalidCharacter"},
                          Case{"..", "ErrFrameInvalidCharacter"}}) {
        // The boxes are cleared for each case so that back() can only read the message this case
        // raised.
        port.boxes.clear();
        type_and_leave(page, page.control("html_framefile_name"), k.typed);
        EXPECT_EQ(box_texts().back(), msg(k.key)) << k.typed;
        EXPECT_EQ(profilwert(kSetHtmlFrameFilename), "start") << k.typed;
    }
    // A valid name raises no box at all and is stored exactly as typed.
    port.boxes.clear();
    type_and_leave(page, page.control("html_framefile_name"), "willkommen");
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(profilwert(kSetHtmlFrameFilename), "willkommen");
}

// The fixture reaches the index page through its slot and looks up its controls by name.
class IndexPage : public OptionsTest {
protected:
    CHTMLIndex& page() { return page_of<CHTMLIndex>(PageSlot::CHTMLIndex1); }
    PageControl& c(const char* name) { return page().control(name); }
};

TEST_F(IndexPage, FirstThumbnailPageFollowsTheDistribution) {
    struct Case {
        const char* generate;
        const char* split;
        const char* first;
        bool first_enabled;
        int32_t first_value;
        const char* stored_first;
    };
    const Case cases[] = {
        {"1", "0", "1", false, 0, "0"},  // one page: the box means nothing and is cleared
        {"1", "1", "1", true, 1, "1"},
        {"0", "1", "1", false, 1, "1"},  // page off: only the master box, whatever the split
        {"0", "0", "1", false, 1, "1"},
    };
    // The three settings are loaded together before the page is read. In every row the master box
    // stays enabled, Indexgruppierung follows generate alone, and loading raises no message.
    for (const Case& k : cases) {
        load({{kSetGenerateIndex, k.generate}, {kSetHtmlSplit, k.split}, {kSetHtmlIndexFirstThumbpage, k.first}});
        EXPECT_EQ(c("NurErsteThumbSeite").state().enabled, k.first_enabled) << k.generate << k.split;
        EXPECT_EQ(c("NurErsteThumbSeite").state().value, k.first_value) << k.generate << k.split;
        EXPECT_EQ(profilwert(kSetHtmlIndexFirstThumbpage), k.stored_first) << k.generate << k.split;
        EXPECT_EQ(c("mit_HTML_Indexfestlegung").state().enabled, true);
        EXPECT_EQ(c("Indexgruppierung").state().enabled, std::string(k.generate) == "1");
        EXPECT_TRUE(port.boxes.empty());
    }
}

// A click on the thumbnail page updates the index page at once, with no load. The box becomes
// enabled but shows 0, because loading under split "0" had cleared the "1".
TEST_F(IndexPage, SplittingTheThumbnailPagesOffersTheBoxAtOnce) {
    load({{kSetGenerateIndex, "1"}, {kSetHtmlSplit, "0"}, {kSetHtmlIndexFirstThumbpage, "1"}});
    auto& thumbs = page_of<CHTMLThumbnails>(PageSlot::CHTMLThumbnails1);
    thumbs.user_click(thumbs.control("einige_auf_seite"));
    EXPECT_TRUE(c("NurErsteThumbSeite").state().enabled);
    EXPECT_EQ(c("NurErsteThumbSeite").state().value, 0);
    thumbs.user_click(thumbs.control("alle_auf_seite"));
    EXPECT_FALSE(c("NurErsteThumbSeite").state().enabled);
}

// Tests the index file name first, then the entries per line.
TEST_F(IndexPage, FileNameAndEntriesPerLine) {
    load({{kSetGenerateIndex, "1"}});
    struct Case {
        const char* typed;
        const char* key;  // nullptr: accepted as typed
        const char* stored;
    };
    for (const Case& k : {Case{"", "ErrIndexMissingName", "index"}, Case{"in*dex", "ErrIndexInvalidCharacter", "index"},
                          Case{"uebersicht", nullptr, "uebersicht"}}) {
        port.boxes.clear();
        type_and_leave(page(), c("html_indexfile_name"), k.typed);
        // Typing an invalid name warns already; leaving ends with the key's message.
        if (k.key != nullptr) {
            ASSERT_FALSE(port.boxes.empty());
            EXPECT_EQ(box_texts().back(), msg(k.key)) << k.typed;
        } else {
            EXPECT_TRUE(port.boxes.empty()) << k.typed;
        }
        EXPECT_EQ(profilwert(kSetHtmlIndexFilename), k.stored);
    }
    // "0" and the non-number "x" are both rejected and set back to "6", in the profile and in the
    // box text alike; "1" and "250" are kept as typed.
    for (const Case& k : {Case{"0", "ErrIndexCountEntriesPerLine", "6"}, Case{"x", "ErrIndexCountEntriesPerLine", "6"},
                          Case{"1", nullptr, "1"}, Case{"250", nullptr, "250"}}) {
        port.boxes.clear();
        type_and_leave(page(), c("indexeinträge_horizontal"), k.typed);
        // A rejected value raises exactly one box with the key's message; an accepted value raises
        // none.
        EXPECT_EQ(box_texts(), k.key ? std::vector<std::string>{msg(k.key)} : std::vector<std::string>{}) << k.typed;
        EXPECT_EQ(profilwert(kSetHtmlIndexEntriesPerLine), k.stored);
        EXPECT_EQ(c("indexeinträge_horizontal").state().text, k.stored);
    }
}

// The index argument picks one element of a control array such as Verweisposition; when no index
// is given, -1 is passed.
class ThumbnailPages : public OptionsTest {
protected:
    CHTMLThumbnails& page() { return page_of<CHTMLThumbnails>(PageSlot::CHTMLThumbnails1); }
    PageControl& c(const char* name, int index = -1) { return page().control(name, index); }
};

// Under split "0", the six split-only controls are disabled while thumbs_per_line stays enabled.
TEST_F(ThumbnailPages, DistributionEnablesSplitControlsAndAsksForATreeOnlyWhenSplitting) {
    load({{kSetHtmlSplit, "0"}});
    for (const char* name : {"lines_per_page", "SplitDigitCount", "SplitDigitCountVScroll", "Verweis_fortlaufend",
                             "Verweis_umlaufend", "Verweis_begrenzt"})
        EXPECT_FALSE(c(name).state().enabled) << name;
    EXPECT_TRUE(c("thumbs_per_line").state().enabled);
    // The flag is reset so that the assertion sees only the request made by the click.
    TreeRebuildRequested = false;
    // Choosing einige_auf_seite writes "1", asks for a tree rebuild and unsets alle_auf_seite.
    // Switching back writes "0" and asks for no rebuild.
    page().user_click(c("einige_auf_seite"));
    EXPECT_EQ(profilwert(kSetHtmlSplit), "1");
    EXPECT_TRUE(TreeRebuildRequested);
    EXPECT_EQ(c("alle_auf_seite").state().value, 0);
    for (const char* name : {"lines_per_page", "SplitDigitCountVScroll", "Verweis_begrenzt"})
        EXPECT_TRUE(c(name).state().enabled) << name;
    TreeRebuildRequested = false;
    page().user_click(c("alle_auf_seite"));
    EXPECT_EQ(profilwert(kSetHtmlSplit), "0");
    EXPECT_FALSE(TreeRebuildRequested);
}

// A rejected number falls back to the default: 6 for thumbs_per_line and 10 for lines_per_page.
// Note that lines_per_page accepts 0, while thumbs_per_line rejects it.
TEST_F(ThumbnailPages, NumberBoxes) {
    struct Case {
        const char* box;
        const char* typed;
        const char* key;  // nullptr: accepted
        Setting entry;
        const char* stored;
    };
    const Case cases[] = {
        {"thumbs_per_line", "0", "ErrCountPicPerLine", kSetThumbsPerLine, "6"},
        {"thumbs_per_line", "3", nullptr, kSetThumbsPerLine, "3"},
        {"lines_per_page", "0", nullptr, kSetLinesPerPage, "0"},
        {"lines_per_page", "-1", "ErrCountLinesPerFile", kSetLinesPerPage, "10"},
        {"lines_per_page", "zwei", "ErrCountLinesPerFile", kSetLinesPerPage, "10"},
    };
    // Split is loaded as on, the state in which the test above shows lines_per_page enabled.
    load({{kSetHtmlSplit, "1"}});
    for (const Case& k : cases) {
        port.boxes.clear();
        type_and_leave(page(), c(k.box), k.typed);
        EXPECT_EQ(box_texts(), k.key ? std::vector<std::string>{msg(k.key)} : std::vector<std::string>{})
            << k.box << " " << k.typed;
        EXPECT_EQ(profilwert(k.entry), k.stored) << k.box << " " << k.typed;
    }
    // The digits of the page number: the scroll bar writes, the label shows it.
    page().user_value(c("SplitDigitCountVScroll"), 3);
    EXPECT_EQ(profilwert(kSetSplitDigits), "3");
    EXPECT_EQ(c("SplitDigitCount").state().caption, "3");
}

TEST_F(ThumbnailPages, LinkPositionsAreABitSetAndTheSequenceAButton) {
    // RefPos "0" clears every position button. "7" is a sequence that no button stands for.
    load({{kSetRefPos, "0"}, {kSetHtmlVerweisfolge, "7"}});
    for (int i : {2, 4, 5}) EXPECT_EQ(c("Verweisposition", i).state().value, 0);
    // A sequence no button stands for: none chosen, nothing written.
    for (const char* name : {"Verweis_fortlaufend", "Verweis_umlaufend", "Verweis_begrenzt"})
        EXPECT_EQ(c(name).state().value, 0);
    EXPECT_EQ(profilwert(kSetHtmlVerweisfolge), "7");
    // Each position index i stands for bit 2^i: index 4 writes 16. Adding indices 2 and 5 gives 4
    // + 16 + 32 = 52, and a second click on each of the three clears its bit, back to 0.
    page().user_click(c("Verweisposition", 4));
    EXPECT_EQ(profilwert(kSetRefPos), "16");
    page().user_click(c("Verweisposition", 2));
    page().user_click(c("Verweisposition", 5));
    EXPECT_EQ(profilwert(kSetRefPos), "52");
    for (int i : {2, 4, 5}) page().user_click(c("Verweisposition", i));
    EXPECT_EQ(profilwert(kSetRefPos), "0");
    // The sequence buttons write "2" (umlaufend) and "3" (begrenzt) and act as one group, so
    // choosing begrenzt unsets umlaufend.
    page().user_click(c("Verweis_umlaufend"));
    EXPECT_EQ(profilwert(kSetHtmlVerweisfolge), "2");
    page().user_click(c("Verweis_begrenzt"));
    EXPECT_EQ(profilwert(kSetHtmlVerweisfolge), "3");
    EXPECT_EQ(c("Verweis_umlaufend").state().value, 0);
    // The sequence is compared as text: "2.0" or " 2" names no button.
    for (const char* stored : {"2.0", " 2", "02"}) {
        load({{kSetHtmlVerweisfolge, stored}});
        for (const char* name : {"Verweis_fortlaufend", "Verweis_umlaufend", "Verweis_begrenzt"})
            EXPECT_EQ(c(name).state().value, 0) << stored << " " << name;
        EXPECT_EQ(profilwert(kSetHtmlVerweisfolge), stored);
    }
    // Only the exact text "2" selects Verweis_umlaufend.
    load({{kSetHtmlVerweisfolge, "2"}});
    EXPECT_EQ(c("Verweis_umlaufend").state().value, 1);
    // A loaded bit set shows its bits without writing a half-filled sum.
    load({{kSetRefPos, "36"}});
    EXPECT_EQ(c("Verweisposition", 2).state().value, 1);
    EXPECT_EQ(c("Verweisposition", 4).state().value, 0);
    EXPECT_EQ(c("Verweisposition", 5).state().value, 1);
    EXPECT_FALSE(profil_geaendert);
}

TEST_F(ThumbnailPages, FileNameBaseOnlyForTheBaseDirectoryAndMasterSwitch) {
    // At dir level "1", html_default is disabled. Clicking element 0 of Auswertelevel on the file
    // filter page enables it with no load in between.
    load({{kSetDirLevel, "1"}});
    EXPECT_FALSE(c("html_default").state().enabled);
    EXPECT_TRUE(c("thumbs_per_line").state().enabled);
    // The file filter page's level reloads this page at once.
    auto& filter = *dialog().seite(PageSlot::CDateifilter1);
    filter.user_click(filter.control("Auswertelevel", 0));
    EXPECT_TRUE(c("html_default").state().enabled);
    page().user_text(c("html_default"), "seite");
    EXPECT_EQ(profilwert(kSetHtmlDefault), "seite");

    // With thumbnail pages off, only their master box is enabled; clicking it writes "1" and adds
    // KEY8 to the tree.
    load({{kSetGenerateThumbpages, "0"}});
    expect_enabled(page(), [](const PageControl& control) { return control.name() == "mit_HTML_Thumbnailfestlegung"; });
    page().user_click(c("mit_HTML_Thumbnailfestlegung"));
    EXPECT_EQ(profilwert(kSetGenerateThumbpages), "1");
    EXPECT_TRUE(dialog().baum().contains("KEY8"));
}

// The picture page uses the same scheme with BS_ names. 48 = 16 + 32 shows buttons 4 and 5 set,
// and clicking 4 leaves 32. Sequence "3" selects begrenzt, fortlaufend writes "1", and "1.0"
// selects nothing and stays stored as loaded.
TEST_F(OptionsTest, PicturePagesPage) {
    auto& page = page_of<CHTMLBildseite>(PageSlot::CHTMLBildseite1);
    load({{kSetGeneratePicpage, "0"}, {kSetHtmlBildRefPos, "48"}, {kSetHtmlBildVerweisfolge, "3"}});
    expect_enabled(page, [](const PageControl& c) { return c.name() == "mit_HTML_Bildfestlegung"; });
    EXPECT_EQ(page.control("BS_HTML_Verweisposition", 4).state().value, 1);
    EXPECT_EQ(page.control("BS_HTML_Verweisposition", 5).state().value, 1);
    EXPECT_EQ(page.control("BS_Verweis_begrenzt").state().value, 1);
    // Loading with the master box off still marks no profile change.
    EXPECT_FALSE(profil_geaendert);
    page.user_click(page.control("mit_HTML_Bildfestlegung"));
    EXPECT_TRUE(dialog().baum().contains("KEY10"));
    expect_enabled(page, [](const PageControl&) { return true; });
    page.user_click(page.control("BS_HTML_Verweisposition", 4));
    EXPECT_EQ(profilwert(kSetHtmlBildRefPos), "32");
    page.user_click(page.control("BS_Verweis_fortlaufend"));
    EXPECT_EQ(profilwert(kSetHtmlBildVerweisfolge), "1");
    EXPECT_EQ(page.control("BS_Verweis_begrenzt").state().value, 0);
    load({{kSetHtmlBildVerweisfolge, "1.0"}});
    EXPECT_EQ(page.control("BS_Verweis_fortlaufend").state().value, 0);
    EXPECT_EQ(profilwert(kSetHtmlBildVerweisfolge), "1.0");
}

// pool wraps dekopool_pfad to build the path of a named pool; pool("") yields the pool folder
// itself with a trailing separator.
class DecoPage : public OptionsTest {
protected:
    CDeko& page() { return page_of<CDeko>(PageSlot::CDeko1); }
    PageControl& c(const char* name) { return page().control(name); }
    std::string pool(const std::string& name) { return dekopool_pfad(name); }
};

// A folder chosen outside the pools is copied into the user's own pool, and
// the copy is stored; one without a picture is not taken.
TEST_F(DecoPage, SourceChosenInThePoolIsStoredByName) {
    // Two source folders are set up: one holding a single 4x3 PNG and one left empty. copy is
    // where the first should land inside eigener_dekopool, under its own folder name.
    const fs::path elsewhere = tmp.path() / "elsewhere";
    fs::create_directories(elsewhere);
    auto picture = PictureBuffer::allocate(4, 3);
    int32_t used = 0;
    WriteImage((elsewhere / "links.png").string(), picture_type::png, picture, 75, 0, false, 0, used);
    const fs::path empty = tmp.path() / "leer";
    fs::create_directories(empty);
    const std::string copy = (fs::path(eigener_dekopool()) / "elsewhere").string();
    struct Case {
        std::string chosen;
        std::string shown;
        std::string stored;
        std::vector<std::string> boxes;
    };
    std::string pool_itself = pool("");
    pool_itself.pop_back();  // the chooser answers without a closing "/"
    // A pool subfolder is stored by its bare name but shown as a full path. An outside folder is
    // copied, and the copy's full path is shown and stored, with a message naming both folders.
    // The pool itself is stored as a full path. A folder with no picture is refused and the
    // previous value is kept.
    const Case cases[] = {
        {pool("standard"), pool("standard"), "standard", {}},
        {elsewhere.string(), copy, copy, {msg("MsgDecoSourceCopied", {elsewhere.string(), copy})}},
        {pool_itself, pool_itself, pool_itself, {}},
        {empty.string(), pool_itself, pool_itself, {msg("ErrDecoSourceNoPictures", {empty.string()})}},
    };
    for (const Case& k : cases) {
        port.boxes.clear();
        // Queues the answer that the folder chooser returns on the next click.
        dialogs.folders.push_back(k.chosen);
        page().user_click(c("DekoSammelpfadFestlegen"));
        EXPECT_EQ(c("DekoSammelPfad").state().text, k.shown);
        EXPECT_EQ(profilwert(kSetDecoSource), k.stored);
        EXPECT_EQ(c("DekoSammelPfad").state().back_colour, kLightGreen) << k.chosen;
        EXPECT_EQ(box_texts(), k.boxes) << k.chosen;
    }
    // The copy includes the picture file, not only the folder.
    EXPECT_TRUE(fs::exists(fs::path(copy) / "links.png"));
    // The chooser starts at the box's folder; cancelling changes nothing.
    page().user_click(c("DekoSammelpfadFestlegen"));
    EXPECT_EQ(dialogs.folder_starts.back(), pool_itself);
    EXPECT_EQ(profilwert(kSetDecoSource), pool_itself);
    // A folder that does not exist is stored all the same, on a red box; an
    // empty box has the window colour.
    page().user_text(c("DekoSammelPfad"), "/gibt/es/nicht");
    EXPECT_EQ(profilwert(kSetDecoSource), "/gibt/es/nicht");
    EXPECT_EQ(c("DekoSammelPfad").state().back_colour, kLightRed);
    page().user_text(c("DekoSammelPfad"), "");
    EXPECT_EQ(profilwert(kSetDecoSource), "");
    EXPECT_EQ(c("DekoSammelPfad").state().back_colour, kSysWindowBackground);
}

// A load that unticks the box must not run the user's untick: the profile
// would lose its stored source (DECO_SOURCE "") by being opened, and a later
// save would store the loss.
TEST_F(DecoPage, UntickingForgetsTheSourceButLoadingKeepsIt) {
    // Unticking DekoClonen writes "0" to kSetDecoCopy, empties the source and disables its three
    // controls. Ticking it again brings back "standard".
    EXPECT_EQ(c("DekoSammelPfad").state().text, pool("standard"));
    page().user_click(c("DekoClonen"));
    EXPECT_EQ(profilwert(kSetDecoCopy), "0");
    EXPECT_EQ(profilwert(kSetDecoSource), "");
    for (const char* name : {"DekoImmerKopieren", "DekoSammelpfadFestlegen", "DekoSammelPfad"})
        EXPECT_FALSE(c(name).state().enabled) << name;
    page().user_click(c("DekoClonen"));
    EXPECT_EQ(c("DekoSammelPfad").state().text, pool("standard"));
    EXPECT_EQ(profilwert(kSetDecoSource), "standard");
    EXPECT_TRUE(c("DekoSammelPfad").state().enabled);

    // A profile that copies no decoration still names its source: loading it
    // keeps the name, shows it disabled, and saving keeps it in the profile.
    load({{kSetDecoCopy, "0"}, {kSetDecoSource, "/eigene/deko"}});
    EXPECT_EQ(profilwert(kSetDecoSource), "/eigene/deko");
    EXPECT_EQ(c("DekoSammelPfad").state().text, "/eigene/deko");
    EXPECT_FALSE(c("DekoSammelPfad").state().enabled);
    EXPECT_FALSE(profil_geaendert);
    load({{kSetDecoCopy, "1"}, {kSetDecoSource, "standard"}});
    EXPECT_TRUE(c("DekoSammelPfad").state().enabled);
    EXPECT_EQ(profilwert(kSetDecoSource), "standard");
}

// A name with ':' warns while typing, yet it is still stored and a tree rebuild is asked for.
// Leaving the box empty warns and puts "deco" back in both the profile and the box.
TEST_F(DecoPage, FolderNameRule) {
    TreeRebuildRequested = false;
    page().user_text(c("decopath"), "de:ko");
    EXPECT_EQ(box_texts(), std::vector<std::string>{msg("ErrDecoInvalidCharacter")});
    EXPECT_EQ(profilwert(kSetDecoPath), "de:ko");
    EXPECT_TRUE(TreeRebuildRequested);
    port.boxes.clear();
    type_and_leave(page(), c("decopath"), "");
    EXPECT_EQ(box_texts(), std::vector<std::string>{msg("ErrDecoMissingName")});
    EXPECT_EQ(profilwert(kSetDecoPath), "deco");
    EXPECT_EQ(c("decopath").state().text, "deco");
}

}  // namespace
}  // namespace galvora::testing
