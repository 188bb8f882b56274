// The clone settings page and the clone renaming page.
#include <gtest/gtest.h>

#include "foundation/string_helpers.h"
#include "options/options_test_support.h"

namespace galvora::testing {
namespace {

class ClonePage : public OptionsTest {
protected:
    // Dereferences the page in slot CClonen1 without a check, so every test here relies on the
    // dialog having built that slot.
    OptionPage& page() { return *dialog().seite(PageSlot::CClonen1); }
    // The index is passed through unchanged. Members of a control array, such as Label 43 or
    // CloneSeitenwahl 3, are reached by giving it; single controls use the default -1.
    PageControl& c(const std::string& name, int index = -1) { return page().control(name, index); }
    // Reads only the control's own visible flag from its current state.
    bool shown(const std::string& name, int index = -1) { return c(name, index).state().visible; }
};

// With cloning off only the master box is usable. Clicking it stores "1", raises the tree event
// before the thumbnails event, and enables the rest of the page.
TEST_F(ClonePage, MasterSwitchRaisesTreeThenThumbnailsAndEnablesThePage) {
    load({{kSetGenerateClones, "0"}});
    // Each control must be enabled exactly when it is CloneErzeugen. The id is streamed so that a
    // failure names the offending control.
    for (const auto& control : page().all_controls())
        EXPECT_EQ(control->state().enabled, control->name() == "CloneErzeugen") << control->id();
    std::vector<std::string> events;
    // The tree handler records its event and also rebuilds the tree, so the later contains checks
    // see the tree as rebuilt after the switch.
    page().connect(PageEvent::BaumAnpassen, [&] {
        events.push_back("tree");
        dialog().OptionenBaumAufbauen();
    });
    page().connect(PageEvent::ClonenVerändert, [&] { events.push_back("thumbnails"); });
    page().user_click(c("CloneErzeugen"));
    EXPECT_EQ(profilwert(kSetGenerateClones), "1");
    // Order matters: "tree" must be recorded before "thumbnails".
    EXPECT_EQ(events, (std::vector<std::string>{"tree", "thumbnails"}));
    EXPECT_TRUE(dialog().baum().contains("KEY13"));
    EXPECT_TRUE(dialog().baum().contains("KEY18"));
    EXPECT_TRUE(c("ClonePfad").state().enabled);
    EXPECT_TRUE(c("CloneQualität").state().enabled);
    // Off again: the controls keep their values, only the master is usable.
    page().user_text(c("ClonePfad"), "/srv/clones");
    // The second click turns cloning off again. The path typed just before stays in the box and in
    // the profile, because switching off neither clears nor restores it.
    page().user_click(c("CloneErzeugen"));
    EXPECT_EQ(profilwert(kSetGenerateClones), "0");
    EXPECT_FALSE(c("ClonePfad").state().enabled);
    EXPECT_EQ(c("ClonePfad").state().text, "/srv/clones");
    EXPECT_EQ(profilwert(kSetClonePath), "/srv/clones");
}

// The stored side choice decides which size boxes are visible and whether the area frame, the
// filter frame and the enlarge box appear.
TEST_F(ClonePage, SideChoiceShowsItsSizeBoxesInItsRow) {
    // side is the stored profile string. boxes lists the size boxes expected visible; any box not
    // listed must be hidden. area covers the area frame, the filter frame and the enlarge box
    // together.
    struct Case {
        const char* side;
        std::vector<std::string> boxes;
        bool area;
    };
    const Case cases[] = {
        {"0", {}, false},
        {"1", {"CloneLängsteSeite"}, true},
        {"2", {"CloneBreite"}, true},
        {"3", {"CloneHöhe"}, true},
        {"4", {"CloneBreite", "CloneHöhe"}, true},
        {"7", {}, true},  // no button: no box, but the area and the filter
    };
    for (const Case& k : cases) {
        // Each case loads the page with cloning on and only the side under test set.
        load({{kSetGenerateClones, "1"}, {kSetCloneSelectedSide, k.side}});
        for (const char* box : {"CloneLängsteSeite", "CloneBreite", "CloneHöhe"}) {
            // A box is expected visible only if the case lists it. For side "2" only CloneBreite
            // is expected, so CloneLängsteSeite and CloneHöhe must both be hidden.
            const bool expected = std::find(k.boxes.begin(), k.boxes.end(), box) != k.boxes.end();
            EXPECT_EQ(shown(box), expected) << k.side << " " << box;
        }
        EXPECT_EQ(shown("FrameAusdehnung"), k.area) << k.side;
        EXPECT_EQ(shown("CloneFilterFrame"), k.area) << k.side;
        EXPECT_EQ(shown("CloneVergrößern"), k.area) << k.side;
    }
    load({{kSetGenerateClones, "1"}, {kSetCloneSelectedSide, "4"}});
    // Width, "x", height and "Pixel" stand in one row.
    EXPECT_EQ(c("CloneBreite").state().place.top, 810);
    // Both boxes sit at top 810. Label 43 stands between them.
    EXPECT_EQ(c("CloneHöhe").state().place.top, 810);
    const TwipRect x = c("Label", 43).state().place;
    // The height box starts exactly at the right edge of label 43, with no gap between them.
    EXPECT_EQ(c("CloneHöhe").state().place.left, x.left + x.width);
    EXPECT_TRUE(shown("Label", 43));
    EXPECT_TRUE(shown("Label", 26));
    // Clicking another side writes it and reshapes the page.
    page().user_click(c("CloneSeitenwahl", 3));
    EXPECT_EQ(profilwert(kSetCloneSelectedSide), "3");
    EXPECT_TRUE(shown("CloneHöhe"));
    EXPECT_EQ(c("CloneHöhe").state().place.top, 540);
    EXPECT_FALSE(shown("CloneBreite"));
}

// Switching on the maximum file size makes the quality slider edit the minimum quality instead,
// and renames both captions.
TEST_F(ClonePage, MaximumSizeMovesTheSliderToTheMinimumQuality) {
    // Two distinct qualities, 80 and 30, let the test tell which value the slider is showing.
    load({{kSetGenerateClones, "1"}, {kSetCloneQuality, "80"}, {kSetCloneMinquality, "30"}});
    EXPECT_EQ(c("CloneQualität").state().value, 80);
    EXPECT_EQ(c("FrameQuality").state().caption, "Qualität");
    EXPECT_EQ(c("CloneMaxSizeText").state().caption, "max. Dateigröße festlegen");
    EXPECT_FALSE(shown("CloneMaxSizeBytes"));
    // The click stores "1", shows the byte box and unit label 49, changes both captions, and moves
    // the slider from 80 to the stored minimum of 30.
    page().user_click(c("CloneMaxSize"));
    EXPECT_EQ(profilwert(kSetCloneMaxsize), "1");
    EXPECT_TRUE(shown("CloneMaxSizeBytes"));
    EXPECT_TRUE(shown("Label", 49));
    EXPECT_EQ(c("FrameQuality").state().caption, "min. Qualität");
    EXPECT_EQ(c("CloneMaxSizeText").state().caption, "max. Dateigröße festlegen auf");
    EXPECT_EQ(c("CloneQualität").state().value, 30);
    // The byte box follows the caption with a gap of 60 twips.
    const TwipRect text = c("CloneMaxSizeText").state().place;
    // For a caption at left 100 with width 2000, the byte box must start at 2160.
    EXPECT_EQ(c("CloneMaxSizeBytes").state().place.left, text.left + text.width + 60);
    // While the maximum size is on, the slider writes only the minimum quality, here 40. The
    // quality stays 80, and the percent caption follows the slider.
    page().user_value(c("CloneQualität"), 40);
    EXPECT_EQ(profilwert(kSetCloneMinquality), "40");
    EXPECT_EQ(profilwert(kSetCloneQuality), "80");
    EXPECT_EQ(c("CloneQualitätProzent").state().caption, "40%");
    // The caption text toggles the box as a click on it does.
    page().user_click(c("CloneMaxSizeText"));
    // Clicking the caption turns the mode off and brings the slider back to the stored quality of
    // 80.
    EXPECT_EQ(profilwert(kSetCloneMaxsize), "0");
    EXPECT_EQ(c("CloneQualität").state().value, 80);
    EXPECT_FALSE(shown("CloneMaxSizeBytes"));
}

// On focus-out, refused text in a number box is replaced by a fixed fallback, which is written to
// the profile and reported in one message box.
TEST_F(ClonePage, NumberBoxesFallBackBelowTheirMinimum) {
    // Side 1 and the maximum size are on, so the longest-side box and the byte box are both shown.
    load({{kSetGenerateClones, "1"}, {kSetCloneSelectedSide, "1"}, {kSetCloneMaxsize, "1"}});
    // kept is what the box and the profile must hold after focus-out. key is the message expected
    // in the single message box, or nullptr for no box.
    struct Case {
        const char* box;
        Setting index;
        const char* typed;
        const char* kept;
        const char* key;
    };
    // The order shows that the fallback is fixed. After 100 is accepted for the longest side, the
    // empty text still falls back to 640 rather than 100. 999 and the non-number "viel" both fall
    // back to 1000.
    const Case cases[] = {
        {"CloneMaxSizeBytes", kSetCloneMaxsizebytes, "999", "1000", "ErrClonesMaxSize"},
        {"CloneMaxSizeBytes", kSetCloneMaxsizebytes, "1000", "1000", nullptr},
        {"CloneMaxSizeBytes", kSetCloneMaxsizebytes, "viel", "1000", "ErrClonesMaxSize"},
        {"CloneLängsteSeite", kSetCloneSize, "99", "640", "ErrClonesDimension"},
        {"CloneLängsteSeite", kSetCloneSize, "100", "100", nullptr},
        {"CloneLängsteSeite", kSetCloneSize, "", "640", "ErrClonesDimension"},
    };
    for (const Case& k : cases) {
        // Cleared per case, so each case counts only its own message boxes.
        port.boxes.clear();
        page().user_text(c(k.box), k.typed);
        // Checking happens on focus-out, not while typing.
        page().user_focus_out(c(k.box));
        EXPECT_EQ(c(k.box).state().text, k.kept) << k.box << " " << k.typed;
        EXPECT_EQ(profilwert(k.index), k.kept) << k.box << " " << k.typed;
        // Compares the full text that msg gives for the key, and requires exactly one box.
        EXPECT_EQ(box_texts(), k.key ? std::vector<std::string>{msg(k.key)} : std::vector<std::string>{})
            << k.box << " " << k.typed;
    }
}

TEST_F(ClonePage, FilterListWritesItsCodeAndFileTypesOnlyShow) {
    load({{kSetGenerateClones, "1"}, {kSetCloneSelectedSide, "1"}, {kSetCloneFilter, "-2"}});
    // The list's values are stored codes, not item positions. A stored code that no item carries
    // leaves the current choice as it was.
    const ControlState& filter = c("CloneFilter").state();
    // The list has 13 items. The first and last carry the image keys checked below.
    ASSERT_EQ(filter.items.size(), 13u);
    // Stored code -2 selects the item whose text is "Linear 2x2". The value is used as an index
    // into items.
    EXPECT_EQ(filter.items[static_cast<size_t>(filter.value)].text, "Linear 2x2");
    EXPECT_EQ(filter.items[0].image_key, "grün");
    EXPECT_EQ(filter.items[12].image_key, "rot");
    page().user_choose(c("CloneFilter"), 5);
    EXPECT_EQ(filter.items[5].text, "Hermite");
    // Choosing position 5 ("Hermite") stores code 11, not 5.
    EXPECT_EQ(profilwert(kSetCloneFilter), "11");
    // A value no item carries keeps the choice.
    load({{kSetGenerateClones, "1"}, {kSetCloneSelectedSide, "1"}, {kSetCloneFilter, "10"}});
    // Code 10 matches no item, so the list stays on position 5 from the previous choice.
    EXPECT_EQ(c("CloneFilter").state().value, 5);

    EXPECT_TRUE(shown("FrameJPGOptionen"));
    EXPECT_FALSE(shown("FrameTIFOptionen"));
    // Reset here so that the check at the end sees only what the format choice changes.
    profil_geaendert = false;
    // Choosing format 1 swaps the JPG options for the TIF options at the same left and top. The
    // profile is left unchanged.
    page().user_choose(c("BildtypOptionen"), 1);
    EXPECT_FALSE(shown("FrameJPGOptionen"));
    EXPECT_TRUE(shown("FrameTIFOptionen"));
    EXPECT_EQ(c("FrameTIFOptionen").state().place.left, c("FrameJPGOptionen").state().place.left);
    EXPECT_EQ(c("FrameTIFOptionen").state().place.top, c("FrameJPGOptionen").state().place.top);
    EXPECT_FALSE(profil_geaendert);
}

// The two formats' options share one place: a page first shown with cloning
// off shows only the chosen format's, and keeps showing them when turned off.
TEST_F(ClonePage, OnlyTheChosenFormatsOptionsStandInTheirPlaceWhileOff) {
    load({{kSetGenerateClones, "0"}});
    EXPECT_TRUE(shown("FrameJPGOptionen"));
    EXPECT_FALSE(shown("FrameTIFOptionen"));
    // On, choose format 1, off: the options shown afterwards are those of the format chosen while
    // cloning was on.
    page().user_click(c("CloneErzeugen"));
    page().user_choose(c("BildtypOptionen"), 1);
    page().user_click(c("CloneErzeugen"));
    EXPECT_EQ(profilwert(kSetGenerateClones), "0");
    EXPECT_FALSE(shown("FrameJPGOptionen"));
    EXPECT_TRUE(shown("FrameTIFOptionen"));
}

TEST_F(ClonePage, EnlargeBoxShowsTheProfileAndWritesIt) {
    load({{kSetGenerateClones, "1"}, {kSetCloneSelectedSide, "1"}, {kSetCloneEnlarge, "0"}});
    EXPECT_EQ(c("CloneVergrößern").state().value, 0);
    page().user_click(c("CloneVergrößern"));
    EXPECT_EQ(profilwert(kSetCloneEnlarge), "1");
    // A user click marks the profile as changed.
    EXPECT_TRUE(profil_geaendert);
}

// The progressive box is refreshed on each load. The date box is filled only while cloning is on,
// and loading never marks the profile as changed.
TEST_F(ClonePage, ProgressiveBoxShowsTheProfileAndDateKeepsItsValueWhileOff) {
    load({{kSetGenerateClones, "1"}, {kSetCloneJpgProgressive, "1"}, {kSetClonePreserveDate, "1"}});
    EXPECT_EQ(c("JPGProgressive").state().value, 1);
    EXPECT_EQ(c("CloneDatumZeitErhalten").state().value, 1);
    // Second load with cloning off and every value at "0".
    load({{kSetGenerateClones, "0"}, {kSetCloneJpgProgressive, "0"}, {kSetClonePreserveDate, "0"}});
    EXPECT_EQ(c("JPGProgressive").state().value, 0);
    // Filled only while cloning is on: it still shows what it showed.
    EXPECT_EQ(c("CloneDatumZeitErhalten").state().value, 1);
    EXPECT_FALSE(profil_geaendert);
}

TEST_F(ClonePage, ConvertingAndTheFolderChooser) {
    load({{kSetGenerateClones, "1"}, {kSetClonePath, "/alt"}});
    // Clicking CloneKopieJPG stores "0" for kSetCloneConvert.
    page().user_click(c("CloneKopieJPG"));
    EXPECT_EQ(profilwert(kSetCloneConvert), "0");
    // No answer is queued in dialogs.folders. The chooser therefore picks nothing, and the stored
    // path stays "/alt".
    page().user_click(c("ClonePfadFestlegen"));
    // "/alt" is not there: the dialog opens at the nearest folder above it.
    EXPECT_EQ(dialogs.folder_starts, std::vector<std::string>{"/"});
    EXPECT_EQ(profilwert(kSetClonePath), "/alt");
    // Queues "/neu" as the chooser's next answer. The next click puts it in the text box and in
    // the profile.
    dialogs.folders.push_back("/neu");
    page().user_click(c("ClonePfadFestlegen"));
    EXPECT_EQ(c("ClonePfad").state().text, "/neu");
    EXPECT_EQ(profilwert(kSetClonePath), "/neu");
}

class RenamePage : public OptionsTest {
protected:
    OptionPage& page() { return *dialog().seite(PageSlot::CClonenUmbenennen1); }
    PageControl& c(const std::string& name, int index = -1) { return page().control(name, index); }
    // The two example names shown under the mask, taken from the captions of RenameBeispiele 0 and
    // 1.
    std::pair<std::string, std::string> examples() {
        return {c("RenameBeispiele", 0).state().caption, c("RenameBeispiele", 1).state().caption};
    }
};

// After each edit of mask, digits, case, find or replacement, the two examples are recomputed and
// every value is stored.
TEST_F(RenamePage, ExamplesFollowEveryEdit) {
    struct Case {
        const char* mask;
        const char* digits;
        const char* case_mode;
        const char* find;
        const char* replacement;
        std::pair<std::string, std::string> shown;
    };
    // The cases show that # becomes the number padded to the digit count: "2" gives 01 and "10"
    // gives ten places. % gives the folder name and $ the file name. The find list "Eins,Zwei"
    // with the single replacement "1" turns Eins into 1 and Zwei into nothing. With three
    // replacements for two terms, the names stay as they are even though "a" occurs in them. Under
    // case mode 2 the find term "eins" still matches "Eins".
    const Case cases[] = {
        {"clone_#", "4", "0", "", "", {"clone_0001", "clone_0002"}},
        {"%_$", "4", "0", "", "", {"Verzeichnisname_Bild-Dateiname-Eins", "Verzeichnisname_Bild-Dateiname-Zwei"}},
        {"$", "4", "0", "Eins,Zwei", "1", {"Bild-Dateiname-1", "Bild-Dateiname-"}},
        {"$", "4", "0", "a,b", "1,2,3", {"Bild-Dateiname-Eins", "Bild-Dateiname-Zwei"}},
        {"%_$_#", "2", "2", "eins", "x", {"VERZEICHNISNAME_BILD-DATEINAME-X_01", "VERZEICHNISNAME_BILD-DATEINAME-ZWEI_02"}},
        {"#", "10", "0", "", "", {"0000000001", "0000000002"}},
    };
    load({{kSetCloneRename, "1"}});
    // Find, replacement, digits and case are set before the mask, so each example check follows
    // the mask edit with all other values already in place.
    for (const Case& k : cases) {
        page().user_text(c("RenameSuche"), k.find);
        page().user_text(c("RenameErsatz"), k.replacement);
        // Digits are set through the spinner. The RenameZiffern text must then mirror the
        // spinner's value.
        page().user_value(c("RenameVScroll"), std::stoi(k.digits));
        // The case mode is chosen by clicking the option button at that index.
        page().user_click(c("RenameSchreibweise", std::stoi(k.case_mode)));
        page().user_text(c("RenameMaske"), k.mask);
        EXPECT_EQ(examples(), k.shown) << k.mask;
        EXPECT_EQ(c("RenameZiffern").state().text, k.digits);
        EXPECT_EQ(profilwert(kSetCloneRenameMask), k.mask);
        EXPECT_EQ(profilwert(kSetCloneRenameDigits), k.digits);
        EXPECT_EQ(profilwert(kSetCloneRenameCase), k.case_mode);
        EXPECT_EQ(profilwert(kSetCloneRenameFind), k.find);
        EXPECT_EQ(profilwert(kSetCloneRenameReplace), k.replacement);
    }
}

TEST_F(RenamePage, MasterAndTheDollarRule) {
    load({{kSetCloneRename, "0"}});
    // With renaming off, every control except the CloneUmbenennen master must be disabled.
    for (const auto& control : page().all_controls())
        EXPECT_EQ(control->state().enabled, control->name() == "CloneUmbenennen") << control->id();
    page().user_click(c("CloneUmbenennen"));
    EXPECT_EQ(profilwert(kSetCloneRename), "1");
    EXPECT_TRUE(c("RenameMaske").state().enabled);
    // "clone_#" has no "$": the find/replace group is disabled.
    EXPECT_FALSE(c("RenameSuche").state().enabled);
    EXPECT_FALSE(c("RenameErsatzFrame").state().enabled);
    // A mask containing "$" enables the find box, the replacement box and Label0 2. Removing the
    // "$" disables them again.
    page().user_text(c("RenameMaske"), "clone_$");
    EXPECT_TRUE(c("RenameSuche").state().enabled);
    EXPECT_TRUE(c("RenameErsatz").state().enabled);
    EXPECT_TRUE(c("Label0", 2).state().enabled);
    page().user_text(c("RenameMaske"), "clone_");
    EXPECT_FALSE(c("RenameSuche").state().enabled);
}

// Stored values outside what the controls can show are clamped or left unselected on the page, but
// the profile keeps them.
TEST_F(RenamePage, ValuesTheControlsCannotShowAreLeftAsTheyAre) {
    // A digit count of 12 lies above the spinner's top of 10, and case 5 has no option button.
    load({{kSetCloneRename, "1"}, {kSetCloneRenameDigits, "12"}, {kSetCloneRenameCase, "5"}});
    EXPECT_EQ(c("RenameVScroll").state().value, 10);
    EXPECT_EQ(c("RenameZiffern").state().text, "10");
    // No option button is checked for case 5.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c("RenameSchreibweise", i).state().value, 0);
    EXPECT_EQ(profilwert(kSetCloneRenameDigits), "12");
    EXPECT_EQ(profilwert(kSetCloneRenameCase), "5");
    // Loading values that cannot be shown does not mark the profile as changed.
    EXPECT_FALSE(profil_geaendert);
}

TEST_F(RenamePage, TheDigitsBoxTakesANumberTheSpinnerShowsAndTurnsItWithUpAndDown) {
    load({{kSetCloneRename, "1"}, {kSetCloneRenameDigits, "12"}});
    PageControl& box = c("RenameZiffern");
    // Passing through the box writes nothing: a stored count the spinner
    // cannot show stays as it is.
    page().user_focus_in(box);
    page().user_focus_out(box);
    EXPECT_EQ(profilwert(kSetCloneRenameDigits), "12");
    EXPECT_FALSE(profil_geaendert);
    EXPECT_TRUE(port.boxes.empty());
    // stored is what the profile, the box and the spinner must all hold after committing with
    // Enter or focus-out.
    struct Typed {
        const char* text;
        bool enter;
        const char* stored;
    };
    // " 3 " is trimmed and accepted. "abc", "11", "0" and "" are each refused and revert to the
    // last stored "3". "10" and "1" are the accepted ends of the range.
    for (const Typed& t : {Typed{"7", false, "7"}, Typed{" 3 ", true, "3"}, Typed{"abc", false, "3"},
                           Typed{"11", true, "3"}, Typed{"0", false, "3"}, Typed{"", true, "3"},
                           Typed{"10", true, "10"}, Typed{"1", false, "1"}}) {
        port.boxes.clear();
        page().user_text(box, t.text);
        if (t.enter) {
            // Enter commits the text, and user_key reports the key as handled.
            EXPECT_TRUE(page().user_key(box, ControlEvent::KeyDown, kKeyReturn, 0)) << t.text;
        } else {
            page().user_focus_out(box);
        }
        EXPECT_EQ(profilwert(kSetCloneRenameDigits), t.stored) << "'" << t.text << "'";
        EXPECT_EQ(box.state().text, t.stored) << "'" << t.text << "'";
        EXPECT_EQ(c("RenameVScroll").state().value, std::stoi(t.stored)) << "'" << t.text << "'";
        // Refused means the stored value differs from the trimmed typed text. For " 3 " the trim
        // gives "3", so no box appears; for "11" the stored "3" differs, so exactly one box
        // appears.
        const bool refused = std::string(t.stored) != trim_blanks(t.text);
        ASSERT_EQ(port.boxes.size(), refused ? 1u : 0u) << "'" << t.text << "'";
        if (refused) {
            EXPECT_EQ(port.boxes[0].text,
                      "Anzahl Ziffern der fortlaufenden Nummer fehlerhaft\r\n\r\nErlaubt sind Werte im Bereich 1 bis 10");
        }
    }
    // Up and Down in the box, within the spinner's range.
    for (const auto& [key, stored] : std::vector<std::pair<int, const char*>>{
             {kKeyDown, "1"}, {kKeyUp, "2"}, {kKeyUp, "3"}, {kKeyDown, "2"}}) {
        // Starting from the stored 1, Down stays at 1, the bottom of the range. Up then gives 2
        // and 3, and Down gives 2. Each key is handled and written through at once.
        EXPECT_TRUE(page().user_key(box, ControlEvent::KeyDown, key, 0));
        EXPECT_EQ(profilwert(kSetCloneRenameDigits), stored);
        EXPECT_EQ(box.state().text, stored);
    }
    // Another key goes to the box.
    EXPECT_FALSE(page().user_key(box, ControlEvent::KeyDown, '5', 0));
}

}  // namespace
}  // namespace galvora::testing
