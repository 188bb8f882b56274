// The HTML output page and the sorting page.
#include <gtest/gtest.h>

#include "options/options_test_support.h"

namespace galvora::testing {
namespace {

// The fixture reaches the HTML output page through its dialog slot, and c finds its controls by
// name and index.
class HtmlPage : public OptionsTest {
protected:
    OptionPage& page() { return *dialog().seite(PageSlot::CHTML1); }
    PageControl& c(const std::string& name, int index = -1) { return page().control(name, index); }
};

// With generation off, only the HTML switch is enabled and the tree lacks KEY19. Turning it on
// enables every control and adds KEY19 and KEY4 to the tree.
TEST_F(HtmlPage, MasterSwitchDecidesTheControlsAndTheTree) {
    load({{kSetGenerateHtml, "0"}});
    for (const auto& control : page().all_controls())
        EXPECT_EQ(control->state().enabled, control->name() == "HTML") << control->id();
    EXPECT_FALSE(dialog().baum().contains("KEY19"));
    page().user_click(c("HTML"));
    EXPECT_EQ(profilwert(kSetGenerateHtml), "1");
    for (const auto& control : page().all_controls()) EXPECT_TRUE(control->state().enabled) << control->id();
    EXPECT_TRUE(dialog().baum().contains("KEY19"));
    EXPECT_TRUE(dialog().baum().contains("KEY4"));
}

TEST_F(HtmlPage, FolderNameWarnsOnEveryInvalidChangeAndFallsBackOnLeaving) {
    TreeRebuildRequested = false;
    // "a" is valid, while "a:" and "a:b" each warn, giving two boxes. The invalid name is still
    // stored and asks for a new tree.
    for (const char* typed : {"a", "a:", "a:b"}) page().user_text(c("htmlpath_base"), typed);
    EXPECT_EQ(box_texts(), (std::vector<std::string>{msg("ErrHTMLDirInvalidCharacter"), msg("ErrHTMLDirInvalidCharacter")}));
    EXPECT_EQ(profilwert(kSetHtmlBase), "a:b");
    EXPECT_TRUE(TreeRebuildRequested);
    port.boxes.clear();
    // On leaving, the invalid name is replaced by "html" in both the box and the profile, and the
    // box reports ErrHTMLDirMissingName.
    page().user_focus_out(c("htmlpath_base"));
    EXPECT_EQ(c("htmlpath_base").state().text, "html");
    EXPECT_EQ(profilwert(kSetHtmlBase), "html");
    EXPECT_EQ(box_texts(), std::vector<std::string>{msg("ErrHTMLDirMissingName")});
    // Starting with "$" or a blank at either end is invalid too.
    port.boxes.clear();
    // "$htm" warns about an invalid character. Emptying the box warns only when focus leaves it,
    // and the profile ends at "html".
    page().user_text(c("htmlfile_extension"), "$htm");
    page().user_text(c("htmlfile_extension"), "");
    page().user_focus_out(c("htmlfile_extension"));
    EXPECT_EQ(box_texts(), (std::vector<std::string>{msg("ErrHTMLExtInvalidCharacter"), msg("ErrHTMLExtMissingName")}));
    EXPECT_EQ(profilwert(kSetHtmlExtension), "html");
}

// The document type is stored only on leaving its box, while the HTML tag text is stored on every
// keystroke.
TEST_F(HtmlPage, DocumentTypeOnLeavingHtmlTagOnEveryKey) {
    page().user_text(c("html_DocType"), "<!DOCTYPE html>");
    page().user_text(c("html_HTMLTag"), "lang=\"de\"");
    EXPECT_EQ(profilwert(kSetHtmlDoctype), "");
    EXPECT_EQ(profilwert(kSetHtmlHtml), "lang=\"de\"");
    page().user_focus_out(c("html_DocType"));
    EXPECT_EQ(profilwert(kSetHtmlDoctype), "<!DOCTYPE html>");
}

// A loaded invalid folder name is shown as it is, without warnings and without a change mark, but
// it still asks for a new tree.
TEST_F(HtmlPage, LoadingAnotherFolderNameAsksForANewTreeWithoutMessages) {
    TreeRebuildRequested = false;
    load({{kSetHtmlBase, "web:seiten"}});
    EXPECT_TRUE(TreeRebuildRequested);
    EXPECT_EQ(c("htmlpath_base").state().text, "web:seiten");
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_FALSE(profil_geaendert);
}

// For the sort page, c always takes an index, because the sort controls tested here are button
// arrays.
class SortPage : public OptionsTest {
protected:
    OptionPage& page() { return *dialog().seite(PageSlot::CHTMLSortierung1); }
    PageControl& c(const std::string& name, int index) { return page().control(name, index); }
};

// Choosing a directory order stores it, sets DirSortKind and DirSortDirection at once and unticks
// the other buttons. Choosing a picture order only stores its value.
TEST_F(SortPage, DirectoryOrderGoesToTheMainWindowAtOnce) {
    TreeRebuildRequested = false;
    page().user_click(c("dirSort", 6));
    page().user_click(c("dirSortDirection", 1));
    EXPECT_EQ(profilwert(kSetDirSort), "6");
    EXPECT_EQ(profilwert(kSetDirSortdirection), "1");
    EXPECT_EQ(DirSortKind, 6);
    EXPECT_EQ(DirSortDirection, 1);
    EXPECT_TRUE(TreeRebuildRequested);
    EXPECT_EQ(c("dirSort", 1).state().value, 0);
    // The picture order touches neither the main window nor its tree.
    TreeRebuildRequested = false;
    page().user_click(c("ImageSort", 7));
    EXPECT_EQ(profilwert(kSetThumbSortierung), "7");
    EXPECT_FALSE(TreeRebuildRequested);
    EXPECT_EQ(DirSortKind, 6);
}

// Each row gives the loaded HTML switch, sort code and direction, the button expected ticked among
// 1, 2, 5 and 6, and the global order that results.
TEST_F(SortPage, LoadingChoosesTheButtonsAndTheOrder) {
    struct Case {
        const char* html;
        const char* sort;
        const char* direction;
        int chosen;  // the dirSort button chosen, -1 none
        int32_t kind;
        int32_t dir;
    };
    const Case cases[] = {
        {"1", "2", "1", 2, 2, 1},
        {"1", "5", "0", 5, 5, 0},
        {"1", "3", "0", -1, 3, 0},  // a code without a button: none chosen, nothing written
        // Without HTML pages the tree stays in name order, whatever was loaded
        // before: a loaded button taking over the order here would leave the
        // tree sorted by a page that is not in use, differently from one load
        // to the next.
        {"0", "6", "1", 6, 1, 0},
        {"0", "2", "1", 2, 1, 0},
    };
    for (const Case& k : cases) {
        // In every row the stored sort code stays as loaded and no change is marked, even when the
        // global order is forced to name order.
        load({{kSetGenerateHtml, k.html}, {kSetDirSort, k.sort}, {kSetDirSortdirection, k.direction}});
        for (int i : {1, 2, 5, 6}) EXPECT_EQ(c("dirSort", i).state().value, i == k.chosen ? 1 : 0) << k.sort;
        EXPECT_EQ(profilwert(kSetDirSort), k.sort);
        EXPECT_EQ(DirSortKind, k.kind) << k.html << k.sort;
        EXPECT_EQ(DirSortDirection, k.dir) << k.html << k.direction;
        EXPECT_FALSE(profil_geaendert);
    }
}

}  // namespace
}  // namespace galvora::testing
