// The thumbnail page.
#include <gtest/gtest.h>

#include "options/options_test_support.h"
#include "options/pages/thumbnails_page.h"

namespace galvora::testing {
namespace {

class ThumbnailsPage : public OptionsTest {
protected:
    CThumbnails& page() { return page_of<CThumbnails>(PageSlot::CThumbnails1); }
    // The default index -1 is used for single controls; arrays such as Seitenwahl and Label take a
    // member number.
    PageControl& c(const char* name, int index = -1) { return page().control(name, index); }
    // The ids of the size frame's boxes and labels that are shown.
    std::vector<std::string> shown() {
        std::vector<std::string> ids;
        // The names are checked in a fixed order, so the result can be compared with the expected
        // vectors.
        for (const char* name : {"ThumbLängsteSeite", "ThumbBreite", "ThumbHöhe", "RahmenFüllFrame",
                                 "RahmenFüllfarbePassend", "RahmenFüllfarbeFrame"})
            if (c(name).state().visible) ids.push_back(name);
        for (int label : {7, 45, 46, 47, 48})
            if (c("Label", label).state().visible) ids.push_back("Label(" + std::to_string(label) + ")");
        return ids;
    }
};

TEST_F(ThumbnailsPage, MasterSwitchAndThumbnailsFromTheClone) {
    struct Case {
        const char* thumbnails;
        const char* clones;
        bool clone_box;
    };
    for (const Case& k : {Case{"1", "0", false}, Case{"1", "1", true}, Case{"0", "1", false}}) {
        load({{kSetThumbnails, k.thumbnails}, {kSetGenerateClones, k.clones}, {kSetThumbClone, "1"}});
        // The clone box is offered only when both thumbnails and clones are on.
        EXPECT_EQ(c("ThumbnailsClone").state().enabled, k.clone_box) << k.thumbnails << k.clones;
        // Its tick stays as loaded, also while it is not offered.
        EXPECT_EQ(c("ThumbnailsClone").state().value, 1);
        EXPECT_EQ(c("thumbverzeichnis").state().enabled, std::string(k.thumbnails) == "1");
        EXPECT_TRUE(c("ThumbnailsErstellen").state().enabled);
    }
    // The last load had thumbnails off and clones on, so switching thumbnails on also offers the
    // clone box.
    page().user_click(c("ThumbnailsErstellen"));
    EXPECT_EQ(profilwert(kSetThumbnails), "1");
    EXPECT_TRUE(c("Qualität").state().enabled);
    EXPECT_TRUE(c("ThumbnailsClone").state().enabled);
}

TEST_F(ThumbnailsPage, EachMeasureShowsItsOwnBoxesInItsRow) {
    struct Case {
        int button;
        const char* stored;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, "1", {"ThumbLängsteSeite", "Label(7)"}},
        {1, "2", {"ThumbBreite", "Label(45)"}},
        {2, "3", {"ThumbHöhe", "Label(46)"}},
        {3, "4", {"ThumbBreite", "ThumbHöhe", "RahmenFüllFrame", "Label(47)", "Label(48)"}},
    };
    for (const Case& k : cases) {
        page().user_click(c("Seitenwahl", k.button));
        // Buttons 0 to 3 store the measures "1" to "4".
        EXPECT_EQ(profilwert(kSetThumbSelectedSide), k.stored);
        EXPECT_EQ(shown(), k.shown) << k.button;
        // The boxes stand in the row of the chosen button.
        for (const char* box : {"ThumbLängsteSeite", "ThumbBreite", "ThumbHöhe"}) {
            if (!c(box).state().visible) continue;
            // A box counts as standing in the button's row when its top is within 30 units of the
            // button's top.
            EXPECT_NEAR(c(box).state().place.top, c("Seitenwahl", k.button).state().place.top, 30) << box;
        }
    }
    // Box mode: width, "x" and height in one row.
    EXPECT_LT(c("ThumbBreite").state().place.left, c("Label", 47).state().place.left);
    EXPECT_GE(c("ThumbHöhe").state().place.left,
              c("Label", 47).state().place.left + c("Label", 47).state().place.width);
    // Filling the frame offers the matching colour; while that is off, the colour.
    page().user_click(c("RahmenFüllen"));
    EXPECT_EQ(profilwert(kSetThumbFramefill), "1");
    EXPECT_TRUE(c("RahmenFüllfarbePassend").state().visible);
    EXPECT_TRUE(c("RahmenFüllfarbeFrame").state().visible);
    // Once the matching colour is on, the fixed frame colour is hidden.
    page().user_click(c("RahmenFüllfarbePassend"));
    EXPECT_EQ(profilwert(kSetThumbFramefillcolorfits), "1");
    EXPECT_FALSE(c("RahmenFüllfarbeFrame").state().visible);

    // A stored measure no button stands for: no button, no box, nothing written.
    load({{kSetThumbSelectedSide, "7"}});
    // With stored measure "7", none of the four buttons is checked.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c("Seitenwahl", i).state().value, 0);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(profilwert(kSetThumbSelectedSide), "7");
}

TEST_F(ThumbnailsPage, SizeBoxesAndFolderName) {
    struct Case {
        const char* typed;
        bool refused;
        const char* stored;
    };
    // The decimal point is a point: "12.5" is twelve and a half, too small.
    for (const Case& k : {Case{"19", true, "100"}, Case{"20", false, "20"}, Case{"12.5", true, "100"},
                          Case{"19.5", false, "19.5"}, Case{"groß", true, "100"}, Case{"4000", false, "4000"}}) {
        // Messages from the previous entry are cleared, so each case sees only its own.
        port.boxes.clear();
        type_and_leave(page(), c("ThumbHöhe"), k.typed);
        EXPECT_EQ(box_texts(), k.refused ? std::vector<std::string>{msg("ErrThumbDimension")} : std::vector<std::string>{})
            << k.typed;
        // A refused size stores 100, not the value before it: after "20" is accepted, "12.5" still
        // leaves "100".
        EXPECT_EQ(profilwert(kSetThumbHeight), k.stored) << k.typed;
    }

    port.boxes.clear();
    page().user_text(c("thumbverzeichnis"), "th/umbs");
    EXPECT_EQ(box_texts(), std::vector<std::string>{msg("ErrThumbDirInvalidCharacter")});
    // An invalid name is reported at once but stored as typed; only focus-out replaces it.
    EXPECT_EQ(profilwert(kSetThumbDirname), "th/umbs");
    page().user_focus_out(c("thumbverzeichnis"));
    EXPECT_EQ(box_texts().back(), msg("ErrThumbDirInvalidCharacter"));
    // On focus-out the slash is dropped, which leaves "thumbs".
    EXPECT_EQ(profilwert(kSetThumbDirname), "thumbs");
    for (const char* name : {"..", "."}) {
        port.boxes.clear();
        type_and_leave(page(), c("thumbverzeichnis"), name);
        EXPECT_EQ(box_texts().back(), msg("ErrThumbDirInvalidCharacter")) << name;
        EXPECT_EQ(profilwert(kSetThumbDirname), "thumbs") << name;
    }
    port.boxes.clear();
    // An empty name gives no message while typing and is stored as empty.
    page().user_text(c("thumbverzeichnis"), "");
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(profilwert(kSetThumbDirname), "");
    page().user_focus_out(c("thumbverzeichnis"));
    EXPECT_EQ(box_texts(), std::vector<std::string>{msg("ErrThumbDirMissingName")});
    // On focus-out an empty name is reported, and the box again shows "thumbs".
    EXPECT_EQ(c("thumbverzeichnis").state().text, "thumbs");
}

TEST_F(ThumbnailsPage, LoadingShowsNoMessageAndChangesNothing) {
    load({{kSetThumbDirname, "a/b"},
          {kSetThumbSelectedSide, "4"},
          {kSetThumbFramefill, "1"},
          {kSetThumbQuality, "95"}});
    EXPECT_TRUE(port.boxes.empty());
    // Loading shows the name with its slash as stored, without checking it.
    EXPECT_EQ(c("thumbverzeichnis").state().text, "a/b");
    EXPECT_EQ(profilwert(kSetThumbDirname), "a/b");
    // A quality the slider cannot show stands at its end, unwritten.
    EXPECT_EQ(c("Qualität").state().value, 90);
    EXPECT_EQ(profilwert(kSetThumbQuality), "95");
    EXPECT_FALSE(profil_geaendert);
}

TEST_F(ThumbnailsPage, QualitySliderAndFrameColour) {
    page().user_value(c("Qualität"), 90);
    EXPECT_EQ(profilwert(kSetThumbQuality), "90");
    EXPECT_EQ(c("Qualität_Prozent").state().caption, "90%");
    const double at_end = c("Qualität_Prozent").state().place.left;
    page().user_value(c("Qualität"), 20);
    EXPECT_EQ(c("Qualität_Prozent").state().caption, "20%");
    EXPECT_LT(c("Qualität_Prozent").state().place.left, at_end);

    // Box mode with the frame fill on, so the frame colour button is in use.
    page().user_click(c("Seitenwahl", 3));
    page().user_click(c("RahmenFüllen"));
    // The colour dialog answers in turn: a picked blue, a cancel (-1), then the same blue again.
    dialogs.colours = {0x0000FF, -1, 0x0000FF};
    page().user_click(c("RahmenFüllfarbeButton"));
    // The colour is stored as a decimal number, so 0x0000FF is written as "255".
    EXPECT_EQ(profilwert(kSetThumbFramefillcolor), "255");
    EXPECT_EQ(c("RahmenFüllfarbe").state().back_colour, 0x0000FFu);
    // The first dialog opened with 16777215, the colour held before the pick.
    EXPECT_EQ(dialogs.colour_initials.back(), 16777215);
    EXPECT_EQ(dialogs.colour_titles.back(), "Galvora - Thumbnails - Rahmenfarbe festlegen");
    // Cancel, and the colour already shown, write nothing.
    profil_geaendert = false;
    page().user_click(c("RahmenFüllfarbeButton"));
    page().user_click(c("RahmenFüllfarbeButton"));
    EXPECT_FALSE(profil_geaendert);
    EXPECT_EQ(dialogs.colour_initials.back(), 255);
}

}  // namespace
}  // namespace galvora::testing
