// The file filter page and its picture oracle.
#include <gtest/gtest.h>

#include "foundation/string_helpers.h"
#include "generation/script_glue.h"
#include "options/options_test_support.h"
#include "options/pages/file_filter_page.h"

namespace galvora::testing {
namespace {

// Each accessor looks its target up afresh on every call: c finds a control on the file filter
// page by name and array index, and oracle() finds the picture oracle's text box inside the page's
// template editor.
class FileFilterPage : public OptionsTest {
protected:
    CDateifilter& page() { return page_of<CDateifilter>(PageSlot::CDateifilter1); }
    PageControl& c(const char* name, int index = -1) { return page().control(name, index); }
    PageControl& oracle() { return page().editor().control("Modul_Inhalt"); }
};

// Index 10 of the bild_art array is both hidden and disabled after loading. AlleFormate then sets
// all twelve type entries to "1" in the profile and ticks their boxes, except index 10, which
// stays "0" and unticked.
TEST_F(FileFilterPage, SelectAllTicksEveryOfferedTypeAndJp2IsNeverOffered) {
    load({{kSetJpg, "1"}, {kSetJp2, "0"}, {kSetPng, "1"}});
    EXPECT_FALSE(c("bild_art", 10).state().visible);
    EXPECT_FALSE(c("bild_art", 10).state().enabled);
    // This is cleared first so that the final check sees only the rebuild request made by the
    // AlleFormate click.
    TreeRebuildRequested = false;
    page().user_click(c("AlleFormate"));
    for (int i = 0; i < 12; ++i) {
        const Setting entry = CDateifilter::type_entry(i);
        EXPECT_EQ(profilwert(entry), i == 10 ? "0" : "1") << entry;
        EXPECT_EQ(c("bild_art", i).state().value, i == 10 ? 0 : 1) << i;
    }
    EXPECT_TRUE(TreeRebuildRequested);
}

// Worked mapping: with the type off, the resolution frame is disabled, and a stored format "3"
// shows as list choice 2. Choosing list entry 5 stores "6", so the list index is one less than the
// stored value.
TEST_F(FileFilterPage, PhotoCdResolutionFollowsItsType) {
    load({{kSetPcd, "0"}, {kSetPcdFormat, "3"}});
    EXPECT_FALSE(c("FramePCDFormat").state().enabled);
    EXPECT_EQ(c("PCD_FormatAuswahl").state().value, 2);
    // Index 4 of bild_art toggles the Photo CD type, and the resolution frame follows its state; a
    // second click turns both off again.
    page().user_click(c("bild_art", 4));
    EXPECT_EQ(profilwert(kSetPcd), "1");
    EXPECT_TRUE(c("FramePCDFormat").state().enabled);
    page().user_choose(c("PCD_FormatAuswahl"), 5);
    EXPECT_EQ(profilwert(kSetPcdFormat), "6");
    page().user_click(c("bild_art", 4));
    EXPECT_FALSE(c("FramePCDFormat").state().enabled);
    // Stored values the page cannot show choose nothing and are kept.
    load({{kSetPcdFormat, "9"}, {kSetDirLevel, "4"}});
    EXPECT_EQ(c("PCD_FormatAuswahl").state().value, -1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c("Auswertelevel", i).state().value, 0);
    EXPECT_EQ(profilwert(kSetPcdFormat), "9");
    EXPECT_EQ(profilwert(kSetDirLevel), "4");
    EXPECT_FALSE(profil_geaendert);
}

// A level click stores its index and asks for a new tree.
TEST_F(FileFilterPage, LevelMaskAndExtensions) {
    TreeRebuildRequested = false;
    page().user_click(c("Auswertelevel", 2));
    EXPECT_EQ(profilwert(kSetDirLevel), "2");
    EXPECT_TRUE(TreeRebuildRequested);
    // The thumbnail pages follow at once.
    EXPECT_FALSE(dialog().seite(PageSlot::CHTMLThumbnails1)->control("html_default").state().enabled);

    // Each keystroke stores the mask at once. Leaving the box empty puts "*" back into both the
    // profile and the box and shows ErrMissingTemplate once.
    page().user_text(c("dateinamen"), "IMG*");
    EXPECT_EQ(profilwert(kSetFilter), "IMG*");
    type_and_leave(page(), c("dateinamen"), "");
    EXPECT_EQ(profilwert(kSetFilter), "*");
    EXPECT_EQ(c("dateinamen").state().text, "*");
    EXPECT_EQ(box_texts(), std::vector<std::string>{msg("ErrMissingTemplate")});

    // A right click edits the type's extensions; other buttons do nothing.
    std::vector<int> asked;
    // The stub records the entry number passed for each extension edit. A left click on type 3
    // adds nothing, while right clicks on types 3 and 11 pass 18 and 24.
    page_services().dateiarten = [&asked](int entry) { asked.push_back(entry); };
    page().user_mouse_up(c("bild_art", 3), kLeftButton, 0);
    page().user_mouse_up(c("bild_art", 3), kRightButton, 0);
    page().user_mouse_up(c("bild_art", 11), kRightButton, 0);
    EXPECT_EQ(asked, (std::vector<int>{18, 24}));
}

TEST_F(FileFilterPage, OracleIsStoredOnLeavingAndTestedAsATemplate) {
    // The stored oracle uses CRLF line ends, but the editor shows LF ends. Leaving the editor
    // unedited still counts as no profile change.
    load({{kSetImageOracle, "if (bildname() == \"x\") {\r\n  return 0;\r\n}"}});
    EXPECT_EQ(oracle().state().text, "if (bildname() == \"x\") {\n  return 0;\n}");
    page().editor().user_focus_out(oracle());
    EXPECT_FALSE(profil_geaendert);

    // An error in the third line: the caret goes to the token, in the
    // oracle's own text (the "{" line around it is not the user's).
    page().editor().user_text(oracle(), "a = 1;\nb = 2;\nc = 3 +;\n");
    page().editor().user_click(page().editor().control("SyntaxTest"));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].title, "ZantoScript Compiler");
    EXPECT_EQ(port.boxes[0].style, MB_ICON_EXCLAMATION);
    // The caret position indexes code points of the decoded text rather than UTF-8 bytes. It must
    // land on the ";" that follows the "+" in the third line.
    const std::u32string shown = utf8_decode(oracle().state().text);
    const int32_t caret = oracle().state().selection_start;
    ASSERT_LT(caret, static_cast<int32_t>(shown.size()));
    EXPECT_EQ(shown[static_cast<size_t>(caret)], U';') << caret;
    // A test writes nothing.
    EXPECT_EQ(profilwert(kSetImageOracle), "if (bildname() == \"x\") {\r\n  return 0;\r\n}");
    EXPECT_FALSE(skriptfunktion_vorhanden("_oracle"));

    port.boxes.clear();
    // A script that compiles shows an information box, with the OK message wrapped in
    // ErrOracleLastErr. Neither test registers an "_oracle" script function.
    page().editor().user_text(oracle(), "return 1;");
    page().editor().user_click(page().editor().control("SyntaxTest"));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].style, MB_ICON_INFORMATION);
    EXPECT_EQ(port.boxes[0].text, msg("ErrOracleLastErr", {inq("Msg", "ErrZNSOk")}));
    EXPECT_FALSE(skriptfunktion_vorhanden("_oracle"));

    TreeRebuildRequested = false;
    // Leaving after an edit stores the shown text and asks for a new tree.
    page().editor().user_focus_out(oracle());
    EXPECT_EQ(profilwert(kSetImageOracle), "return 1;");
    EXPECT_TRUE(TreeRebuildRequested);

    // Leaving the editor again without an edit asks for no new tree.
    TreeRebuildRequested = false;
    page().editor().user_focus_out(oracle());
    EXPECT_FALSE(TreeRebuildRequested);
}

}  // namespace
}  // namespace galvora::testing
