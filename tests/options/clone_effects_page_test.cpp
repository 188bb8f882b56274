// The clone-effect list page: chooser and list editor, new, delete, up,
// down, rename, the nested editors and the preview.
#include <gtest/gtest.h>

#include <cstring>

#include "effects/effect_calls.h"
#include "foundation/registry.h"
#include "options/options_test_support.h"
#include "options/pages/clone_effects_page.h"
#include "profile/border.h"
#include "profile/picture_effect.h"
#include "profile/text_stamp.h"

namespace galvora::testing {
namespace {

// True only when both buffers have the same size, the first is non-empty and all bytes match. Two
// empty buffers therefore never count as equal, so a preview that was never drawn cannot pass as
// equal to an empty sample.
bool same_pixels(const PictureBuffer& a, const PictureBuffer& b) {
    return a.width() == b.width() && a.height() == b.height() && !a.empty() &&
           std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

// Each helper reaches the clone-effects page through dialog(). list() is the working effect list
// that the page edits, so a test can change that list directly and then check what the page shows.
class EffectsPage : public OptionsTest {
protected:
    // Looks up the page by its dialog slot and downcasts it, so the page's own members such as
    // position() and vorschau() can be reached.
    CClonenEffekte& page() { return *dynamic_cast<CClonenEffekte*>(dialog().seite(PageSlot::CClonenEffekte1)); }
    // The default index of -1 is passed on as it stands. A real index picks one of several
    // controls that share a name, as 700 does for the weight control further down.
    PageControl& c(const std::string& name, int index = -1) { return page().control(name, index); }
    CCloneEffekte& list() { return WorkingCloneEffects(); }
    // The sample picture at preview-box size with no effect applied. Tests compare previews with
    // it to tell whether any effect was drawn at all.
    PictureBuffer plain() { return CClonenEffekte::beispiel_aufnehmen(page().vorschau_breite(), page().vorschau_hoehe()); }

    // The kind numbers passed here go to Bildeffektart unchanged; the tests only need distinct
    // effects with readable descriptions.
    std::shared_ptr<CBildEffekt> effect(int32_t kind, const std::string& name) {
        auto e = std::make_shared<CBildEffekt>();
        e->Bildeffektart(kind);
        e->Description(name);
        return e;
    }
    // A list of effects, loaded as a profile load does.
    void load_list(const std::vector<std::shared_ptr<CCloneEffekt>>& effects) {
        // Clearing first stops entries from an earlier load from surviving. InitDialog then
        // rebuilds the page from the new list.
        list().clear();
        for (const auto& e : effects) list().add(e);
        dialog().InitDialog();
    }
    // The entry index selects the kind appended by Neu. Entries 0 to 3 give text stamp, picture
    // stamp, border and picture effect, going by the default descriptions checked below.
    void choose_menu(int entry) { page().user_choose(c("pEffektMenü"), entry); }
    // List-view captions in display order, compared with descriptions() to show that the view
    // mirrors the list.
    std::vector<std::string> rows() {
        std::vector<std::string> texts;
        for (const ListItem& item : c("ListViewCloneEffekte").state().items) texts.push_back(item.text);
        return texts;
    }
    std::vector<std::string> descriptions() {
        std::vector<std::string> texts;
        for (const auto& e : list()) texts.push_back(e->Description());
        return texts;
    }
};

TEST_F(EffectsPage, AnEmptyListLeavesOnlyTheListEditorUsable) {
    load_list({});
    // A control must be enabled exactly when it is FrameGesamt or Edit; any other enabled control
    // fails and is named by its id.
    for (const auto& control : page().all_controls())
        EXPECT_EQ(control->state().enabled, control->name() == "FrameGesamt" || control->name() == "Edit")
            << control->id();
    EXPECT_EQ(page().position(), 0);
    EXPECT_EQ(page().aktueller_effekt(), nullptr);
    EXPECT_TRUE(same_pixels(page().vorschau(), plain()));
    for (const char* editor : {"CTextStempel1", "CBildStempel1", "CRahmen1", "CBildEffekte1"})
        EXPECT_FALSE(c(editor).state().visible);
    // Entering the list editor hides Edit and disables the chooser. Only Neu and Auswählen stay
    // usable, because with no rows there is nothing to delete, move or select.
    page().user_click(c("Edit"));
    EXPECT_TRUE(c("FrameEffektEdit").state().visible);
    EXPECT_FALSE(c("Edit").state().visible);
    EXPECT_FALSE(c("ComboCloneEffekte").state().enabled);
    for (const char* name : {"Neu", "Auswählen"}) EXPECT_TRUE(c(name).state().enabled) << name;
    for (const char* name : {"Löschen", "nachOben", "nachUnten", "ListViewCloneEffekte"})
        EXPECT_FALSE(c(name).state().enabled) << name;
}

TEST_F(EffectsPage, NewEffectsAreAppendedWithTheirKindsNameAndShownOnLeaving) {
    load_list({});
    page().user_click(c("Edit"));
    // position() counts from 1 and the list view's value counts from 0. After the first add the
    // position is 1 and the selected row is 0.
    for (int entry = 0; entry < 4; ++entry) {
        page().user_click(c("Neu"));
        // Neu only asks the view to pop up the menu; nothing is appended until an entry is chosen.
        const auto requests = page().take_view_requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().first, &c("pEffektMenü"));
        EXPECT_EQ(requests.back().second, ViewRequest::PopupMenu);
        choose_menu(entry);
        EXPECT_EQ(page().position(), entry + 1);
        EXPECT_EQ(c("ListViewCloneEffekte").state().value, entry);
    }
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Textstempel", "Bildstempel", "Rahmen", "Bildeffekt"}));
    EXPECT_EQ(rows(), descriptions());
    EXPECT_EQ(c("ListViewCloneEffekte").state().items[2].image_key, "Border");
    EXPECT_TRUE(c("Löschen").state().enabled);
    // The chooser follows when the list editor is left.
    EXPECT_TRUE(c("ComboCloneEffekte").state().items.empty());
    page().user_click(c("Auswählen"));
    EXPECT_FALSE(c("FrameEffektEdit").state().visible);
    EXPECT_TRUE(c("Edit").state().visible);
    EXPECT_EQ(c("ComboCloneEffekte").state().items.size(), 4u);
    // The last added effect, chooser index 3, stays selected. list().item counts from 1, so
    // item(4) is that same effect.
    EXPECT_EQ(c("ComboCloneEffekte").state().value, 3);
    EXPECT_TRUE(c("CBildEffekte1").state().visible);
    EXPECT_EQ(page().effect_editor().effekt(), list().item(4).get());
    // Choosing in the chooser shows that effect's editor.
    page().user_choose(c("ComboCloneEffekte"), 0);
    EXPECT_TRUE(c("CTextStempel1").state().visible);
    EXPECT_FALSE(c("CBildEffekte1").state().visible);
    EXPECT_EQ(page().text_editor().stempel(), list().item(1).get());
}

TEST_F(EffectsPage, DeletingKeepsThePositionValid) {
    load_list({effect(11, "a"), effect(17, "b"), effect(18, "c")});
    page().user_click(c("Edit"));
    // Row 1 is "b" at position 2. After the delete, "c" moves up into that position; deleting the
    // last element sets the position to the new count, and deleting the only one sets it to 0.
    page().user_choose(c("ListViewCloneEffekte"), 1);
    page().user_click(c("Löschen"));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(rows(), descriptions());
    EXPECT_EQ(page().position(), 2) << "the following effect now holds the position";
    page().user_click(c("Löschen"));
    EXPECT_EQ(descriptions(), std::vector<std::string>{"a"});
    EXPECT_EQ(page().position(), 1) << "the new last one";
    page().user_click(c("Löschen"));
    EXPECT_EQ(page().position(), 0);
    EXPECT_TRUE(c("Neu").state().enabled);
    EXPECT_FALSE(c("Löschen").state().enabled);
    // The button is disabled here. The click must leave the page in the empty state that the
    // following checks expect.
    page().user_click(c("Löschen"));  // nothing left to delete
    page().user_click(c("Auswählen"));
    EXPECT_EQ(page().aktueller_effekt(), nullptr);
    for (const char* editor : {"CTextStempel1", "CBildStempel1", "CRahmen1", "CBildEffekte1"})
        EXPECT_FALSE(c(editor).state().visible);
    EXPECT_FALSE(c("ComboCloneEffekte").state().enabled);
    EXPECT_TRUE(c("Edit").state().enabled);
}

// Deliberately redrawn after Delete: a preview that still showed the deleted
// effect would show a clone the run no longer makes.
TEST_F(EffectsPage, ADeletedEffectIsNoLongerPreviewed) {
    // After optionen_freigeben the page reads this value into AlleZeigen, as
    // ShowAllLivesInTheRegistry checks. Storing "0" leaves only the current effect in the preview.
    registry_schreiben("LastSession", "showallcloneeffects", "0");
    optionen_freigeben();
    load_list({effect(17, "Negativ"), effect(11, "Grau")});
    ASSERT_EQ(c("AlleZeigen").state().value, 0);
    EXPECT_FALSE(same_pixels(page().vorschau(), plain()));
    page().user_click(c("Edit"));
    page().user_click(c("Löschen"));  // the effect shown
    EXPECT_TRUE(same_pixels(page().vorschau(), plain()));
    // With all effects shown, the list without the deleted one.
    page().user_click(c("AlleZeigen"));
    EXPECT_EQ(registry_lesen("LastSession", "showallcloneeffects", ""), "1");
    PictureBuffer grey = page().vorschau().copy();
    EXPECT_FALSE(same_pixels(grey, plain()));
    auto outer = std::make_shared<CBorder>();
    outer->RahmenArt(1);
    // Added straight to the list, not through the page. Leaving the list editor rebuilds from the
    // list, so the border's widening of the picture becomes visible.
    list().add(outer);
    page().user_click(c("Auswählen"));
    EXPECT_EQ(page().vorschau_bild().width(), page().vorschau_breite() + 20);
    page().user_click(c("Edit"));
    // Row 1 is the border. Once it is deleted, the width drops back and the preview must equal the
    // grey picture saved before the border was added.
    page().user_choose(c("ListViewCloneEffekte"), 1);
    page().user_click(c("Löschen"));
    EXPECT_EQ(page().vorschau_bild().width(), page().vorschau_breite());
    EXPECT_TRUE(same_pixels(page().vorschau(), grey));
}

TEST_F(EffectsPage, UpAndDownMoveWithinTheListOnly) {
    load_list({effect(11, "a"), effect(17, "b"), effect(18, "c")});
    page().user_click(c("Edit"));
    page().user_choose(c("ListViewCloneEffekte"), 0);
    int draws = page().vorschau_zaehler();
    // Up on the first row is refused without a redraw, as the unchanged draw counter shows.
    page().user_click(c("nachOben"));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(page().vorschau_zaehler(), draws) << "nothing moved, nothing drawn";
    page().user_click(c("nachUnten"));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(page().position(), 2);
    EXPECT_EQ(c("ListViewCloneEffekte").state().value, 1);
    EXPECT_EQ(page().vorschau_zaehler(), draws + 1);
    // The first of these clicks moves "a" to the end. The second finds it already last and leaves
    // the order unchanged.
    page().user_click(c("nachUnten"));
    page().user_click(c("nachUnten"));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(page().position(), 3);
    EXPECT_EQ(rows(), descriptions());
    // Reordering alone marks the list as changed.
    EXPECT_TRUE(list().verändert());
}

TEST_F(EffectsPage, LabelsAreEditedWithF2AndDoubleClickShowsTheEffect) {
    load_list({effect(11, "a"), effect(17, "b")});
    page().user_click(c("Edit"));
    page().user_choose(c("ListViewCloneEffekte"), 1);
    page().take_view_requests();
    // F2 is handled on key-up and only asks the view to start editing the label; the text itself
    // arrives through user_label_edit.
    page().user_key(c("ListViewCloneEffekte"), ControlEvent::KeyUp, kKeyF2, 0);
    const auto requests = page().take_view_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].second, ViewRequest::EditLabel);
    // Label edits take the row index from 0, so row 1 renames list item 2.
    page().user_label_edit(1, "Negativbild");
    EXPECT_EQ(list().item(2)->Description(), "Negativbild");
    EXPECT_EQ(rows()[1], "Negativbild");
    // An empty label is accepted and stored as an empty description.
    page().user_label_edit(0, "");
    EXPECT_EQ(list().item(1)->Description(), "");
    // Double-click reads the selected row from the list view's value, so setting it directly
    // selects row 1 without a choose event. The page then leaves the list editor and shows that
    // effect.
    c("ListViewCloneEffekte").state().value = 1;
    page().user_double_click(c("ListViewCloneEffekte"));
    EXPECT_FALSE(c("FrameEffektEdit").state().visible);
    EXPECT_EQ(c("ComboCloneEffekte").state().items[1].text, "Negativbild");
    EXPECT_EQ(c("ComboCloneEffekte").state().value, 1);
    EXPECT_EQ(page().effect_editor().effekt(), list().item(2).get());
}

TEST_F(EffectsPage, ShowAllLivesInTheRegistry) {
    // Only "0" reads as unchecked. Any other stored text, including "7" and the non-numeric "x",
    // reads as checked.
    for (const auto& [stored, shown] : std::vector<std::pair<const char*, int>>{{"0", 0}, {"1", 1}, {"7", 1}, {"x", 1}}) {
        registry_schreiben("LastSession", "showallcloneeffects", stored);
        optionen_freigeben();
        EXPECT_EQ(c("AlleZeigen").state().value, shown) << stored;
    }
    // The loop ended with "x", so the box is checked and this click unchecks it, writing "0".
    page().user_click(c("AlleZeigen"));
    EXPECT_EQ(registry_lesen("LastSession", "showallcloneeffects", ""), "0");
    optionen_freigeben();
    EXPECT_EQ(c("AlleZeigen").state().value, 0);
}

TEST_F(EffectsPage, EditorChangesRedrawThePreviewAndLargerPicturesAreFitted) {
    auto outer = std::make_shared<CBorder>();
    outer->RahmenArt(1);
    outer->Position(5);
    outer->Breite(30);
    load_list({outer});
    // The border makes the picture 60 taller than the box, twice its width of 30. Fitting scales
    // by the smaller ratio; with a box of 200 the height becomes 200 and the width
    // nearbyint(200*200/260) = 154.
    const int32_t box = page().vorschau_breite();
    ASSERT_EQ(page().vorschau_bild().height(), box + 60);
    // Fitted by the smaller ratio, drawn at the top-left corner.
    EXPECT_EQ(page().vorschau().height(), box);
    EXPECT_EQ(page().vorschau().width(), static_cast<int32_t>(std::nearbyint(box * double(box) / (box + 60))));
    const int draws = page().vorschau_zaehler();
    CRahmen& editor = page().border_editor();
    // Typing alone does not commit the width. The focus-out stores 10 and redraws once, and the
    // picture is then 20 taller than the box.
    editor.user_text(editor.control("Breite"), "10");
    editor.user_focus_out(editor.control("Breite"));
    EXPECT_EQ(outer->Breite(), 10);
    EXPECT_EQ(page().vorschau_zaehler(), draws + 1);
    EXPECT_EQ(page().vorschau_bild().height(), box + 20);
    // Showing another effect draws once, after its editor is filled.
    load_list({outer, effect(17, "Negativ")});
    const int before = page().vorschau_zaehler();
    // Choosing an effect fills its editor's fields without redrawing for each field; the counter
    // must grow by exactly one.
    page().user_choose(c("ComboCloneEffekte"), 1);
    EXPECT_EQ(page().vorschau_zaehler(), before + 1);
}

// The stamp's text is a template; the preview draws what it writes, as the run does.
TEST_F(EffectsPage, ATextStampIsDrawnAsItsTemplateWritesIt) {
    // Show-all is off, so the preview picture holds only the stamp.
    registry_schreiben("LastSession", "showallcloneeffects", "0");
    optionen_freigeben();
    auto stamp = std::make_shared<CTextStamp>();
    stamp->Text("{1 + 1}");
    stamp->Font("DejaVu Sans");
    stamp->Height(20);
    load_list({stamp});
    PictureBuffer expected = plain();
    ErrorInfo error;
    // The third argument is the text that is actually drawn. "2" stands for what the template "{1
    // + 1}" writes.
    ASSERT_TRUE(apply_text_stamp(expected, *stamp, "2", error));
    EXPECT_TRUE(same_pixels(page().vorschau_bild(), expected));
    EXPECT_FALSE(same_pixels(expected, plain()));
    PictureBuffer literal = plain();
    ASSERT_TRUE(apply_text_stamp(literal, *stamp, "{1 + 1}", error));
    EXPECT_FALSE(same_pixels(expected, literal));
    // An empty text draws nothing.
    page().text_editor().user_text(page().text_editor().control("StempelText"), "");
    EXPECT_EQ(stamp->Text(), "");
    EXPECT_TRUE(same_pixels(page().vorschau_bild(), plain()));
}

}  // namespace
}  // namespace galvora::testing

namespace galvora::testing {
namespace {

TEST_F(EffectsPage, EveryCaptionOfTheEditorsHasAnEnglishText) {
    // The English file is loaded from the source tree. After switching to it, InitLanguage
    // rewrites the captions of the page and its nested editors.
    ZNLanguage* english = sprachen().AddFile(GALVORA_SOURCE_DIR "/resources/languages/english.lng");
    ASSERT_NE(english, nullptr);
    sprache_waehlen("en");
    dialog().InitLanguage();
    for (const char* name : {"CTextStempel1", "CBildStempel1", "CRahmen1", "CBildEffekte1"}) {
        OptionPage& editor = *page().editor(name);
        for (const auto& control : editor.all_controls()) {
            const std::optional<std::string> caption = control->caption();
            // Controls without a tag or without a caption are skipped. For the rest, a caption
            // starting with '?' is treated as an untranslated text.
            if (control->tag().empty() || !caption) continue;
            EXPECT_NE(caption->front(), '?') << name << "/" << control->id() << ": " << *caption;
        }
    }
    EXPECT_EQ(page().effect_editor().control("BildeffektartCombo").state().items[0].text, "Sharpen");
    EXPECT_EQ(page().control("pEffektMenü").state().items[2].text, "Frame");
    EXPECT_EQ(page().control("ListViewCloneEffekte").state().caption, "Description");
    // Index 700 picks the one weight control, out of several named StempelTextWeight, that must
    // read "bold".
    EXPECT_EQ(page().text_editor().control("StempelTextWeight", 700).state().caption, "bold");
    // Switching back and removing English must bring back the German captions. This shows
    // InitLanguage replaces texts that were already set.
    sprache_waehlen("de");
    sprachen().remove("en");
    dialog().InitLanguage();
    EXPECT_EQ(page().effect_editor().control("BildeffektartCombo").state().items[0].text, "Schärfen");
    EXPECT_EQ(page().control("Neu").state().caption, "Hinzufügen ...");
}

}  // namespace
}  // namespace galvora::testing
