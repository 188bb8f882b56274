// The HTML template editor: the 60 elements and their settings, choosing and
// storing, the caret label, the strip layouts, the gradient and the tiles.
#include <gtest/gtest.h>

#include <set>

#include "options/editor_text.h"
#include "options/options_test_support.h"

namespace galvora::testing {
namespace {

// Every test starts from a profile with kSetGenerateFrame and kSetGenerateIndex set to "1" and
// with node kBoxThumbLayout clicked, so the template editor is the page that is showing.
class TemplateEditing : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        load({{kSetGenerateFrame, "1"}, {kSetGenerateIndex, "1"}});
        click_node(kBoxThumbLayout);
    }
    TemplateEditor& editor() { return dialog().editor(); }
    // All 60 elements are edited in this one shared box, "Tag_Input"; selecting an element only
    // swaps its text.
    PageControl& input() { return control("Tag_Input"); }
    // This acts as the user typing, which only marks the edit; as the next tests show, the profile
    // is written when the element changes or the box loses focus.
    void type(const std::string& text) { dialog().user_text(input(), text); }
};

TEST_F(TemplateEditing, SixtyElementsEachSelectTheirEntry) {
    const auto& elements = template_elements();
    ASSERT_EQ(elements.size(), 60u);
    // Entries are gathered in a set, so two elements sharing an entry would leave fewer than 60 at
    // the end.
    std::set<int> entries;
    for (const TemplateElement& e : elements) {
        entries.insert(e.entry);
        EXPECT_EQ(Profileinstellungen()[e.entry].key, e.settings_key) << e.control;
        EXPECT_EQ(TemplateEditor::description(e.entry), inq("Profile", e.description_key)) << e.control;
        // Every control of the element, every member of an array, selects the entry.
        int members = 0;
        // An element may have a second control; a null name means it has none.
        for (const char* name : {e.control, e.second_control}) {
            if (name == nullptr) continue;
            // Several controls can carry the same name (an array), so every match is clicked and
            // counted as a member.
            for (const auto& c : dialog().all_controls()) {
                if (c->name() != name) continue;
                ++members;
                // another entry first
                editor().TagWaehlen(e.entry == kSetHtmlIndexHead ? kSetHtmlIndexTitle : kSetHtmlIndexHead);
                dialog().user_click(*c);
                EXPECT_EQ(editor().TagIndex, e.entry) << c->id();
                // The box shows the stored value through editor_text, which has LF line breaks
                // only.
                EXPECT_EQ(input().state().text, editor_text(profilwert(e.entry))) << c->id();
                EXPECT_EQ(control("Tag_Info_Bezeichnung").state().caption, TemplateEditor::description(e.entry));
                EXPECT_EQ(c->state().tooltip, TemplateEditor::description(e.entry) + " - " + inq("Optionen", "Click"));
                // The part a screen reader names so, and the one the keys come back to.
                EXPECT_EQ(c->state().description, TemplateEditor::description(e.entry)) << c->id();
                EXPECT_TRUE(dialog().answers(*c, ControlEvent::Click)) << c->id();
                for (const auto& other : dialog().all_controls())
                    EXPECT_EQ(other->state().current_part, other.get() == c.get()) << c->id() << " " << other->id();
            }
        }
        EXPECT_GE(members, 1) << e.control;
        if (std::string(e.control) == "HTML_thumb_SD_Pic") {
            // This element is a control array whose 10 members all select the same entry.
            EXPECT_EQ(members, 10);
        }
    }
    EXPECT_EQ(entries.size(), 60u);
    // These four settings are never chosen from the mock-up.
    for (Setting untouched : {kSetHtmlIndexTable, kSetHtmlIndexTdTag, kSetHtmlTableTag, kSetHtmlThumbTdTag})
        EXPECT_EQ(entries.count(untouched), 0u) << untouched;
    // Clicking and showing never write the profile, because nothing was typed.
    EXPECT_FALSE(profil_geaendert);
}

TEST_F(TemplateEditing, ChoosingAnotherElementStoresTheEditFirst) {
    editor().TagWaehlen(kSetHtmlTitle);
    type("Titel\nzweite Zeile");
    EXPECT_EQ(profilwert(kSetHtmlTitle), "Galvora - Thumbnails");  // nothing per keystroke
    editor().TagWaehlen(kSetHtmlPostBody);
    // The edit is stored through stored_text, which turns each LF into CR LF, and storing clears
    // TagGeaendert.
    EXPECT_EQ(profilwert(kSetHtmlTitle), "Titel\r\nzweite Zeile");
    EXPECT_EQ(editor().TagIndex, kSetHtmlPostBody);
    EXPECT_FALSE(editor().TagGeaendert);
    // The same element twice keeps the edit too.
    type("Seitentitel");
    // Selecting the element that is already selected still stores the edit and leaves the typed
    // text in the box.
    editor().TagWaehlen(kSetHtmlPostBody);
    EXPECT_EQ(profilwert(kSetHtmlPostBody), "Seitentitel");
    EXPECT_EQ(input().state().text, "Seitentitel");
}

TEST_F(TemplateEditing, LosingTheFocusStoresAChangedTextOnly) {
    editor().TagWaehlen(kSetHtmlThumbFooter);
    // The flag is reset after the selection, so only the focus-out is measured.
    profil_geaendert = false;
    dialog().user_focus_out(input());
    EXPECT_FALSE(profil_geaendert);
    type("Fuß");
    dialog().user_focus_out(input());
    EXPECT_EQ(profilwert(kSetHtmlThumbFooter), "Fuß");
    EXPECT_FALSE(editor().TagGeaendert);
}

TEST_F(TemplateEditing, StoredLineBreaksSurviveAnUnchangedText) {
    // The default head ends its lines in CR LF; the editor shows LF.
    editor().TagWaehlen(kSetHtmlHead);
    EXPECT_EQ(input().state().text.find('\r'), std::string::npos);
    const std::string shown = input().state().text;
    // The text is changed and then typed back, so the box again holds exactly the shown text.
    type(shown + "x");
    type(shown);
    profil_geaendert = false;
    dialog().user_focus_out(input());
    // Focus-out must not count this as a change, even though the stored value has CR LF where the
    // box has LF.
    EXPECT_FALSE(profil_geaendert);
}

TEST_F(TemplateEditing, CaretLabel) {
    struct Case {
        std::string text;
        int32_t start;
        int32_t length;
        const char* label;
    };
    // The label reads "Zeile line:lines, Spalte column:line length", with a one-based column
    // counted in characters. For example, in "abc\nde\nfghij" caret 5 lies after "d" on the second
    // of 3 lines, so the column is 2 and the line length is 2.
    const Case cases[] = {
        {"", 0, 0, "Zeile 1:1, Spalte 1:0"},
        {"abc", 3, 0, "Zeile 1:1, Spalte 4:3"},
        {"abc\nde\nfghij", 5, 0, "Zeile 2:3, Spalte 2:2"},
        {"abc\nde\nfghij", 0, 9, "Zeile 3:3, Spalte 3:5"},  // the caret is the selection's end
        {"abc\n", 4, 0, "Zeile 2:2, Spalte 1:0"},
        {"äöü\nß", 5, 0, "Zeile 2:2, Spalte 2:1"},  // characters, not bytes
    };
    for (const Case& c : cases) {
        type(c.text);
        dialog().user_caret(input(), c.start, c.length);
        // The label is read after a click in the box, which is the event that refreshes it here.
        dialog().user_click(input());
        EXPECT_EQ(control("tag_input_pos").state().caption, c.label) << c.text;
    }
}

TEST_F(TemplateEditing, AltBackspaceAsksForUndo) {
    (void)dialog().take_view_requests();
    dialog().user_key(input(), ControlEvent::KeyUp, kKeyBack, 0);
    dialog().user_key(input(), ControlEvent::KeyUp, kKeyBack, kAltMask | kShiftMask);
    // Neither Backspace alone nor Alt+Shift+Backspace makes a request; only Alt alone asks for
    // Undo.
    EXPECT_TRUE(dialog().take_view_requests().empty());
    dialog().user_key(input(), ControlEvent::KeyUp, kKeyBack, kAltMask);
    const auto requests = dialog().take_view_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, &input());
    EXPECT_EQ(requests[0].second, ViewRequest::Undo);
    // Another element's text starts its own undo history.
    dialog().editor().TagWaehlen(kSetHtmlTitle);
    bool reset = false;
    for (const auto& [control, request] : dialog().take_view_requests())
        reset = reset || (control == &input() && request == ViewRequest::ResetUndo);
    EXPECT_TRUE(reset);
}

TEST_F(TemplateEditing, LayoutStartsAtTheHead) {
    for (const auto& [box, head] : std::vector<std::pair<int, Setting>>{
             {15, kSetHtmlFrameHead}, {9, kSetHtmlIndexHead}, {8, kSetHtmlHead}, {10, kSetHtmlPicHead}}) {
        click_node(box);
        EXPECT_EQ(editor().TagIndex, head);
        EXPECT_EQ(control("Tag_Info_Bezeichnung").state().caption, TemplateEditor::description(head));
        // The keys enter the mock-up at its head.
        for (const TemplateElement& e : template_elements())
            if (e.entry == head) {
                EXPECT_TRUE(control(e.control).state().current_part) << e.control;
            }
    }
}

TEST(StripLayout, PositionBitsAndTheirOrder) {
    // The five design tops are in the order title, strip, before, content, after; h is the strip's
    // height.
    const std::array<int32_t, 5> design = {120, 3600, 540, 900, 3240};  // title, strip, before, content, after
    const double h = 360;
    struct Case {
        int32_t position;
        bool visible;
        double strip;
        double before;
        double content;
        double after;
    };
    // Bit 4 puts the strip at the design top of "before" (540) and moves before, content and after
    // down by h: 900, 1260, 3600. Bit 16 puts the strip at the top of "after" (3240) and moves
    // only after down, to 3600. Bit 32 keeps the design tops. With no bit set the strip is hidden.
    const Case cases[] = {
        {0, false, 3600, 540, 900, 3240},
        {4, true, 540, 900, 1260, 3600},
        {16, true, 3240, 540, 900, 3600},
        {20, true, 540, 900, 1260, 3600},  // 4 wins over 16
        {32, true, 3600, 540, 900, 3240},
        {48, true, 3240, 540, 900, 3600},  // 16 wins over 32
    };
    for (const Case& c : cases) {
        const StripLayout l = strip_layout(design, h, false, c.position);
        EXPECT_EQ(l.strip_visible, c.visible) << c.position;
        EXPECT_EQ(l.strip_top, c.strip) << c.position;
        EXPECT_EQ(l.before_top, c.before) << c.position;
        EXPECT_EQ(l.content_top, c.content) << c.position;
        EXPECT_EQ(l.after_top, c.after) << c.position;
    }
}

TEST_F(TemplateEditing, MockupsFollowNavigationAndPosition) {
    struct Case {
        int box;
        Setting nav_entry;
        Setting pos_entry;
        const char* extended;
        const char* position;
    };
    for (const Case& c : {Case{8, kSetNavExtended, kSetRefPos, "1", "4"},
                          Case{8, kSetNavExtended, kSetRefPos, "0", "20"},
                          Case{10, kSetHtmlBildNavExtended, kSetHtmlBildRefPos, "0", "16"},
                          Case{10, kSetHtmlBildNavExtended, kSetHtmlBildRefPos, "1", "0"},
                          Case{8, kSetNavExtended, kSetRefPos, "0", "keine"}}) {
        load({{kSetGenerateFrame, "1"},
              {kSetGenerateIndex, "1"},
              {c.nav_entry, c.extended},
              {c.pos_entry, c.position}});
        click_node(c.box);
        const bool picture = c.box == 10;
        const std::string prefix = picture ? "HTML_BSD_" : "HTML_thumb_SD_";
        PageControl& extended = control(prefix + "Verweise");
        PageControl& simple = control(prefix + "Verweise_einfach");
        const auto& tops = editor().layout_basis_top;
        // layout_basis_top holds the five tops of the thumbnail mock-up at indices 0 to 4 and
        // those of the picture mock-up at 5 to 9.
        const size_t first = picture ? 5 : 0;
        const StripLayout expected =
            strip_layout({tops[first], tops[first + 1], tops[first + 2], tops[first + 3], tops[first + 4]},
                         extended.state().place.height, std::string(c.extended) == "1",
                         entry_as_int32(c.position).value_or(0));
        PageControl& shown = expected.extended ? extended : simple;
        // One strip control is shown for extended navigation and the other for simple navigation;
        // the one not chosen must stay hidden in every case.
        PageControl& other = expected.extended ? simple : extended;
        EXPECT_EQ(shown.state().visible, expected.strip_visible) << c.position;
        EXPECT_FALSE(other.state().visible);
        if (expected.strip_visible) {
            EXPECT_EQ(shown.state().place.top, expected.strip_top);
        }
        EXPECT_EQ(control(picture ? "HTML_BSD_PrePic" : "HTML_thumb_SD_pre_table").state().place.top, expected.before_top);
        EXPECT_EQ(control(picture ? "HTML_BSD_Pic" : "HTML_thumb_SD_table").state().place.top, expected.content_top);
        EXPECT_EQ(control(picture ? "HTML_BSD_PostPic" : "HTML_thumb_SD_post_table").state().place.top,
                  expected.after_top);
    }
    // Repeated layouts start from the design tops and do not drift.
    load({{kSetRefPos, "4"}});
    click_node(8);
    const double once = control("HTML_thumb_SD_table").state().place.top;
    click_node(8);
    // The same top after a second click shows that each layout starts from layout_basis_top, not
    // from the tops the previous layout left.
    EXPECT_EQ(control("HTML_thumb_SD_table").state().place.top, once);
}

TEST(Gradient, OneColumnPerPixelBothEndsIncluded) {
    // For a width of 100, the result has 101 columns: the start colour, the end colour and every
    // pixel in between.
    const std::vector<uint32_t> columns = Farbverlauf(100, make_colour(153, 187, 221), make_colour(255, 255, 255));
    ASSERT_EQ(columns.size(), 101u);
    EXPECT_EQ(columns.front(), make_colour(153, 187, 221));
    EXPECT_EQ(columns.back(), make_colour(255, 255, 255));
    // 153 + 1.02 * 50 = 204 exactly; 187 + 0.68 * 25 = 204; halves go to the even neighbour.
    EXPECT_EQ(colour_red(columns[50]), 204);
    EXPECT_EQ(colour_green(columns[25]), 204);
    EXPECT_EQ(colour_red(Farbverlauf(4, make_colour(0, 0, 0), make_colour(2, 0, 0))[1]), 0);   // 0.5 -> 0
    EXPECT_EQ(colour_red(Farbverlauf(4, make_colour(0, 0, 0), make_colour(6, 0, 0))[1]), 2);   // 1.5 -> 2
    // A width of 0 gives a single column with the start colour, and no division by the zero width.
    EXPECT_EQ(Farbverlauf(0, 7, 9), std::vector<uint32_t>{7});
}

TEST(BackgroundTiles, CoverTheBoxIncludingItsEdges) {
    // The tiles are given as x, y origins, x before y. A 64 by 40 box with 32 by 32 tiles gets x
    // values 0, 32 and 64 (the edge at 64 included) and y values 0 and 32.
    const auto tiles = HintergrundKacheln(64, 40, 32, 32);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 32}, {32, 0}, {32, 32}, {64, 0}, {64, 32}};
    EXPECT_EQ(tiles, expected);
    // A tile width of 0 gives no tiles at all.
    EXPECT_TRUE(HintergrundKacheln(10, 10, 0, 32).empty());
    // A box of size zero still gets the one tile at its origin.
    EXPECT_EQ(HintergrundKacheln(0, 0, 32, 32).size(), 1u);
}

TEST(EditorText, LineBreaksAndCompilerPositions) {
    EXPECT_EQ(editor_text("a\r\nb\rc\nd"), "a\nb\nc\nd");
    EXPECT_EQ(stored_text("a\nb\r\nc"), "a\r\nb\r\nc");
    // The compiler counts CR LF as two characters; the editor has LF only.
    const std::string source = "ab\r\ncd\r\nxy{";
    // Compiler positions are one-based and count CR LF as two; editor positions are zero-based.
    // For example, "{" is compiler position 11 and editor index 8 in "ab\ncd\nxy{".
    EXPECT_EQ(editor_position(source, 11), 8);   // the "{" on line 3
    EXPECT_EQ(editor_position(source, 5), 3);    // the "c" on line 2
    EXPECT_EQ(editor_position(source, 1), 0);
    // Position 0 is clamped to the start.
    EXPECT_EQ(editor_position(source, 0), 0);
    EXPECT_EQ(editor_position(source, 99), 9);   // past the end: the end
    EXPECT_EQ(editor_position("äb\r\nc", 5), 3);  // characters, not bytes
    // A wrapped text: "{" CR LF in front of the editor's text.
    EXPECT_EQ(editor_position("{\r\nx = (\r\n}", 9, 3), 5);
    // A position inside the prefix maps to the start of the editor's text.
    EXPECT_EQ(editor_position("{\r\nx", 2, 3), 0);
}

}  // namespace
}  // namespace galvora::testing
