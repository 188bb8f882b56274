/*
 * Runs the HTML template editor of the options dialog and holds pure helpers for its layout
 * pictures, tiles and colour gradients. template_elements maps each clickable part of the frame,
 * index, thumbnail and picture page pictures to the profile entry whose template it edits. wire
 * hooks those parts to TagWaehlen, which stores a pending edit of the previous entry and loads the
 * new one into the Tag_Input box; an edit stays pending in TagGeaendert until the box loses focus
 * or another part is chosen. thumb_or_picture_layout places the navigation strip and the parts
 * below it with strip_layout, using tops that record_design_tops must have taken first.
 * SyntaxTest_Click compiles the stored template and reports the result.
 */
#include "options/template_editor.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "generation/script_glue.h"
#include "image/picture_buffer.h"
#include "options/editor_text.h"
#include "options/options_dialog.h"
#include "profile/settings_table.h"
#include "script/compiler.h"
#include "script/engine.h"

namespace galvora {

namespace {

// Title of both messages that SyntaxTest_Click can show.
constexpr const char* kCompilerTitle = "ZantoScript Compiler";

}  // namespace

// Built once on the first call. wire walks the rows in this order, and TagWaehlen falls back to an
// entry's first recorded control, so the order decides which part is marked when code chooses an
// entry. A row names one or two controls, the second an _einfach variant, plus the entry their
// click selects.
const std::vector<TemplateElement>& template_elements() {
    static const std::vector<TemplateElement> elements = {
        // Frame (start) page.
        {15, "HTML_Frame_html_head", nullptr, kSetHtmlFrameHead, "HTML_FRAME_HEAD", "FrameHead"},
        {15, "HTML_Frame_html_title", nullptr, kSetHtmlFrameTitle, "HTML_FRAME_TITLE", "FrameDoctitle"},
        {15, "HTML_Frame_content", "HTML_Frame_content_text", kSetHtmlFrameContent, "HTML_FRAME_CONTENT",
         "FrameContent"},
        // Index page.
        {9, "HTML_ID_html_head", nullptr, kSetHtmlIndexHead, "HTML_INDEX_HEAD", "IndexHead"},
        {9, "HTML_ID_html_title", nullptr, kSetHtmlIndexTitle, "HTML_INDEX_TITLE", "IndexDoctitle"},
        {9, "HTML_ID_body", nullptr, kSetHtmlIndexBodyTag, "HTML_INDEX_BODY_TAG", "IndexBody"},
        {9, "HTML_ID_post_body", nullptr, kSetHtmlIndexPostbody, "HTML_INDEX_POSTBODY", "IndexTitle"},
        {9, "HTML_ID_pre_table", nullptr, kSetHtmlIndexPreTable, "HTML_INDEX_PRE_TABLE", "IndexPreTable"},
        {9, "HTML_ID_table_Open", nullptr, kSetHtmlIndexTableOpen, "HTML_INDEX_TABLE_OPEN", "IndexTableOpen"},
        {9, "HTML_ID_tr_Open", nullptr, kSetHtmlIndexTrOpen, "HTML_INDEX_TR_OPEN", "IndexTrOpen"},
        {9, "HTML_ID_td_Open", nullptr, kSetHtmlIndexTdOpen, "HTML_INDEX_TD_OPEN", "IndexTdOpen"},
        {9, "HTML_ID_Eintrag", nullptr, kSetHtmlIndexEntry, "HTML_INDEX_ENTRY", "IndexEntry"},
        {9, "HTML_ID_td_Close", nullptr, kSetHtmlIndexTdClose, "HTML_INDEX_TD_CLOSE", "IndexTdClose"},
        {9, "HTML_ID_tr_Close", nullptr, kSetHtmlIndexTrClose, "HTML_INDEX_TR_CLOSE", "IndexTrClose"},
        {9, "HTML_ID_table_Close", nullptr, kSetHtmlIndexTableClose, "HTML_INDEX_TABLE_CLOSE", "IndexTableClose"},
        {9, "HTML_ID_post_table", nullptr, kSetHtmlIndexPostTable, "HTML_INDEX_POST_TABLE", "IndexPostTable"},
        {9, "HTML_ID_post_post_table", nullptr, kSetHtmlIndexPostPostTable, "HTML_INDEX_POST_POST_TABLE",
         "IndexPostPostTable"},
        {9, "HTML_ID_abschluss", nullptr, kSetHtmlIndexFooter, "HTML_INDEX_FOOTER", "IndexFooter"},
        // Thumbnail page.
        {8, "HTML_thumb_SD_html_head", nullptr, kSetHtmlHead, "HTML_HEAD", "ThumbHead"},
        {8, "HTML_thumb_SD_html_title", nullptr, kSetHtmlTitle, "HTML_TITLE", "ThumbDoctitle"},
        {8, "HTML_thumb_SD_body", nullptr, kSetHtmlBody, "HTML_BODY", "ThumbBody"},
        {8, "HTML_thumb_SD_post_body", nullptr, kSetHtmlPostBody, "HTML_POST_BODY", "ThumbTitle"},
        {8, "HTML_thumb_SD_html_prev_prev", nullptr, kSetHtmlThumbPrevPrev, "HTML_THUMB_PREV_PREV", "ThumbPrevPrev"},
        {8, "HTML_thumb_SD_html_first", nullptr, kSetHtmlFirst, "HTML_FIRST", "ThumbAllFirst"},
        {8, "HTML_thumb_SD_html_path_first", nullptr, kSetHtmlPathFirst, "HTML_PATH_FIRST", "ThumbPathFirst"},
        {8, "HTML_thumb_SD_html_prev", "HTML_thumb_SD_html_prev_einfach", kSetHtmlPrev, "HTML_PREV", "ThumbPrev"},
        {8, "HTML_thumb_SD_html_up", "HTML_thumb_SD_html_up_einfach", kSetHtmlUp, "HTML_UP", "ThumbUp"},
        {8, "HTML_thumb_SD_html_next", "HTML_thumb_SD_html_next_einfach", kSetHtmlNext, "HTML_NEXT", "ThumbNext"},
        {8, "HTML_thumb_SD_html_path_last", nullptr, kSetHtmlPathLast, "HTML_PATH_LAST", "ThumbPathLast"},
        {8, "HTML_thumb_SD_html_last", nullptr, kSetHtmlLast, "HTML_LAST", "ThumbAllLast"},
        {8, "HTML_thumb_SD_html_next_next", nullptr, kSetHtmlThumbNextNext, "HTML_THUMB_NEXT_NEXT", "ThumbNextNext"},
        {8, "HTML_thumb_SD_pre_table", nullptr, kSetHtmlPreTable, "HTML_PRE_TABLE", "ThumbPreTable"},
        {8, "HTML_thumb_SD_table_Open", nullptr, kSetHtmlThumbTableOpen, "HTML_THUMB_TABLE_OPEN", "ThumbTableOpen"},
        {8, "HTML_thumb_SD_tr_Open", nullptr, kSetHtmlThumbTrOpen, "HTML_THUMB_TR_OPEN", "ThumbTrOpen"},
        {8, "HTML_thumb_SD_td_Open", nullptr, kSetHtmlThumbTdOpen, "HTML_THUMB_TD_OPEN", "ThumbTdOpen"},
        {8, "HTML_thumb_SD_Pic", nullptr, kSetHtmlThumbPicTag, "HTML_THUMB_PIC_TAG", "ThumbPic"},
        {8, "HTML_thumb_SD_td_Close", nullptr, kSetHtmlThumbTdClose, "HTML_THUMB_TD_CLOSE", "ThumbTdClose"},
        {8, "HTML_thumb_SD_tr_Close", nullptr, kSetHtmlThumbTrClose, "HTML_THUMB_TR_CLOSE", "ThumbTrClose"},
        {8, "HTML_thumb_SD_table_Close", nullptr, kSetHtmlThumbTableClose, "HTML_THUMB_TABLE_CLOSE", "ThumbTableClose"},
        {8, "HTML_thumb_SD_post_table", nullptr, kSetHtmlPostTable, "HTML_POST_TABLE", "ThumbPostTable"},
        {8, "HTML_thumb_SD_abschluss", nullptr, kSetHtmlThumbFooter, "HTML_THUMB_FOOTER", "ThumbFooter"},
        // Picture page.
        {10, "HTML_BSD_html_head", nullptr, kSetHtmlPicHead, "HTML_PIC_HEAD", "PicHead"},
        {10, "HTML_BSD_html_title", nullptr, kSetHtmlPicTitle, "HTML_PIC_TITLE", "PicDoctitle"},
        {10, "HTML_BSD_body", nullptr, kSetHtmlPicBody, "HTML_PIC_BODY", "PicBody"},
        {10, "HTML_BSD_post_body", nullptr, kSetHtmlPicPostBody, "HTML_PIC_POST_BODY", "PicTitle"},
        {10, "HTML_BSD_html_prev_prev", nullptr, kSetHtmlPicPrevPrev, "HTML_PIC_PREV_PREV", "PicPrevPrev"},
        {10, "HTML_BSD_html_first", nullptr, kSetHtmlPicFirst, "HTML_PIC_FIRST", "PicAllFirst"},
        {10, "HTML_BSD_html_path_first", nullptr, kSetHtmlPicPathFirst, "HTML_PIC_PATH_FIRST", "PicPathFirst"},
        {10, "HTML_BSD_html_page_first", nullptr, kSetHtmlPicPageFirst, "HTML_PIC_PAGE_FIRST", "PicPageFirst"},
        {10, "HTML_BSD_html_prev", "HTML_BSD_html_prev_einfach", kSetHtmlPicPrev, "HTML_PIC_PREV", "PicPrev"},
        {10, "HTML_BSD_html_up", "HTML_BSD_html_up_einfach", kSetHtmlPicUp, "HTML_PIC_UP", "PicUp"},
        {10, "HTML_BSD_html_next", "HTML_BSD_html_next_einfach", kSetHtmlPicNext, "HTML_PIC_NEXT", "PicNext"},
        {10, "HTML_BSD_html_page_last", nullptr, kSetHtmlPicPageLast, "HTML_PIC_PAGE_LAST", "PicPageLast"},
        {10, "HTML_BSD_html_path_last", nullptr, kSetHtmlPicPathLast, "HTML_PIC_PATH_LAST", "PicPathLast"},
        {10, "HTML_BSD_html_last", nullptr, kSetHtmlPicLast, "HTML_PIC_LAST", "PicAllLast"},
        {10, "HTML_BSD_html_next_next", nullptr, kSetHtmlPicNextNext, "HTML_PIC_NEXT_NEXT", "PicNextNext"},
        {10, "HTML_BSD_PrePic", nullptr, kSetHtmlPicPrepic, "HTML_PIC_PREPIC", "PicPrePic"},
        {10, "HTML_BSD_Pic", nullptr, kSetHtmlPicPic, "HTML_PIC_PIC", "PicPic"},
        {10, "HTML_BSD_PostPic", nullptr, kSetHtmlPicPostpic, "HTML_PIC_POSTPIC", "PicPostPic"},
        {10, "HTML_BSD_abschluss", nullptr, kSetHtmlPicFooter, "HTML_PIC_FOOTER", "PicFooter"},
    };
    return elements;
}

// design holds the designed tops of title, strip, before, content and after; only the last four
// are read here. Example with design {0, 200, 300, 400, 500}, strip height 100 and bit 4: strip
// 300, before 400, content 500, after 600.
StripLayout strip_layout(const std::array<int32_t, 5>& design, double strip_height, bool extended,
                         int32_t position_value) {
    StripLayout layout;
    layout.extended = extended;
    layout.strip_top = design[1];
    layout.before_top = design[2];
    layout.content_top = design[3];
    layout.after_top = design[4];
    // Bits are tested 4, then 16, then 32, so a value of 20 acts as 4 and a value of 48 acts as
    // 16.
    if ((position_value & 4) != 0) {
        layout.strip_top = layout.before_top;
        layout.strip_visible = true;
        layout.before_top += strip_height;
        layout.content_top += strip_height;
        layout.after_top += strip_height;
    } else if ((position_value & 16) != 0) {
        // The strip takes the after part's place, and only that part moves down.
        layout.strip_top = layout.after_top;
        layout.strip_visible = true;
        layout.after_top += strip_height;
    } else if ((position_value & 32) != 0) {
        // Bit 32 shows the strip at its designed top without moving anything.
        layout.strip_visible = true;
    }
    return layout;
}

// Returns the origins of tiles covering the box, column by column, including tiles that start on
// the far edge. A 100x50 box with 40x30 tiles gives x 0, 40, 80 and y 0, 30, six tiles in all; a
// 0x0 box gives one tile at (0, 0).
std::vector<std::pair<int, int>> HintergrundKacheln(int box_width, int box_height, int tile_width, int tile_height) {
    std::vector<std::pair<int, int>> tiles;
    // A tile without size would never get past the first column.
    if (tile_width <= 0 || tile_height <= 0 || box_width < 0 || box_height < 0) return tiles;
    for (int x = 0; x <= box_width; x += tile_width)
        for (int y = 0; y <= box_height; y += tile_height) tiles.emplace_back(x, y);
    return tiles;
}

std::vector<uint32_t> Farbverlauf(int width, uint32_t start, uint32_t end) {
    // Without steps, a width of 0 or less returns the start colour alone; otherwise width + 1
    // columns run from start to end.
    if (width <= 0) return {start};
    const double dr = (static_cast<double>(colour_red(end)) - colour_red(start)) / width;
    const double dg = (static_cast<double>(colour_green(end)) - colour_green(start)) / width;
    const double db = (static_cast<double>(colour_blue(end)) - colour_blue(start)) / width;
    // The default rounding mode takes halves to the even neighbour.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    std::vector<uint32_t> columns;
    columns.reserve(static_cast<size_t>(width) + 1);
    // Example: red from 0 to 255 over width 2 steps by 127.5, giving 0, 128 (127.5 goes to the
    // even neighbour) and 255.
    for (int x = 0; x <= width; ++x) {
        const auto channel = [x](uint8_t from, double step) {
            return static_cast<uint8_t>(std::nearbyint(from + step * x));
        };
        columns.push_back(make_colour(channel(colour_red(start), dr), channel(colour_green(start), dg),
                                      channel(colour_blue(start), db)));
    }
    std::fesetround(saved);
    return columns;
}

// ---------------------------------------------------------------- TemplateEditor

TemplateEditor::TemplateEditor(Optionen& dialog) : dialog_(dialog) {}

// Every editor method reads and writes this same dialog control, Tag_Input.
PageControl& TemplateEditor::input() const { return dialog_.control("Tag_Input"); }

// The entry is checked with check_profile_index before it indexes the description table.
std::string TemplateEditor::description(Setting entry) {
    check_profile_index(entry, "TemplateEditor");
    return profileintrag_beschreibung()[entry];
}

// Must run once the dialog's controls exist: it looks them up by name and keeps raw pointers in
// element_controls_ and described_labels_, which stay valid only as long as the dialog keeps those
// controls.
void TemplateEditor::wire() {
    Optionen& d = dialog_;
    for (const TemplateElement& element : template_elements()) {
        for (const char* name : {element.control, element.second_control}) {
            if (name == nullptr) continue;
            // Every control with the name is wired, not only the first, and a row's second control
            // selects the same entry.
            for (const auto& control : d.all_controls()) {
                if (control->name() != name) continue;
                const Setting entry = element.entry;
                element_controls_.emplace_back(control.get(), entry);
                // Only labels without a designed caption are collected; TagHinweiseSetzen later
                // gives them the entry's description as their caption.
                if (control->control_kind() == PageControlKind::Label && control->state().caption.empty())
                    described_labels_.emplace_back(control.get(), entry);
                // A click marks the clicked part before TagWaehlen runs, so TagWaehlen keeps that
                // part instead of the entry's first.
                d.on(*control, ControlEvent::Click, [this, entry](ControlEventArgs& args) {
                    mark_current(args.control);
                    TagWaehlen(entry);
                });
            }
        }
    }
    PageControl& box = input();
    // Any change, typed or undone, marks the text as pending for the current entry.
    d.on(box, ControlEvent::Change, [this](ControlEventArgs&) {
        TagGeaendert = true;
        // The caret label follows typing and undoing at once.
        TagPositionAnzeigen();
    });
    // Focus loss is where a pending edit is stored.
    d.on(box, ControlEvent::LostFocus, [this](ControlEventArgs&) { Tag_Input_LostFocus(); });
    d.on(box, ControlEvent::Click, [this](ControlEventArgs&) { TagPositionAnzeigen(); });
    d.on(box, ControlEvent::KeyUp, [this](ControlEventArgs& args) {
        // Alt+Backspace undoes the last edit; the text box knows whether it can.
        if (args.key == kKeyBack && args.shift == kAltMask) dialog_.request(args.control, ViewRequest::Undo);
        TagPositionAnzeigen();
    });
    d.on(d.control("SyntaxTest"), ControlEvent::Click, [this](ControlEventArgs&) { SyntaxTest_Click(); });
}

// Switches the editor to another entry: stores a pending edit of the old one, marks a part, shows
// the description, and loads the new text with the undo history and the pending flag cleared.
void TemplateEditor::TagWaehlen(Setting index) {
    check_profile_index(index, "TagWaehlen");
    PageControl& box = input();
    // Must run before TagIndex changes, or the edit would be written to the newly chosen entry.
    if (TagGeaendert) {
        profilwert_setzen(TagIndex, stored_text(box.state().text));
        TagGeaendert = false;
    }
    TagIndex = index;
    // The part the keys come back to: the one clicked, else the entry's first.
    const auto current = std::find_if(element_controls_.begin(), element_controls_.end(),
                                      [](const auto& element) { return element.first->state().current_part; });
    // The current part is kept when it already belongs to this entry; otherwise the entry's first
    // part in table order is marked.
    if (current == element_controls_.end() || current->second != index)
        for (const auto& [control, entry] : element_controls_)
            if (entry == index) {
                mark_current(*control);
                break;
            }
    show_description();
    // The caret starts at the beginning of the loaded text.
    box.state().selection_start = 0;
    box.state().selection_length = 0;
    dialog_.set_text(box, editor_text(profilwert(TagIndex)));
    // Loading a text is no edit, whether or not the box reported a change,
    // and what could be undone belongs to the element before.
    TagGeaendert = false;
    dialog_.request(box, ViewRequest::ResetUndo);
    // Focus is given only while the definition frame is shown; the text is loaded either way.
    if (dialog_.control("Frame_Tagdefinition").state().visible) dialog_.request(box, ViewRequest::Focus);
    TagPositionAnzeigen();
    dialog_.changed();
}

// Exactly the given control is set current and every other recorded control is cleared, which is
// how TagWaehlen tells which part was clicked.
void TemplateEditor::mark_current(const PageControl& part) {
    for (const auto& [control, entry] : element_controls_) control->state().current_part = control == &part;
}

void TemplateEditor::Tag_Input_LostFocus() {
    // Without a pending edit, the stored value is left as it is.
    if (!TagGeaendert) return;
    profilwert_setzen(TagIndex, stored_text(input().state().text));
    TagGeaendert = false;
}

void TemplateEditor::TagPositionAnzeigen() {
    const ControlState& state = input().state();
    // Measured at the selection's end: with start 4 and length 3, the label shows the place of
    // offset 7.
    const CaretPlace place = caret_place(state.text, state.selection_start + state.selection_length);
    dialog_.control("tag_input_pos").state().caption = caret_label(row_word_, column_word_, place);
}

// Uses the words cached by language_texts, so it has to run after it; before that, the hint parts
// are empty strings.
void TemplateEditor::TagHinweiseSetzen() {
    for (const auto& [control, entry] : element_controls_) {
        control->state().tooltip = description(entry) + " - " + click_hint_;
        control->state().description = description(entry);
        // The tool tip speaks of the mouse; a screen reader is told the keys.
        control->state().accessible_description = keys_hint_;
    }
    // A label designed without a caption shows its entry's description; the
    // tags of table, rows and cells keep theirs.
    for (const auto& [control, entry] : described_labels_) control->state().caption = description(entry);
}

void TemplateEditor::show_description() {
    const std::string shown = description(TagIndex);
    dialog_.control("Tag_Info_Bezeichnung").state().caption = shown;
    input().state().accessible_name = shown;
}

// Caches the translated words that the caret label, the hints and the page kind names use.
void TemplateEditor::language_texts() {
    row_word_ = inq("Optionen", "Row");
    column_word_ = inq("Optionen", "Column");
    click_hint_ = inq("Optionen", "Click");
    keys_hint_ = inq("Optionen", "PartKeys");
    frame_page_name_ = inq("Optionen", "HTMLFramePage");
    index_page_name_ = inq("Optionen", "HTMLIndexPage");
    thumb_page_name_ = inq("Optionen", "HTMLThumbPage");
    picture_page_name_ = inq("Optionen", "HTMLImagePage");
}

// Keeps the designed tops of the five stacked parts of the thumbnail page (0 to 4) and of the
// picture page (5 to 9). thumb_or_picture_layout moves these controls, so this must run before the
// first layout; run afterwards, it would record moved tops.
void TemplateEditor::record_design_tops() {
    static constexpr const char* kNames[10] = {
        "HTML_thumb_SD_post_body", "HTML_thumb_SD_Verweise", "HTML_thumb_SD_pre_table",
        "HTML_thumb_SD_table",     "HTML_thumb_SD_post_table", "HTML_BSD_post_body",
        "HTML_BSD_Verweise",       "HTML_BSD_PrePic",          "HTML_BSD_Pic",
        "HTML_BSD_PostPic"};
    for (size_t i = 0; i < layout_basis_top.size(); ++i)
        layout_basis_top[i] = static_cast<int32_t>(std::nearbyint(dialog_.control(kNames[i]).state().place.top));
}

void TemplateEditor::StartseiteAufbauen() { TagWaehlen(kSetHtmlFrameHead); }

void TemplateEditor::IndexseiteAufbauen() {
    // The grouping shape follows kSetHtmlIndexGroup each time the index picture is built.
    dialog_.control("shape_pfadgruppierung").state().visible = switch_is_on(profilwert(kSetHtmlIndexGroup));
    TagWaehlen(kSetHtmlIndexHead);
}

void TemplateEditor::ThumbseiteAufbauen() { thumb_or_picture_layout(false); }

void TemplateEditor::BildseiteAufbauen() { thumb_or_picture_layout(true); }

// Lays out the thumbnail or picture page from its recorded design tops: strip_layout decides where
// the navigation strip goes and how far the parts below it move.
void TemplateEditor::thumb_or_picture_layout(bool picture) {
    const std::string prefix = picture ? "HTML_BSD_" : "HTML_thumb_SD_";
    // The entry is selected first, so a pending edit is stored before the layout work starts.
    TagWaehlen(picture ? kSetHtmlPicHead : kSetHtmlHead);

    PageControl& extended = dialog_.control(prefix + "Verweise");
    PageControl& simple = dialog_.control(prefix + "Verweise_einfach");
    PageControl& title = dialog_.control(prefix + "post_body");
    PageControl& before = dialog_.control(picture ? "HTML_BSD_PrePic" : "HTML_thumb_SD_pre_table");
    PageControl& content = dialog_.control(picture ? "HTML_BSD_Pic" : "HTML_thumb_SD_table");
    PageControl& after = dialog_.control(picture ? "HTML_BSD_PostPic" : "HTML_thumb_SD_post_table");

    // Both strips are hidden, then only the one matching the extended setting gets a place and
    // visibility from the layout.
    extended.state().visible = false;
    simple.state().visible = false;
    const size_t first = picture ? 5 : 0;
    // Every top is taken from the recorded design, so repeated builds do not add the strip height
    // again.
    title.state().place.top = layout_basis_top[first];
    const std::array<int32_t, 5> design = {layout_basis_top[first], layout_basis_top[first + 1],
                                           layout_basis_top[first + 2], layout_basis_top[first + 3],
                                           layout_basis_top[first + 4]};
    const bool is_extended = switch_is_on(profilwert(picture ? kSetHtmlBildNavExtended : kSetNavExtended));
    // A position that is no number counts as 0, where no bit is set.
    const int32_t position = entry_as_int32(profilwert(picture ? kSetHtmlBildRefPos : kSetRefPos)).value_or(0);
    // The extended strip's height is used as the shift for both strip kinds.
    const StripLayout layout = strip_layout(design, extended.state().place.height, is_extended, position);

    PageControl& strip = is_extended ? extended : simple;
    strip.state().place.top = layout.strip_top;
    strip.state().visible = layout.strip_visible;
    before.state().place.top = layout.before_top;
    content.state().place.top = layout.content_top;
    after.state().place.top = layout.after_top;
    dialog_.changed();
}

// Box numbers other than the four known ones do nothing.
void TemplateEditor::aufbauen(int box) {
    switch (box) {
        case kBoxThumbLayout:
            ThumbseiteAufbauen();
            break;
        case kBoxIndexLayout:
            IndexseiteAufbauen();
            break;
        case kBoxPicLayout:
            BildseiteAufbauen();
            break;
        case kBoxFrameLayout:
            StartseiteAufbauen();
            break;
        default:
            break;
    }
}

// Relies on each page's entries forming an unbroken range from head to footer; an entry outside
// all four ranges yields an empty name.
std::string TemplateEditor::page_kind_name(Setting entry) const {
    if (entry >= kSetHtmlFrameHead && entry <= kSetHtmlFrameContent) return frame_page_name_;
    if (entry >= kSetHtmlIndexHead && entry <= kSetHtmlIndexFooter) return index_page_name_;
    if (entry >= kSetHtmlHead && entry <= kSetHtmlThumbFooter) return thumb_page_name_;
    if (entry >= kSetHtmlPicHead && entry <= kSetHtmlPicFooter) return picture_page_name_;
    return {};
}

void TemplateEditor::SyntaxTest_Click() {
    if (!dialog_.control("Frame_Tagdefinition").state().visible) return;
    PageControl& box = input();
    const std::string kind = page_kind_name(TagIndex);
    // The stored value: pressing the button has taken the focus from the
    // text box, whose focus loss stored any edit.
    const std::string source = profilwert(TagIndex);
    // True only for the head entry of a page whose script-disable setting is on; the thumbnail
    // page's setting is the DisableZantoScript check box of CHTMLThumbnails.
    auto written_as_text = [this](Setting head, Setting disable) {
        return TagIndex == head && switch_is_on(profilwert(disable));
    };
    const bool head_disabled = written_as_text(kSetHtmlFrameHead, kSetHtmlFrameHeadDisableZantoscript) ||
                               written_as_text(kSetHtmlIndexHead, kSetHtmlIndexHeadDisableZantoscript) ||
                               written_as_text(kSetHtmlHead, kSetHtmlHeadDisableZantoscript) ||
                               written_as_text(kSetHtmlPicHead, kSetHtmlBildHeadDisableZantoscript);
    // Empty templates and disabled heads are not compiled; the message says that a check is not
    // necessary.
    if (source.empty() || head_disabled) {
        meldung(kCompilerTitle, MB_ICON_INFORMATION, "ErrTagLastErr",
                {kind, description(TagIndex), inq("Msg", "MsgSyntaxcheckNotNecessary")});
    } else {
        // The script object is made only when zns() returns null.
        if (zns() == nullptr) script_objekt_anlegen();
        // Compiled under the entry's profile key; a nonzero result is an error and gets the
        // warning icon.
        const int32_t result = vorlage_uebersetzen(Profileinstellungen()[TagIndex].key, source);
        const int style = result != 0 ? MB_ICON_EXCLAMATION : MB_ICON_INFORMATION;
        if (result != 0) {
            // The compiler counts in the stored text, whose lines end in CR LF;
            // the text box shows LF alone.
            box.state().selection_start = editor_position(source, fehler_position());
            // The caret is put at the error with nothing selected, and the position label is
            // updated to match.
            box.state().selection_length = 0;
            TagPositionAnzeigen();
        }
        // The message is read before lösche_ausser_intern is called on the script object's
        // fkt_oba.
        const std::string text = fehlermeldung();
        zns()->fkt_oba.lösche_ausser_intern();
        meldung(kCompilerTitle, style, "ErrTagLastErr",
                {kind, description(TagIndex), Meldungsargument::mit_zeilen(text)});
    }
    // Focus returns to the box, also after a message.
    dialog_.request(box, ViewRequest::Focus);
    dialog_.changed();
}

}  // namespace galvora
