// The common rules of option pages, on a page made for the test: each kind
// of binding, the master switch, events, filling without messages and
// without marking the profile changed.
#include <gtest/gtest.h>

#include "options/option_page.h"
#include "options/options_test_support.h"

namespace galvora::testing {
namespace {

// A page with one control of every binding kind, bound to settings of the
// settings table.
class TestPage : public OptionPage {
public:
    // The first argument is the section under which the page's texts are looked up: the caption
    // test and the colour dialog's title both read their texts from "CTestSeite".
    TestPage() : OptionPage("CTestSeite", 6000, 4000) {
        using K = PageControlKind;
        // The arguments read as kind, id, tag and German caption. The tag is the key InitLanguage
        // looks the caption up by, so "Create" must come back as "Erzeugen" and "Check" as
        // "Prüfen".
        auto& master = add(K::CheckBox, "Master", "Create", "Erzeugen", {});
        auto& frame = add(K::Frame, "Rahmen", "Frame", "Rahmen", {});
        // Name and Check are children of the frame. The master-switch test expects both to be
        // enabled exactly when the master value reads as on.
        auto& name = add(K::TextBox, "Name", "", "", {}, &frame);
        auto& check = add(K::CheckBox, "Check", "Check", "Prüfen", {}, &frame);
        auto& number = add(K::TextBox, "Zahl", "", "", {});
        // The four option buttons share the id "Seite" and are told apart by the index 0 to 3,
        // which is how c("Seite", i) reaches them.
        for (int i = 0; i < 4; ++i) add(K::OptionButton, "Seite", "", "", {}, nullptr, i);
        auto& field = add(K::PictureBox, "Farbe", "", "", {});
        auto& colour = add(K::Button, "FarbeButton", "", "...", {});
        auto& slider = add(K::Slider, "Regler", "", "", {});
        // The slider's range is 20 to 90. A stored 120 is expected to show as 90 without being
        // written back, and a user value of 90 is written as "90".
        slider.state().minimum = 20;
        slider.state().maximum = 90;
        // The three boxes share the id "Bit", and each index equals the bit the box stands for, so
        // c("Bit", 16) is the box for 16.
        auto& b4 = add(K::CheckBox, "Bit", "", "", {}, nullptr, 4);
        auto& b16 = add(K::CheckBox, "Bit", "", "", {}, nullptr, 16);
        auto& b32 = add(K::CheckBox, "Bit", "", "", {}, nullptr, 32);
        auto& path = add(K::TextBox, "Pfad", "", "", {});
        auto& browse = add(K::Button, "PfadButton", "", "...", {});
        auto& later = add(K::TextBox, "Spaeter", "", "", {});
        // The declared events are numbered in this order from 1: BaumAnpassen is 1 and
        // ClonenVerändert is 2. An event that is not declared, such as VerteilungVerändert, is
        // expected to number 0.
        declare_events({PageEvent::BaumAnpassen, PageEvent::ClonenVerändert});

        // Clicking the master raises both events in the order listed and runs narrower_rules once
        // more. While it reads as off, the controls in the frame are disabled.
        bind_master_switch(master, ValueTarget::entry(kSetThumbnails),
                           {PageEvent::BaumAnpassen, PageEvent::ClonenVerändert});
        // While typing, an invalid character gives the invalid_key message and the text is still
        // written. On leaving, an invalid or empty name is replaced by "thumbs". The missing_key
        // message is used only when the box is empty.
        bind_name_box(name, ValueTarget::entry(kSetThumbDirname),
                      {.default_name = "thumbs",
                       .invalid_key = "ErrThumbDirInvalidCharacter",
                       .missing_key = "ErrThumbDirMissingName",
                       .missing_key_only_when_empty = true,
                       .message_first = true});
        // The callback runs after each write of the check box, so two clicks leave check_writes at
        // 2.
        bind_check_box(check, ValueTarget::entry(kSetThumbdirClean), [this] { ++check_writes; });
        // On leaving, a text below 20, a non-numeric text, an empty text or a negative one is
        // replaced by the fallback "100" and gives one ErrThumbDimension message. "20" and "25.5"
        // are kept as typed.
        bind_number_box(number, ValueTarget::entry(kSetThumbSize),
                        {.minimum = 20, .fallback = 100, .key = "ErrThumbDimension"});
        // Each pair maps a button index to its stored value. Clicking button 2 stores "3", a
        // stored "4" ticks button 3, and a stored "9" matches no button, so none is ticked.
        bind_option_group("Seite", ValueTarget::entry(kSetThumbSelectedSide), {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
        // Cancelling the dialog, or answering with the colour already shown, writes nothing. The
        // dialog's title is "Galvora - " followed by this key's text in the page's section.
        bind_colour_button(colour, field, ValueTarget::entry(kSetThumbFramefillcolor), "ThumbFrameFillColor");
        bind_slider(slider, ValueTarget::entry(kSetThumbQuality));
        // The stored value is the sum of the ticked boxes' bits. For example, 48 = 16 + 32 ticks
        // the 16 and 32 boxes and leaves the 4 box clear.
        bind_bit_set({{&b4, 4}, {&b16, 16}, {&b32, 32}}, ValueTarget::entry(kSetRefPos));
        bind_text(path, ValueTarget::entry(kSetClonePath));
        // The folder dialog starts at the path box's current text. A non-empty answer is put into
        // the box, and the box's own binding writes it; an empty answer changes nothing.
        bind_folder_button(browse, path, {.root = 17, .prompt_key = "Prompt", .caption_key = "Caption"});
        // WriteOn::LostFocus holds the text back until the box is left, while the other text
        // bindings write on every change.
        bind_text(later, ValueTarget::entry(kSetHtmlDoctype), WriteOn::LostFocus);
    }
    // Zahl is enabled only while Check reads 1. The counter lets a test see how often these rules
    // ran.
    void narrower_rules() override {
        ++narrower_runs;
        control("Zahl").set_enabled(control("Check").state().value == 1);
    }
    int narrower_runs = 0;
    int check_writes = 0;
};

class PageContract : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        // The handlers are connected before InitDialog so they are in place for any event. Events
        // raised while filling are then cleared below, so each test sees only its own.
        page.connect(PageEvent::BaumAnpassen, [this] { events.push_back("BaumAnpassen"); });
        page.connect(PageEvent::ClonenVerändert, [this] { events.push_back("ClonenVerändert"); });
        page.InitDialog();
        // This is reset after filling, so a test that expects the profile unchanged sees only what
        // the test itself did.
        profil_geaendert = false;
        events.clear();
        port.boxes.clear();
    }
    PageControl& c(const std::string& name, int index = -1) { return page.control(name, index); }
    TestPage page;
    std::vector<std::string> events;
};

// Pages are filled whenever a profile is applied, a batch start included, where
// any message ends the batch run: a stored value the user never touched is
// shown without a message (the run start checks the names it uses). A bit set
// is filled in one step, so no half-built value is ever stored in between.
TEST_F(PageContract, FillingShowsTheSettingsWithoutMarkingOrMessages) {
    // The entries are chosen to be awkward to show: "a:b" is an invalid name, "7" is below the
    // number box's minimum, and 48 is a bit sum.
    load({{kSetThumbnails, "1"},
          {kSetThumbDirname, "a:b"},
          {kSetThumbdirClean, "1"},
          {kSetThumbSize, "7"},
          {kSetThumbSelectedSide, "4"},
          {kSetThumbFramefillcolor, "255"},
          {kSetThumbQuality, "75"},
          {kSetRefPos, "48"},
          {kSetClonePath, "/srv"}});
    page.InitDialog();
    EXPECT_FALSE(profil_geaendert);
    // An invalid name in a profile is shown as it is, without a message.
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(c("Name").state().text, "a:b");
    EXPECT_EQ(c("Check").state().value, 1);
    EXPECT_EQ(c("Zahl").state().text, "7");
    EXPECT_EQ(c("Seite", 3).state().value, 1);
    EXPECT_EQ(c("Seite", 0).state().value, 0);
    EXPECT_EQ(c("Farbe").state().back_colour, 255u);
    EXPECT_EQ(c("Regler").state().value, 75);
    EXPECT_EQ(c("Bit", 4).state().value, 0);
    EXPECT_EQ(c("Bit", 16).state().value, 1);
    EXPECT_EQ(c("Bit", 32).state().value, 1);
    EXPECT_EQ(c("Pfad").state().text, "/srv");
    // Filling the bit set from 48 must not write an intermediate sum, so the stored value stays
    // "48".
    EXPECT_EQ(profilwert(kSetRefPos), "48");
}

TEST_F(PageContract, EncodingsOfWhatTheUserDoes) {
    load({{kSetThumbnails, "1"}});
    page.InitDialog();
    page.user_click(c("Check"));
    EXPECT_EQ(profilwert(kSetThumbdirClean), "1");
    page.user_click(c("Check"));
    EXPECT_EQ(profilwert(kSetThumbdirClean), "0");
    EXPECT_EQ(page.check_writes, 2);
    // Clicking button 2 stores its mapped value 3, and the other buttons of the group are expected
    // unticked.
    page.user_click(c("Seite", 2));
    EXPECT_EQ(profilwert(kSetThumbSelectedSide), "3");
    EXPECT_EQ(c("Seite", 3).state().value, 0);
    page.user_value(c("Regler"), 90);
    EXPECT_EQ(profilwert(kSetThumbQuality), "90");
    // Bit set: the sum of the ticked boxes, rebuilt on every click.
    load({{kSetThumbnails, "1"}, {kSetRefPos, "0"}});
    page.InitDialog();
    page.user_click(c("Bit", 16));
    EXPECT_EQ(profilwert(kSetRefPos), "16");
    page.user_click(c("Bit", 4));
    page.user_click(c("Bit", 32));
    EXPECT_EQ(profilwert(kSetRefPos), "52");
    // Clicking each ticked box again clears it, so the sum falls back to 0.
    for (int bit : {4, 16, 32}) page.user_click(c("Bit", bit));
    EXPECT_EQ(profilwert(kSetRefPos), "0");
    // A free text written on leaving only.
    page.user_text(c("Spaeter"), "<!DOCTYPE html>");
    EXPECT_EQ(profilwert(kSetHtmlDoctype), "");
    page.user_focus_out(c("Spaeter"));
    EXPECT_EQ(profilwert(kSetHtmlDoctype), "<!DOCTYPE html>");
}

TEST_F(PageContract, NameBoxWarnsWhileTypingAndPutsTheDefaultBackOnLeaving) {
    load({{kSetThumbnails, "1"}});
    page.InitDialog();
    // Typing "a" gives no message. Only "a/" brings the invalid-character message, yet the invalid
    // text is still written.
    page.user_text(c("Name"), "a");
    page.user_text(c("Name"), "a/");
    EXPECT_EQ(box_texts(), std::vector<std::string>{msg("ErrThumbDirInvalidCharacter")});
    EXPECT_EQ(profilwert(kSetThumbDirname), "a/");
    port.boxes.clear();
    // On leaving, the same message shows again and the default name "thumbs" replaces both the box
    // text and the setting.
    page.user_focus_out(c("Name"));
    EXPECT_EQ(box_texts(), std::vector<std::string>{msg("ErrThumbDirInvalidCharacter")});
    EXPECT_EQ(c("Name").state().text, "thumbs");
    EXPECT_EQ(profilwert(kSetThumbDirname), "thumbs");
    // Clearing is silent while typing; leaving the empty box names what is missing.
    port.boxes.clear();
    page.user_text(c("Name"), "");
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(profilwert(kSetThumbDirname), "");
    page.user_focus_out(c("Name"));
    EXPECT_EQ(box_texts(), std::vector<std::string>{msg("ErrThumbDirMissingName")});
    EXPECT_EQ(profilwert(kSetThumbDirname), "thumbs");
    // A valid name is left alone.
    port.boxes.clear();
    page.user_text(c("Name"), "kleine");
    page.user_focus_out(c("Name"));
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(profilwert(kSetThumbDirname), "kleine");
}

TEST_F(PageContract, NumberBoxMinimumRule) {
    load({{kSetThumbnails, "1"}});
    page.InitDialog();
    struct Case {
        const char* typed;
        const char* kept;
        bool message;
    };
    for (const Case& k : {Case{"19", "100", true}, Case{"20", "20", false}, Case{"abc", "100", true},
                          Case{"", "100", true}, Case{"25.5", "25.5", false}, Case{"-3", "100", true}}) {
        port.boxes.clear();
        page.user_text(c("Zahl"), k.typed);
        // While typing, the raw text is written even when it is invalid. The minimum check happens
        // only on leaving.
        EXPECT_EQ(profilwert(kSetThumbSize), k.typed);
        page.user_focus_out(c("Zahl"));
        EXPECT_EQ(c("Zahl").state().text, k.kept) << k.typed;
        EXPECT_EQ(profilwert(kSetThumbSize), k.kept) << k.typed;
        EXPECT_EQ(port.boxes.size(), k.message ? 1u : 0u) << k.typed;
    }
}

TEST_F(PageContract, ValuesAControlCannotShowAreNeitherShownNorWritten) {
    // None of these values can be shown: 9 matches no button, 120 lies above the slider's maximum,
    // and "ja" is not a check value.
    load({{kSetThumbnails, "1"}, {kSetThumbSelectedSide, "9"}, {kSetThumbQuality, "120"}, {kSetThumbdirClean, "ja"}});
    page.InitDialog();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c("Seite", i).state().value, 0);
    EXPECT_EQ(c("Regler").state().value, 90);
    EXPECT_EQ(c("Check").state().value, 0);
    EXPECT_EQ(profilwert(kSetThumbSelectedSide), "9");
    EXPECT_EQ(profilwert(kSetThumbQuality), "120");
    EXPECT_EQ(profilwert(kSetThumbdirClean), "ja");
    EXPECT_FALSE(profil_geaendert);
}

TEST_F(PageContract, ColourButtonWritesOnlyANewColour) {
    load({{kSetThumbnails, "1"}, {kSetThumbFramefillcolor, "16777215"}});
    page.InitDialog();
    // The queue answers, in order: a cancel (-1), the colour already stored, and a new colour.
    dialogs.colours = {-1, 16777215, 0x00FF80};
    page.user_click(c("FarbeButton"));  // cancelled
    page.user_click(c("FarbeButton"));  // the colour shown already
    EXPECT_FALSE(profil_geaendert);
    page.user_click(c("FarbeButton"));
    EXPECT_EQ(profilwert(kSetThumbFramefillcolor), std::to_string(0x00FF80));
    EXPECT_EQ(c("Farbe").state().back_colour, 0x00FF80u);
    ASSERT_EQ(dialogs.colour_initials.size(), 3u);
    // The colour dialog opens at the colour stored in the profile.
    EXPECT_EQ(dialogs.colour_initials[0], 16777215);
    EXPECT_EQ(dialogs.colour_titles[0], "Galvora - " + inq("CTestSeite", "ThumbFrameFillColor"));
}

TEST_F(PageContract, FolderButtonStartsAtTheBoxAndLetsTheBoxWrite) {
    load({{kSetThumbnails, "1"}, {kSetClonePath, "/start"}});
    page.InitDialog();
    // The first answer, an empty text, stands for a cancelled folder dialog. That is why the
    // second ask still starts at "/start".
    dialogs.folders = {"", "/gewählt"};
    page.user_click(c("PfadButton"));
    EXPECT_EQ(profilwert(kSetClonePath), "/start");
    page.user_click(c("PfadButton"));
    EXPECT_EQ(profilwert(kSetClonePath), "/gewählt");
    EXPECT_EQ(dialogs.folder_starts, (std::vector<std::string>{"/start", "/start"}));
}

TEST_F(PageContract, MasterSwitchEnablesRaisesAndRefills) {
    struct Case {
        const char* value;
        bool on;
    };
    // Only "1" and "1.0" count as on. "2", "-1" and "x" all count as off.
    for (const Case& k : {Case{"1", true}, Case{"1.0", true}, Case{"0", false}, Case{"2", false}, Case{"-1", false},
                          Case{"x", false}}) {
        load({{kSetThumbnails, k.value}, {kSetThumbdirClean, "0"}});
        page.InitDialog();
        EXPECT_TRUE(c("Master").state().enabled) << k.value;
        EXPECT_EQ(c("Check").state().enabled, k.on) << k.value;
        EXPECT_EQ(c("Name").state().enabled, k.on) << k.value;
        // Narrower rules only while the master is on.
        EXPECT_FALSE(c("Zahl").state().enabled) << k.value;
    }
    load({{kSetThumbnails, "0"}});
    page.InitDialog();
    // The count is taken after InitDialog, which may itself run the rules, so only the click's own
    // run is measured.
    const int runs = page.narrower_runs;
    events.clear();
    page.user_click(c("Master"));
    EXPECT_EQ(profilwert(kSetThumbnails), "1");
    EXPECT_EQ(events, (std::vector<std::string>{"BaumAnpassen", "ClonenVerändert"}));
    EXPECT_EQ(page.narrower_runs, runs + 1);
    EXPECT_TRUE(c("Check").state().enabled);
    EXPECT_EQ(page.event_number(PageEvent::BaumAnpassen), 1);
    EXPECT_EQ(page.event_number(PageEvent::ClonenVerändert), 2);
    EXPECT_EQ(page.event_number(PageEvent::VerteilungVerändert), 0);
}

TEST_F(PageContract, CaptionsComeFromTheLanguageByTag) {
    page.InitLanguage();
    EXPECT_EQ(inq("CTestSeite", "Create"), "Erzeugen");
    EXPECT_EQ(inq("CTestSeite", "Frame"), "Rahmen");
    EXPECT_EQ(c("Check").state().caption, "Prüfen");
}

// An effect editor's number box: checked against both ends on Enter and on leaving.
class RangePage : public OptionPage {
public:
    RangePage() : OptionPage("CRangeTest", 1000, 1000) {
        auto& box = add(PageControlKind::TextBox, "Breite", "", "", {});
        declare_events({PageEvent::BildEffekteChanged});
        // The property target reads and writes slot through the two lambdas. Values outside 1 to
        // 99 are refused with a message that takes both ends as arguments. The change callback
        // runs on Enter and on leaving, even when the old value is put back.
        bind_range_box(
            box,
            ValueTarget::property([this] { return std::to_string(slot); },
                                  [this](const std::string& v) { slot = std::stoi(v); }),
            {.minimum = 1, .maximum = 99, .key = "ErrImageeffectMosaicWidth"}, [this] { ++changes; });
    }
    int slot = 10;
    int changes = 0;
};

TEST_F(OptionsTest, RangeBoxPutsTheOldValueBackAndAlwaysReportsAChange) {
    RangePage page;
    page.InitDialog();
    PageControl& box = page.control("Breite");
    // Typing alone does not write, so slot stays 10 until Enter or leaving.
    page.user_text(box, "150");
    EXPECT_EQ(page.slot, 10);
    // Return is reported as handled. Because 150 exceeds 99, the box shows "10" again.
    EXPECT_TRUE(page.user_key(box, ControlEvent::KeyDown, kKeyReturn, 0));
    EXPECT_EQ(box.state().text, "10");
    EXPECT_EQ(page.slot, 10);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, msg("ErrImageeffectMosaicWidth", {"1", "99"}));
    page.user_text(box, "42");
    page.user_focus_out(box);
    EXPECT_EQ(page.slot, 42);
    EXPECT_EQ(page.changes, 2);
    // A key other than Return is not handled by the range box.
    EXPECT_FALSE(page.user_key(box, ControlEvent::KeyDown, 'A', 0));
}

}  // namespace
}  // namespace galvora::testing
