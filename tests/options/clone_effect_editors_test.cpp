// The four clone-effect editors: picture effect, frame, image stamp and text
// stamp, each bound to an effect object as the clone-effect list page binds
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "german_locale.h"
#include "foundation/string_helpers.h"
#include "image/picture_io.h"
#include "options/options_test_support.h"
#include "options/test_pictures.h"
#include "options/pages/clone_effect_editors.h"
#include "options/pages/effect_editor_support.h"
#include "profile/effect_picture.h"
#include "script/engine.h"

namespace galvora::testing {
namespace {

// Fixture with one page of each editor. Each test binds a page to an effect object with
// InitDialog, drives it through the page's user_* calls, and then reads back both the object and
// the states of the page's controls.
class EditorTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        // Each page loads its language texts, and every event it declares is wired to the shared
        // counter. The counter therefore adds up change events from all four pages, and tests
        // reset it to 0 before the step they measure.
        for (OptionPage* page : std::initializer_list<OptionPage*>{&effects, &frames, &images, &texts}) {
            page->InitLanguage();
            for (PageEvent event : page->declared_events()) page->connect(event, [this] { ++events; });
        }
    }

    CBildEffekte effects;
    CRahmen frames;
    CBildStempel images;
    CTextStempel texts;
    // Raised by any declared page event; tests compare it with the exact number of events a step
    // must cause.
    int events = 0;
};

// ---------------------------------------------------------------- number boxes of every editor

TEST_F(EditorTest, EveryNumberBoxKeepsItsRangeOnEnterAndOnLeaving) {
    // Kinds 12, 15, 16 and 24 each get their own object, so every case reads its slot from the
    // effect its box was bound to.
    CBildEffekt mosaic;
    mosaic.Bildeffektart(12);
    CBildEffekt shadow;
    shadow.Bildeffektart(15);
    CBildEffekt noise;
    noise.Bildeffektart(16);
    CBildEffekt halftone;
    halftone.Bildeffektart(24);
    CBorder border;
    CImageStamp stamp;
    CTextStamp text;
    // One row per number box: how to show its page, the box name, the accepted range, the message
    // key of its range error, and how to read the stored value back from the bound object.
    struct Case {
        std::function<OptionPage&()> bind;
        const char* box;
        int32_t minimum;
        int32_t maximum;
        const char* key;
        std::function<int32_t()> stored;
    };
    // Returns a binder instead of binding at once, so the page is bound only when the case runs
    // and each case sees the page showing its own effect kind.
    auto effect = [this](CBildEffekt& e) -> std::function<OptionPage&()> {
        return [this, &e]() -> OptionPage& {
            effects.InitDialog(e);
            return effects;
        };
    };
    auto frame = [this, &border]() -> OptionPage& {
        frames.InitDialog(border);
        return frames;
    };
    auto image = [this, &stamp]() -> OptionPage& {
        images.InitDialog(stamp);
        return images;
    };
    auto textstamp = [this, &text]() -> OptionPage& {
        texts.InitDialog(text);
        return texts;
    };
    const Case cases[] = {
        {effect(mosaic), "Mosaikbreite", 1, 99, "ErrImageeffectMosaicWidth", [&] { return mosaic.LongArray(1); }},
        {effect(mosaic), "Mosaikhöhe", 1, 99, "ErrImageeffectMosaicHeight", [&] { return mosaic.LongArray(2); }},
        {effect(shadow), "SchattenOffset", 0, 9999, "ErrImageeffectShadowOffset", [&] { return shadow.LongArray(1); }},
        {effect(noise), "Rauschwert", 1, 4000000, "ErrImageeffectNoiseValue", [&] { return noise.LongArray(1); }},
        {effect(halftone), "HalftonePixelbreite", 1, 99, "ErrImageeffectHalftoneWidth",
         [&] { return halftone.LongArray(1); }},
        {frame, "Breite", 1, 9999, "ErrBorderWidth", [&] { return border.Breite(); }},
        {frame, "AbstandLinks", 0, 9999, "ErrBorderOffset", [&] { return border.OffsetLinks(); }},
        {frame, "AbstandOben", 0, 9999, "ErrBorderOffset", [&] { return border.OffsetOben(); }},
        {frame, "AbstandRechts", 0, 9999, "ErrBorderOffset", [&] { return border.OffsetRechts(); }},
        {frame, "AbstandUnten", 0, 9999, "ErrBorderOffset", [&] { return border.OffsetUnten(); }},
        {image, "StempelBildOffsetX", -9999, 9999, "ErrStampOffset", [&] { return stamp.OffsetX(); }},
        {image, "StempelBildOffsetY", -9999, 9999, "ErrStampOffset", [&] { return stamp.OffsetY(); }},
        {textstamp, "StempelTextHöhe", 1, 999, "ErrStampHeight", [&] { return text.Height(); }},
        {textstamp, "StempelTextOffsetX", -9999, 9999, "ErrStampOffset", [&] { return text.OffsetX(); }},
        {textstamp, "StempelTextOffsetY", -9999, 9999, "ErrStampOffset", [&] { return text.OffsetY(); }},
        {textstamp, "StempelTextRahmenStärke", 1, 9999, "ErrStampBorderWidth", [&] { return text.BorderWidth(); }},
    };
    // Each case is bound once. Every typed text is then tried twice, first committed with Return
    // and then by focus leaving the box. The stored value carries over from one try to the next,
    // so before is read fresh each time.
    for (const Case& k : cases) {
        OptionPage& page = k.bind();
        PageControl& box = page.control(k.box);
        // The expected error text gets the limits as strings in the order minimum, maximum, e.g.
        // "1" and "99" for the mosaic width.
        const std::string range_message = msg(k.key, {std::to_string(k.minimum), std::to_string(k.maximum)});
        struct Typed {
            std::string text;
            bool accepted;
            int32_t value;
        };
        // Six inputs: both limits (accepted), one past each limit, empty and non-numeric (all
        // refused). The limits are widened to int64 before adding or subtracting 1, so a range at
        // the int32 limits still yields a number one past it.
        const Typed typed[] = {
            {std::to_string(k.minimum), true, k.minimum},
            {std::to_string(k.maximum), true, k.maximum},
            {std::to_string(static_cast<int64_t>(k.minimum) - 1), false, 0},
            {std::to_string(static_cast<int64_t>(k.maximum) + 1), false, 0},
            {"", false, 0},
            {"abc", false, 0},
        };
        for (bool enter : {true, false}) {
            for (const Typed& t : typed) {
                const int32_t before = k.stored();
                // The message-box record and the counter are emptied, so each try is judged only
                // by what its own commit produced.
                port.boxes.clear();
                events = 0;
                page.user_text(box, t.text);
                // Typing alone must leave the object unchanged; only the commit step below may
                // store.
                EXPECT_EQ(k.stored(), before) << k.box << " typing writes nothing";
                if (enter) {
                    // Return must be reported as handled, besides committing the text.
                    EXPECT_TRUE(page.user_key(box, ControlEvent::KeyDown, kKeyReturn, 0)) << k.box;
                } else {
                    page.user_focus_out(box);
                }
                // A refused text keeps the value from before the try. E.g. typing 100 in the
                // mosaic width (range 1 to 99) leaves the 99 stored by the previous try.
                const int32_t expected = t.accepted ? t.value : before;
                EXPECT_EQ(k.stored(), expected) << k.box << " '" << t.text << "'";
                // Whether accepted or refused, the box ends up showing the stored number, so a
                // refused "abc" is replaced by the old value.
                EXPECT_EQ(box.state().text, std::to_string(expected)) << k.box << " '" << t.text << "'";
                // Exactly one range message for a refused text, and none for an accepted one.
                EXPECT_EQ(box_texts(), t.accepted ? std::vector<std::string>{} : std::vector<std::string>{range_message})
                    << k.box << " '" << t.text << "'";
                // The change event comes also when nothing changed.
                EXPECT_EQ(events, 1) << k.box << " '" << t.text << "'";
            }
        }
    }
    // A number with decimals is rounded, halves to even, whatever the desktop's locale.
    images.InitDialog(stamp);
    // 12.5 goes down to the even 12, 13.5 up to the even 14, and -2.5 towards zero to the even -2.
    // The dot is used as the separator in every case.
    for (const auto& [typed, value] : std::vector<std::pair<const char*, int32_t>>{{"12.5", 12}, {"13.5", 14}, {"-2.5", -2}}) {
        images.user_text(images.control("StempelBildOffsetX"), typed);
        // Leaving the box commits, as in the loop above.
        images.user_focus_out(images.control("StempelBildOffsetX"));
        EXPECT_EQ(stamp.OffsetX(), value) << typed;
    }
}

// ---------------------------------------------------------------- picture effect

TEST_F(EditorTest, ChoosingAKindLoadsItsDefaultsAndCountsAsAnEdit) {
    // The shadow kind with non-default values in slots 1, 2 and 6, and the changed flag cleared so
    // that any later change by the page shows.
    CBildEffekt effect;
    effect.Bildeffektart(15);
    effect.LongArray(1, 40);
    effect.LongArray(2, 270);
    effect.LongArray(6, 55);
    effect.verändert(false);
    effects.InitDialog(effect);
    EXPECT_FALSE(effect.verändert()) << "showing changes nothing";
    EXPECT_EQ(effect.LongArray(1), 40);
    PageControl& chooser = effects.control("BildeffektartCombo");
    // The chooser's value is an index into kinds(), not a kind number, so the test checks which
    // index stands for kind 15 before choosing it.
    const int shadow = chooser.state().value;
    ASSERT_EQ(effects.kinds()[static_cast<size_t>(shadow)].kind, 15);
    // The kind already set: its defaults come back, and the effect is changed.
    events = 0;
    // Choosing the kind already set still reloads its defaults: slot 1 goes from 40 to 10, slot 2
    // from 270 to 135 and slot 6 from 55 to 10.
    effects.user_choose(chooser, shadow);
    EXPECT_EQ(effect.LongArray(1), 10);
    EXPECT_EQ(effect.LongArray(2), 135);
    EXPECT_EQ(effect.LongArray(6), 10);
    EXPECT_TRUE(effect.verändert());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(effects.control("SchattenOffset").state().text, "10");
    // The direction button keyed 135 is shown as chosen, following the new slot 2.
    EXPECT_EQ(effects.control("Schattenrichtung", 135).state().value, 1);
    // Shadow to flip: L1 becomes 1, the shadow's other slots stay.
    effect.LongArray(2, 90);
    // Slot 2 is set directly on the object to see whether the change of kind keeps it. Kind 14's
    // chooser index is then found by scanning kinds(), since the order of items is the page's.
    for (size_t i = 0; i < effects.kinds().size(); ++i)
        if (effects.kinds()[i].kind == 14) effects.user_choose(chooser, static_cast<int32_t>(i));
    EXPECT_EQ(effect.Bildeffektart(), 14);
    EXPECT_EQ(effect.LongArray(1), 1);
    EXPECT_EQ(effect.LongArray(2), 90);
    // Kind 14 writes its own slots 1 and 3, while slots 2 and 6 keep the 90 and 10 left by the
    // shadow.
    EXPECT_EQ(effect.LongArray(3), 0xFFFFFF);
    EXPECT_EQ(effect.LongArray(6), 10);
    // Only the parameter frame of the new kind is shown.
    EXPECT_TRUE(effects.control("FrameEffekt", 14).state().visible);
    EXPECT_FALSE(effects.control("FrameEffekt", 15).state().visible);
    EXPECT_EQ(effects.control("Flipart", 1).state().value, 1);
}

// Showing an effect deliberately leaves its stored value as it is (1.234 is
// not rounded to the slider's 1.23): only looking at a profile must neither
// change it nor mark it changed. The value labels show the user's decimal
// separator, a comma in German; the stored value is a number all the same.
TEST_F(EditorTest, SlidersWriteTheirSlotAndShowTheStoredValueInTheLocale) {
    // The German locale makes the value label use a comma, which the captions below check.
    ASSERT_TRUE(testing::set_german_locale());
    CBildEffekt gamma;
    gamma.Bildeffektart(1);
    gamma.DoubleArray(1, 1.234);
    gamma.verändert(false);
    events = 0;
    // Binding may raise events, but the checks below show it neither rounds the stored 1.234 nor
    // sets the changed flag.
    effects.InitDialog(gamma);
    EXPECT_GE(events, 1);
    // The slider position is the value times 100, so 1.234 sits at 123, and its label shows two
    // decimals.
    EXPECT_EQ(effects.control("GammawertSlider").state().value, 123);
    EXPECT_EQ(effects.control("Gammawert").state().caption, "1,23");
    EXPECT_DOUBLE_EQ(gamma.DoubleArray(1), 1.234);
    EXPECT_FALSE(gamma.verändert());
    // Moving away and back makes the slider write its own value, so 1.234 becomes 1.23 only once
    // the user touches the slider.
    effects.user_value(effects.control("GammawertSlider"), 124);
    effects.user_value(effects.control("GammawertSlider"), 123);
    EXPECT_DOUBLE_EQ(gamma.DoubleArray(1), 1.23);
    EXPECT_EQ(effects.control("Gammawert").state().caption, "1,23");
    // Back in the C locale, binding again shows a dot in the same label.
    testing::set_c_locale();
    effects.InitDialog(gamma);
    EXPECT_EQ(effects.control("Gammawert").state().caption, "1.23");

    // One row per slider: the effect kind, the slider and label names, a position to set, whether
    // the slot is a double or a long, which slot, the value that must be stored and the label's
    // caption.
    struct Case {
        int32_t kind;
        const char* slider;
        const char* label;
        int32_t position;
        bool is_double;
        int slot;
        double stored;
        const char* caption;
    };
    // Scales differ by slider. Helligkeit stores position / 100 (-35 gives -0.35) and Sättigung
    // stores position / 10 (25 gives 2.5, one decimal). The long sliders store the position
    // itself. All captions are checked in the C locale set above.
    const Case cases[] = {
        {0, "SchärfelevelSlider", "Schärfelevel", 77, false, 1, 77, "77"},
        {2, "HelligkeitSlider", "Helligkeit", -35, true, 1, -0.35, "-0.35"},
        {2, "KontrastSlider", "Kontrast", 100, true, 2, 1.0, "1.00"},
        {3, "VerwischenFiltergrößeSlider", "VerwischenFiltergrößeWert", 200, false, 1, 200, "200"},
        {3, "VerwischenFilterintensitätSlider", "VerwischenFilterintensitätWert", 0, true, 1, 0.0, "0.00"},
        {4, "SättigungSlider", "Sättigung", 25, true, 1, 2.5, "2.5"},
        {5, "UnschärfemaskeSchwellenwertSlider", "UnschärfemaskeSchwellenwertWert", 255, false, 1, 255, "255"},
        {5, "UnschärfemaskeMengeSlider", "UnschärfemaskeMengeWert", 5, true, 1, 0.05, "0.05"},
        {15, "SchattenDiffusionSlider", "SchattenDiffusionWert", 33, false, 6, 33, "33%"},
        {20, "ÖlbildPinselbreiteSlider", "ÖlbildPinselbreiteWert", 12, false, 1, 12, "12"},
        {21, "WasserfarbeBlurSlider", "WasserfarbeBlurWert", 1, true, 1, 0.01, "0.01"},
        {22, "KonturSigmaSlider", "KonturSigmaWert", 150, true, 1, 1.5, "1.50"},
        {22, "KonturUntenSlider", "KonturUntenWert", 20, true, 2, 0.2, "0.20"},
        {22, "KonturObenSlider", "KonturObenWert", 80, true, 3, 0.8, "0.80"},
        {25, "CrackleModeSlider", "CrackleModeWert", 4, false, 1, 4, "4"},
        {25, "CrackleDepthSlider", "CrackleDepthWert", 0, false, 2, 0, "0"},
    };
    // Each row gets a fresh effect of its kind, so a slot holds only what its slider writes.
    for (const Case& k : cases) {
        CBildEffekt effect;
        effect.Bildeffektart(k.kind);
        effects.InitDialog(effect);
        PageControl& slider = effects.control(k.slider);
        // The kind's parameter frame must be visible for its slider to be usable.
        EXPECT_TRUE(effects.control("FrameEffekt", k.kind).state().visible) << k.slider;
        events = 0;
        effects.user_value(slider, k.position);
        EXPECT_EQ(events, 1) << k.slider;
        // Long slots are widened to double, so one comparison fits both slot types.
        const double stored = k.is_double ? effect.DoubleArray(k.slot) : effect.LongArray(k.slot);
        EXPECT_DOUBLE_EQ(stored, k.stored) << k.slider;
        const PageControl& label = effects.control(k.label);
        EXPECT_EQ(label.state().caption, k.caption) << k.slider;
        // The shadow diffusion label is left out of the placement check.
        if (std::string_view(k.slider) != "SchattenDiffusionSlider") {
            // The value label stands over the thumb.
            const TwipRect s = slider.state().place;
            // The label is centred on the thumb. The track starts 140 twips in from the slider's
            // left and is 240 twips shorter than the slider, and the position is spread over it in
            // proportion. E.g. a slider 2640 wide with range 0 to 255 at position 255 puts the
            // centre at left + 140 + 2400, which is 100 short of its right edge.
            const double expected = s.left + 140 + (s.width - 240) / (slider.state().maximum - slider.state().minimum) *
                                                      (k.position - slider.state().minimum) -
                                    label.state().place.width / 2;
            EXPECT_DOUBLE_EQ(label.state().place.left, expected) << k.slider;
        }
    }
}

// Kinds 11, 17, 18 and 19 have chooser items but no parameter frame shown; kinds 6 to 10 have no
// chooser item either.
TEST_F(EditorTest, KindsWithoutParametersAndKindsWithoutAnItem) {
    for (int32_t kind : {11, 17, 18, 19}) {
        CBildEffekt effect;
        effect.Bildeffektart(kind);
        effects.InitDialog(effect);
        const PageControl& chooser = effects.control("BildeffektartCombo");
        EXPECT_EQ(effects.kinds()[static_cast<size_t>(chooser.state().value)].kind, kind);
        // Entries of kinds() whose frame is null are skipped; every frame that exists must be
        // hidden.
        for (const auto& k : effects.kinds())
            if (k.frame != nullptr) {
                EXPECT_FALSE(k.frame->state().visible) << kind;
            }
    }
    // A shadow is bound first, so the loop can show that the shadow frame is hidden once an
    // item-less kind is bound.
    CBildEffekt shadow;
    shadow.Bildeffektart(15);
    effects.InitDialog(shadow);
    // The five effects live until the test ends, because the page keeps editing the one bound last
    // after the loop.
    std::array<CBildEffekt, 5> nones;
    for (int32_t kind = 6; kind <= 10; ++kind) {
        CBildEffekt& none = nones[static_cast<size_t>(kind - 6)];
        none.Bildeffektart(kind);
        none.verändert(false);
        events = 0;
        effects.InitDialog(none);
        EXPECT_EQ(effects.effekt(), &none);
        // -1 means no chooser item is selected.
        EXPECT_EQ(effects.control("BildeffektartCombo").state().value, -1) << kind;
        EXPECT_FALSE(effects.control("FrameEffekt", 15).state().visible) << kind;
        // Binding raises exactly one event here and still leaves the changed flag clear.
        EXPECT_EQ(events, 1);
        EXPECT_FALSE(none.verändert());
    }
    // Choosing a kind now edits that effect, not the one shown before.
    effects.user_choose(effects.control("BildeffektartCombo"), 1);
    // Item 1 was chosen while kind 10 was bound, so the write lands in nones.back() and the
    // earlier shadow keeps 15.
    EXPECT_EQ(nones.back().Bildeffektart(), effects.kinds()[1].kind);
    EXPECT_EQ(shadow.Bildeffektart(), 15);
}

// Slot 5 holds the shadow colour 0x123456, and slot 4 is written by the box that takes the colour
// from the picture.
TEST_F(EditorTest, ShadowColourFromThePictureAndColourChoosers) {
    CBildEffekt shadow;
    shadow.Bildeffektart(15);
    shadow.LongArray(5, 0x123456);
    effects.InitDialog(shadow);
    EXPECT_TRUE(effects.control("Schattenfarbe").state().visible);
    // Ticking the box sets slot 4 to 1 and hides the colour field and its button, but slot 5 keeps
    // its colour.
    effects.user_click(effects.control("SchattenfarbePassend"));
    EXPECT_EQ(shadow.LongArray(4), 1);
    EXPECT_FALSE(effects.control("Schattenfarbe").state().visible);
    EXPECT_FALSE(effects.control("SchattenfarbeButton").state().visible);
    EXPECT_EQ(shadow.LongArray(5), 0x123456);
    // Rebinding with slot 4 at 1 starts with the colour field hidden, and unticking shows its
    // button again.
    effects.InitDialog(shadow);
    EXPECT_FALSE(effects.control("Schattenfarbe").state().visible);
    effects.user_click(effects.control("SchattenfarbePassend"));
    EXPECT_TRUE(effects.control("SchattenfarbeButton").state().visible);

    // Cancelled, or the colour shown: nothing written, no event.
    events = 0;
    // The colour dialog's answers in order: -1 for cancel, the colour already shown, and a new
    // green. Only the third must write and raise an event.
    dialogs.colours = {-1, 0x123456, 0x00FF00};
    effects.user_click(effects.control("SchattenfarbeButton"));
    effects.user_click(effects.control("SchattenfarbeButton"));
    EXPECT_EQ(events, 0);
    effects.user_click(effects.control("SchattenfarbeButton"));
    EXPECT_EQ(events, 1);
    // The new colour goes into slot 5 and also becomes the field's back colour.
    EXPECT_EQ(shadow.LongArray(5), 0x00FF00);
    EXPECT_EQ(effects.control("Schattenfarbe").state().back_colour, 0x00FF00u);
    EXPECT_EQ(dialogs.colour_titles.back(), "Galvora - Schattenfarbe festlegen");
    // The first dialog opened on the stored colour.
    EXPECT_EQ(dialogs.colour_initials.front(), 0x123456);
    // The shadow direction is the compass angle of the button.
    effects.user_click(effects.control("Schattenrichtung", 315));
    // Direction buttons are keyed by their compass angle in degrees, and a click writes that angle
    // into slot 2.
    EXPECT_EQ(shadow.LongArray(2), 315);
    const TwipRect north = effects.control("Schattenrichtung", 0).state().place;
    const TwipRect south = effects.control("Schattenrichtung", 180).state().place;
    const TwipRect east = effects.control("Schattenrichtung", 90).state().place;
    // North sits above south in the same column, and east sits right of north, so the buttons are
    // laid out like a compass.
    EXPECT_LT(north.top, south.top);
    EXPECT_EQ(north.left, south.left);
    EXPECT_GT(east.left, north.left);
    // A click on a turn's picture chooses its button.
    CBildEffekt rotate;
    // Kind 13 keeps its turn in slot 1; the picture keyed 2 selects the Drehwinkel button keyed 2.
    rotate.Bildeffektart(13);
    effects.InitDialog(rotate);
    effects.user_click(effects.control("DrehwinkelImage", 2));
    EXPECT_EQ(rotate.LongArray(1), 2);
    EXPECT_EQ(effects.control("Drehwinkel", 2).state().value, 1);
}

// ---------------------------------------------------------------- frame

TEST_F(EditorTest, SidesAndCornersFollowTheirClicks) {
    // Boxes: 0 top, 1 right, 2 bottom, 3 left, 4 top right, 5 bottom right,
    // 6 bottom left, 7 top left.
    struct Case {
        // Start value, boxes clicked in order, expected value, and the expected on/off state of
        // each box.
        int32_t position;
        std::vector<int> clicks;
        int32_t result;
        std::array<bool, 8> boxes;
    };
    // The rows show Position as side bits: top 1, right 2, bottom 4, left 8, so 15 is all four
    // sides. A corner is on when both its sides are. Clicking an on corner clears both sides (15
    // with the bottom-right click gives 9), and clicking an off corner sets both (0 with the
    // top-right click gives 3). 31 shows all eight boxes, but a click keeps only side bits, so
    // removing the bottom gives 11, not 27.
    const Case cases[] = {
        {0, {}, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0, {4}, 3, {1, 1, 0, 0, 1, 0, 0, 0}},
        {0, {4, 4}, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {3, {0}, 2, {0, 1, 0, 0, 0, 0, 0, 0}},
        {15, {5}, 9, {1, 0, 0, 1, 0, 0, 0, 1}},
        {31, {}, 31, {1, 1, 1, 1, 1, 1, 1, 1}},
        {31, {2}, 11, {1, 1, 0, 1, 1, 0, 0, 1}},
        {0, {0, 1, 2, 3}, 15, {1, 1, 1, 1, 1, 1, 1, 1}},
        {15, {7}, 6, {0, 1, 1, 0, 0, 1, 0, 0}},
        {15, {7, 6}, 14, {0, 1, 1, 1, 0, 1, 1, 0}},
    };
    for (const Case& k : cases) {
        // A fresh border per row, so each row starts from its own Position.
        CBorder border;
        border.Position(k.position);
        frames.InitDialog(border);
        events = 0;
        for (int box : k.clicks) frames.user_click(frames.control("Position", box));
        EXPECT_EQ(border.Position(), k.result) << k.position;
        // One event per click.
        EXPECT_EQ(events, static_cast<int>(k.clicks.size()));
        for (int i = 0; i < 8; ++i) {
            // seiten() holds the same eight on/off states the boxes show as colours.
            EXPECT_EQ(frames.seiten()[static_cast<size_t>(i)], k.boxes[static_cast<size_t>(i)])
                << k.position << " box " << i;
            EXPECT_EQ(frames.control("Position", i).state().back_colour, k.boxes[static_cast<size_t>(i)] ? kCellOn : kCellOff);
        }
    }
}

// Which frames the page shows, and where, depends on the frame kind, the inner shape and the
// colour-fit box.
TEST_F(EditorTest, FramePageShowsTheSettingsOfItsKindStacked) {
    struct Case {
        int32_t kind;
        int32_t shape;
        int32_t fit;
        std::vector<std::string> stacked;
        bool opacity;
        bool offsets;
        bool shape_frame;
    };
    // E.g. kind 0 with shape 1 shows only the colour and opacity frame and hides sides and
    // offsets. Kinds 1 and 2 never show the shape frame.
    const Case cases[] = {
        {0, 0, 0, {"FrameFarbeDeckkraft", "FramePositionAbstand"}, true, true, true},
        {0, 1, 0, {"FrameFarbeDeckkraft"}, true, false, true},
        {1, 0, 0, {"FrameFarbePassend", "FrameFarbeDeckkraft", "FramePositionAbstand"}, false, false, false},
        {1, 0, 1, {"FrameFarbePassend", "FramePositionAbstand"}, false, false, false},
        {2, 0, 0, {"FrameRahmenbild", "FramePositionAbstand"}, false, false, false},
    };
    const std::vector<std::string> all = {"FrameFarbePassend", "FrameFarbeDeckkraft", "FramePositionAbstand",
                                          "FrameRahmenbild"};
    for (const Case& k : cases) {
        CBorder border;
        border.RahmenArt(k.kind);
        border.InnenrahmenArt(k.shape);
        border.FarbePassend(k.fit);
        frames.InitDialog(border);
        // The stack starts right under FrameBreite. Each visible frame's top is the bottom of the
        // one before, and all share FrameBreite's left edge.
        const TwipRect width = frames.control("FrameBreite").state().place;
        double top = width.top + width.height;
        for (const std::string& name : k.stacked) {
            const PageControl& frame = frames.control(name);
            EXPECT_TRUE(frame.state().visible) << k.kind << " " << name;
            EXPECT_EQ(frame.state().place.top, top) << k.kind << " " << name;
            EXPECT_EQ(frame.state().place.left, width.left);
            top += frame.state().place.height;
        }
        // Every frame outside the row's stack must be hidden.
        for (const std::string& name : all) {
            if (std::find(k.stacked.begin(), k.stacked.end(), name) == k.stacked.end()) {
                EXPECT_FALSE(frames.control(name).state().visible) << k.kind << " " << name;
            }
        }
        // The inner controls are checked only while their frame shows.
        if (frames.control("FrameFarbeDeckkraft").state().visible) {
            EXPECT_EQ(frames.control("FrameDeckkraft").state().visible, k.opacity) << k.kind;
        }
        if (frames.control("FramePositionAbstand").state().visible) {
            EXPECT_TRUE(frames.control("FramePosition").state().visible);
            EXPECT_EQ(frames.control("FrameAbstand").state().visible, k.offsets) << k.kind;
        }
        EXPECT_EQ(frames.control("FrameInnenrahmentyp").state().visible, k.shape_frame) << k.kind;
        // The InnenAussen option of the row's kind is the selected one.
        EXPECT_EQ(frames.control("InnenAussen", k.kind).state().value, 1);
    }
    // Outer frame: the colour box switches colour and opacity.
    CBorder outer;
    // Kind 1, where the colour-fit box switches the colour and opacity frame off and on again.
    outer.RahmenArt(1);
    frames.InitDialog(outer);
    frames.user_click(frames.control("FarbePassend"));
    EXPECT_EQ(outer.FarbePassend(), 1);
    EXPECT_FALSE(frames.control("FrameFarbeDeckkraft").state().visible);
    frames.user_click(frames.control("FarbePassend"));
    EXPECT_TRUE(frames.control("FrameFarbeDeckkraft").state().visible);
    // With that frame back for kind 1, its opacity control stays hidden, matching the table's
    // opacity flag for kind 1.
    EXPECT_FALSE(frames.control("FrameDeckkraft").state().visible);
    // From an outer frame to an inner rectangle: sides and offsets appear.
    frames.user_click(frames.control("InnenAussen", 0));
    // Choosing option 0 writes kind 0 into the border and brings the offsets in.
    EXPECT_EQ(outer.RahmenArt(), 0);
    EXPECT_TRUE(frames.control("FrameAbstand").state().visible);
    // Shape 1 then hides the sides and offsets frame.
    frames.user_click(frames.control("RechteckigEllipse", 1));
    EXPECT_EQ(outer.InnenrahmenArt(), 1);
    EXPECT_FALSE(frames.control("FramePositionAbstand").state().visible);
    // The opacity slider with its percent label.
    frames.user_value(frames.control("Farbedeckkraft"), 80);
    EXPECT_EQ(outer.deckkraft(), 80);
    EXPECT_EQ(frames.control("Farbedeckkraftprozent").state().caption, "80%");
}

TEST_F(EditorTest, FramePictureChoiceAndPreview) {
    // One picture smaller than the preview and one wider, to see a picture shown at its own size
    // and one scaled down.
    const fs::path small = write_picture(pool() / "small.png", 30, 20);
    const fs::path large = write_picture(pool() / "large.png", 400, 100);
    CBorder border;
    border.RahmenArt(2);
    frames.InitDialog(border);
    EXPECT_TRUE(frames.vorschau().empty());
    // With no picture named: neutral field colour and an empty preview.
    EXPECT_EQ(frames.control("RahmenBildname").state().back_colour, kSysWindowBackground);
    // Cancelled: nothing changes, the page is drawn again.
    events = 0;
    // The name stays empty, yet one event is raised and exactly one file request is recorded.
    frames.user_click(frames.control("RahmenBildWahl"));
    EXPECT_EQ(border.Bildname(), "");
    EXPECT_EQ(events, 1);
    ASSERT_EQ(dialogs.file_asks.size(), 1u);
    const auto& ask = dialogs.file_asks[0];
    EXPECT_FALSE(ask.save);
    EXPECT_EQ(ask.title, "Galvora - Bild für Rahmen auswählen");
    // The filter as the page gives it, description and patterns each ended by NUL.
    std::string filter;
    // Rebuilds the single string a file-dialog filter takes, so order and separators can be
    // checked.
    for (const auto& [description, patterns] : ask.filters) filter += description + '\0' + patterns + '\0';
    EXPECT_EQ(filter.find("JP2"), std::string::npos) << "JPEG 2000 is not read";
    const std::string nul(1, '\0');
    // rfind at 0 checks that the filter begins with the supported-types entry and its pattern
    // list.
    EXPECT_EQ(filter.rfind("Unterstützte Bildtypen" + nul + "*.BMP;*.EMF;*.WMF;*.GIF;*.JPG;*.PCD;", 0), 0u);
    // EMF and WMF share one entry.
    EXPECT_NE(filter.find(nul + "EMF" + nul + "*.EMF;*.WMF" + nul), std::string::npos);
    EXPECT_NE(filter.find(nul + "TIF" + nul + "*.TIF" + nul), std::string::npos);

    // The next request is answered with the small picture's path.
    dialogs.files = {small.string()};
    frames.user_click(frames.control("RahmenBildWahl"));
    EXPECT_EQ(border.Bildname(), small.string());
    EXPECT_EQ(frames.control("RahmenBildname").state().text, small.string());
    // A readable picture turns the name field light green; the unreadable one below turns it light
    // red.
    EXPECT_EQ(frames.control("RahmenBildname").state().back_colour, kLightGreen);
    const int32_t w = frames.vorschau_breite();
    ASSERT_EQ(frames.vorschau().width(), w);
    // At its own size in the middle of the checkerboard: the top-left blue
    // pixel of the picture at its place, the board around it.
    const int32_t left = static_cast<int32_t>(std::nearbyint((w - 30) / 2.0));
    // The picture is centred, and std::nearbyint rounds halves to even in the default rounding
    // mode. E.g. a 121-wide preview puts the 30-wide picture at 45.5 → 46.
    const int32_t top = static_cast<int32_t>(std::nearbyint((frames.vorschau_hoehe() - 20) / 2.0));
    // Channel 2 at 255 and channel 0 at 0 tell the picture's blue apart from the board's colours.
    EXPECT_EQ(frames.vorschau().pixel(left, top)[2], 255);
    EXPECT_EQ(frames.vorschau().pixel(left, top)[0], 0);
    EXPECT_EQ(frames.vorschau().pixel(0, 0)[0], 187);  // light blue cell
    EXPECT_EQ(frames.vorschau().pixel(5, 0)[0], 255);  // white cell

    dialogs.files = {large.string()};
    frames.user_click(frames.control("RahmenBildWahl"));
    // 400 by 100 is wider than the preview, so it fits by width: full preview width, and a height
    // of 100 × w / 400, rounded.
    const Einpassung place = einpassen(w, frames.vorschau_hoehe(), 400, 100);
    EXPECT_EQ(place.width, w);
    EXPECT_EQ(place.height, static_cast<int32_t>(std::nearbyint(100.0 * w / 400)));

    // A path with no file sets an error number on the border, turns the field red and empties the
    // preview.
    dialogs.files = {(pool() / "missing.png").string()};
    frames.user_click(frames.control("RahmenBildWahl"));
    EXPECT_NE(border.ErrNumber(), 0);
    EXPECT_EQ(frames.control("RahmenBildname").state().back_colour, kLightRed);
    EXPECT_TRUE(frames.vorschau().empty());
}

// ---------------------------------------------------------------- image stamp

TEST_F(EditorTest, FittingAndTheEyedropperMapping) {
    // Each row fits a picture into a square of box pixels and gives the expected width, height,
    // left and top.
    struct Case {
        int32_t box;
        int32_t width;
        int32_t height;
        Einpassung place;
    };
    // Worked: 300×200 in 126 scales by 126/300 to 126×84, with a top of (126 − 84) / 2 = 21.
    // 5000×2 would be 0.05 high, so it keeps 1, and its top is (126 − 1) / 2 = 62.5 → 62, the even
    // neighbour.
    const Case cases[] = {
        {126, 61, 40, {61, 40, 32, 43}},     // 32.5 rounds to the even 32
        {126, 300, 200, {126, 84, 0, 21}},   // landscape: by its width
        {126, 200, 300, {84, 126, 21, 0}},   // portrait: by its height
        {126, 200, 200, {126, 126, 0, 0}},   // square: by its height
        {126, 126, 126, {126, 126, 0, 0}},   // fits: never enlarged
        {126, 5000, 2, {126, 1, 0, 62}},     // a hair keeps one pixel
    };
    for (const Case& k : cases) {
        const Einpassung p = einpassen(k.box, k.box, k.width, k.height);
        EXPECT_EQ(p.width, k.place.width) << k.width << "x" << k.height;
        EXPECT_EQ(p.height, k.place.height) << k.width << "x" << k.height;
        EXPECT_EQ(p.left, k.place.left) << k.width << "x" << k.height;
        EXPECT_EQ(p.top, k.place.top) << k.width << "x" << k.height;
    }
    // A box that is not square fits by the smaller ratio.
    const Einpassung wide = einpassen(200, 50, 90, 60);
    // 90 by 60 in 200 by 50: 50/60 is below 200/90, so the height fills 50 and the width is 90 ×
    // 50/60 = 75.
    EXPECT_EQ(wide.height, 50);
    EXPECT_EQ(wide.width, 75);

    struct Press {
        float x;
        float y;
        bool on_picture;
        int32_t px;
        int32_t py;
    };
    // The 300×200 picture drawn at 126×84 with left 0 and top 21, as in the table above.
    const Einpassung drawn = einpassen(126, 126, 300, 200);
    // Presses are in box coordinates, and the picture covers rows 21 to 105, so 20.4 lies above it
    // and 105.5 below it. The centre 63,63 maps to the picture's centre 150,100.
    const Press presses[] = {
        {125.4F, 21.6F, true, 298, 2},
        {0.0F, 21.0F, true, 0, 0},
        {63.0F, 63.0F, true, 150, 100},
        {10.0F, 20.4F, false, 0, 0},   // above the picture, on the board
        {10.0F, 105.5F, false, 0, 0},  // below it
    };
    for (const Press& p : presses) {
        // Both start at -1, so a press on the picture must write both.
        int32_t x = -1;
        int32_t y = -1;
        EXPECT_EQ(bildpunkt_unter_maus(drawn, 300, 200, p.x, p.y, x, y), p.on_picture) << p.x << "," << p.y;
        if (p.on_picture) {
            EXPECT_EQ(x, p.px) << p.x << "," << p.y;
            EXPECT_EQ(y, p.py) << p.x << "," << p.y;
        }
    }
}

TEST_F(EditorTest, EyedropperPicksTheStampsOwnColour) {
    CImageStamp stamp;
    // A 40×40 test picture whose top-left pixel is blue and whose centre is red, as the checks
    // below expect, with 50 % opacity and white as the transparent colour.
    stamp.Name(write_picture(pool() / "stamp.png", 40, 40).string());
    stamp.deckkraft(50);
    stamp.TransparenteFarbe(0xFFFFFF);
    images.InitDialog(stamp);
    // Where the page drew the picture in its preview, used to aim the presses; a width of 40 means
    // it is shown at its own size.
    const Einpassung drawn = images.gezeichnet();
    ASSERT_EQ(drawn.width, 40);
    const float cx = static_cast<float>(drawn.left + 20);
    const float cy = static_cast<float>(drawn.top + 20);
    // Unticked: the mouse picks nothing.
    images.user_mouse_down(cx, cy);
    // With the box unticked, a press and release change nothing.
    images.user_mouse_release();
    EXPECT_EQ(stamp.TransparenteFarbe(), 0xFFFFFF);
    images.user_click(images.control("StempelBildMitTransparentfarbe"));
    EXPECT_EQ(stamp.TransparenteFarbeNutzen(), 1);
    // On the board around the picture: nothing.
    images.user_mouse_down(1, 1);
    // A press outside the drawn picture picks nothing, and the button stays held for the moves
    // below.
    EXPECT_EQ(stamp.TransparenteFarbe(), 0xFFFFFF);
    // On the red square, shown blended at 50 %: pure red.
    events = 0;
    // A move with the button held picks from the picture itself, not from the blended preview. The
    // stored 0x0000FF is pure red, so red sits in the low byte.
    images.user_mouse_move(cx, cy);
    EXPECT_EQ(stamp.TransparenteFarbe(), 0x0000FF);
    EXPECT_EQ(images.control("StempelBildTransparentfarbe").state().back_colour, 0x0000FFu);
    EXPECT_EQ(events, 1);
    // Holding the button and moving picks on; the same colour again still draws.
    images.user_mouse_move(static_cast<float>(drawn.left), static_cast<float>(drawn.top));
    // The blue top-left pixel stores 0xFF0000.
    EXPECT_EQ(stamp.TransparenteFarbe(), 0xFF0000);
    images.user_mouse_move(static_cast<float>(drawn.left), static_cast<float>(drawn.top));
    // Three events: one per pick, including picking the same blue again.
    EXPECT_EQ(events, 3);
    images.user_mouse_release();
    // After release, moves no longer pick.
    images.user_mouse_move(cx, cy);
    EXPECT_EQ(stamp.TransparenteFarbe(), 0xFF0000);
    // The picked colour is left out of the preview: the blue corner shows the board.
    const PictureBuffer& preview = images.vorschau();
    // The picked blue is left out, so the corner shows the board's light blue cell with channel 0
    // at 187.
    EXPECT_EQ(preview.pixel(drawn.left, drawn.top)[0], 187);
}

// Showing a stamp deliberately keeps its stored tolerance (19508 stays, it is
// not written back as the 19507 of its rounded 10 %): only looking at a
// profile must neither change it nor mark it changed.
TEST_F(EditorTest, ToleranceIsStoredAsTheSumOfSquaresAndShowingKeepsIt) {
    CImageStamp stamp;
    // 100 % is 195075, three times 255 squared. 10 % is a tenth of that, 19507.5, and is stored as
    // 19507.
    stamp.Name(write_picture(pool() / "stamp.png", 20, 20).string());
    stamp.TransparenteFarbeNutzen(1);
    images.InitDialog(stamp);
    images.user_value(images.control("StempelBildFarbtoleranz"), 10);
    EXPECT_EQ(stamp.TransparenzFarbtoleranz(), 19507);
    EXPECT_EQ(images.control("StempelBildFarbtoleranzProzent").state().caption, "10%");
    images.user_value(images.control("StempelBildFarbtoleranz"), 100);
    EXPECT_EQ(stamp.TransparenzFarbtoleranz(), 195075);
    // prozent_aus_toleranz gives the nearest whole percent in these cases: 19507 is 9.9997 % and
    // still gives 10, and 19508 gives 10 as well.
    EXPECT_EQ(toleranz_aus_prozent(10), 19507);
    EXPECT_EQ(prozent_aus_toleranz(19507), 10);
    EXPECT_EQ(prozent_aus_toleranz(19508), 10);
    EXPECT_EQ(prozent_aus_toleranz(975), 0);   // 0.4998 %
    EXPECT_EQ(prozent_aus_toleranz(2926), 1);  // 1.49996 %
    CImageStamp other;
    other.Name(stamp.Name());
    other.TransparenteFarbeNutzen(1);
    other.TransparenzFarbtoleranz(19508);
    other.verändert(false);
    // Binding the other stamp shows 10 % but keeps 19508 and the cleared changed flag.
    images.InitDialog(other);
    EXPECT_EQ(images.control("StempelBildFarbtoleranz").state().value, 10);
    EXPECT_EQ(other.TransparenzFarbtoleranz(), 19508);
    EXPECT_FALSE(other.verändert());
    // Moving away and back stores the slider's 10 %, which is 19507.
    images.user_value(images.control("StempelBildFarbtoleranz"), 11);
    images.user_value(images.control("StempelBildFarbtoleranz"), 10);
    EXPECT_EQ(other.TransparenzFarbtoleranz(), 19507);
}

// The file dialog of a stamp or frame picture opens where the picture named
// now lies; without one there, in the user's pictures folder, else in the
// home folder; never in the program's current folder.
TEST_F(EditorTest, PictureDialogsOpenWhereThePictureLiesElseInThePicturesFolder) {
    // HOME and the pictures folder are redirected into the temporary tree, so the expected folders
    // are known paths.
    const fs::path home = tmp.path() / "home";
    const fs::path pictures = home / "Eigene Bilder";
    fs::create_directories(pictures);
    ScopedEnv env;
    env.set("HOME", home.string());
    const fs::path stamp_file = write_picture(pool() / "logo.png", 20, 20);
    struct Case {
        const char* name;
        std::string named;
        bool pictures_folder;
        std::string preset;
        std::string folder;
    };
    // With no name, the dialog starts in the pictures folder with no preset. A name whose file
    // exists becomes the preset, and the folder is left empty. A name whose folder is gone is
    // dropped in favour of the pictures folder. With XDG_PICTURES_DIR pointing at a folder that
    // does not exist, the home folder is used.
    const Case cases[] = {
        {"nothing named yet", "", true, "", pictures.string()},
        {"a picture named", stamp_file.string(), true, stamp_file.string(), ""},
        {"its folder gone", (tmp.path() / "gone" / "logo.png").string(), true, "", pictures.string()},
        {"no pictures folder", "", false, "", home.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // XDG_PICTURES_DIR is set in every row, so one row's value cannot carry into the next.
        if (c.pictures_folder) {
            env.set("XDG_PICTURES_DIR", pictures.string());
        } else {
            env.set("XDG_PICTURES_DIR", (home / "none").string());
        }
        CImageStamp stamp;
        stamp.Name(c.named);
        images.InitDialog(stamp);
        // Each row asks both pages, the image stamp first and then the frame, and the two newest
        // requests must agree.
        images.user_click(images.control("Bildwahl"));
        CBorder border;
        border.RahmenArt(2);
        border.Bildname(c.named);
        frames.InitDialog(border);
        frames.user_click(frames.control("RahmenBildWahl"));
        ASSERT_GE(dialogs.file_asks.size(), 2u);
        for (const FileDialogRequest& ask : {dialogs.file_asks[dialogs.file_asks.size() - 2], dialogs.file_asks.back()}) {
            EXPECT_EQ(ask.preset, c.preset) << ask.title;
            EXPECT_EQ(ask.folder, c.folder) << ask.title;
        }
    }
}

TEST_F(EditorTest, ImageStampPageFollowsItsPictureAndSwitches) {
    int reads = 0;
    // The hooked reader counts every picture read the page causes, including the failed one, so a
    // repeated choice shows whether the file is read again.
    set_effect_picture_reader([&reads](const std::string& file) {
        ++reads;
        PictureBuffer picture;
        int32_t w = 0;
        int32_t h = 0;
        ReadImage(file, 0, picture, w, h);
        return picture;
    });
    const fs::path file = write_picture(pool() / "stamp.png", 20, 20);
    CImageStamp stamp;
    images.InitDialog(stamp);
    EXPECT_FALSE(images.control("FrameOptionen").state().visible);
    EXPECT_EQ(images.control("StempelBild").state().back_colour, kSysWindowBackground);
    // Three queued answers: a file that does not exist, then the stamp picture twice.
    dialogs.files = {(pool() / "none.png").string(), file.string(), file.string()};
    images.user_click(images.control("Bildwahl"));
    // An unreadable picture leaves the options frame hidden and turns the name field red.
    EXPECT_FALSE(images.control("FrameOptionen").state().visible);
    EXPECT_EQ(images.control("StempelBild").state().back_colour, kLightRed);
    images.user_click(images.control("Bildwahl"));
    EXPECT_TRUE(images.control("FrameOptionen").state().visible);
    EXPECT_EQ(images.control("StempelBild").state().back_colour, kLightGreen);
    // Two reads so far: the missing file and the stamp picture.
    EXPECT_EQ(reads, 2);
    events = 0;
    images.user_click(images.control("Bildwahl"));
    EXPECT_EQ(reads, 2) << "the same file again is not read again";
    EXPECT_EQ(events, 1) << "but drawn again";
    EXPECT_EQ(dialogs.file_asks.back().title, "Galvora - Bildstempel - Datei auswählen");
    set_effect_picture_reader(nullptr);

    // Position cells: the chosen cell again clears the position.
    images.user_click(images.control("StempelBildPosition", 5));
    // Cell keys run from 1 to 9, and Position stores the key of the chosen cell.
    EXPECT_EQ(stamp.Position(), 5);
    images.user_click(images.control("StempelBildPosition", 5));
    EXPECT_EQ(stamp.Position(), 0);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(images.control("StempelBildPosition", i).state().back_colour, kCellOff);
    // Choosing a different cell replaces the old one, so only cell 3 shows as on.
    images.user_click(images.control("StempelBildPosition", 9));
    images.user_click(images.control("StempelBildPosition", 3));
    EXPECT_EQ(stamp.Position(), 3);
    EXPECT_EQ(images.control("StempelBildPosition", 3).state().back_colour, kCellOn);
    EXPECT_EQ(images.control("StempelBildPosition", 9).state().back_colour, kCellOff);
    // Stretching hides the cells and offsets, which keep their values.
    stamp.OffsetX(7);
    // OffsetX is set directly to check that stretching hides it but keeps it.
    images.user_click(images.control("StempelBildStrecken"));
    EXPECT_EQ(stamp.Strecken(), 1);
    EXPECT_FALSE(images.control("FramePosition").state().visible);
    images.user_click(images.control("StempelBildStrecken"));
    EXPECT_TRUE(images.control("FramePosition").state().visible);
    EXPECT_EQ(stamp.Position(), 3);
    EXPECT_EQ(stamp.OffsetX(), 7);
    // The transparent colour's controls follow their box.
    EXPECT_FALSE(images.control("FarbtoleranzFrame").state().visible);
    // The tolerance frame stays hidden while the transparent-colour box is unticked.
    images.user_click(images.control("StempelBildMitTransparentfarbe"));
    EXPECT_TRUE(images.control("FarbtoleranzFrame").state().visible);
    EXPECT_TRUE(images.control("StempelBildTransparentfarbeButton").state().visible);
    // The colour chooser: the colour shown writes nothing and draws nothing.
    events = 0;
    // The first answer, white, is expected to equal the colour already shown; only the green one
    // writes and raises an event.
    dialogs.colours = {0xFFFFFF, 0x00FF00};
    images.user_click(images.control("StempelBildTransparentfarbeButton"));
    EXPECT_EQ(events, 0);
    images.user_click(images.control("StempelBildTransparentfarbeButton"));
    EXPECT_EQ(stamp.TransparenteFarbe(), 0x00FF00);
    EXPECT_EQ(events, 1);
    // The opacity slider writes its percent directly, and its label adds the percent sign.
    images.user_value(images.control("StempelBildDeckkraft"), 70);
    EXPECT_EQ(stamp.deckkraft(), 70);
    EXPECT_EQ(images.control("StempelBildDeckkraftProzent").state().caption, "70%");
}

// ---------------------------------------------------------------- text stamp

TEST_F(EditorTest, TextStampSwitchesAndCells) {
    // A default text stamp.
    CTextStamp stamp;
    texts.InitDialog(stamp);
    PageControl& colour_button = texts.control("StempelTextFarbeButton");
    EXPECT_TRUE(colour_button.state().enabled);
    // The readable-colour box disables the colour chooser, and the border and background boxes
    // below leave that state alone.
    texts.user_click(texts.control("StempelTextFarbeLesbar"));
    EXPECT_EQ(stamp.ColorReadable(), 1);
    EXPECT_FALSE(colour_button.state().enabled);
    // Without border and background only their own boxes are usable in their frames.
    EXPECT_FALSE(texts.control("StempelTextRahmenStärke").state().enabled);
    EXPECT_TRUE(texts.control("StempelTextRahmenErzeugen").state().enabled);
    EXPECT_FALSE(texts.control("StempelTextHGDeckkraft").state().enabled);
    EXPECT_TRUE(texts.control("StempelTextHGFüllen").state().enabled);
    // Ticking border and background enables the strength and opacity controls inside their frames.
    texts.user_click(texts.control("StempelTextRahmenErzeugen"));
    texts.user_click(texts.control("StempelTextHGFüllen"));
    EXPECT_EQ(stamp.Border(), 1);
    EXPECT_EQ(stamp.Background(), 1);
    EXPECT_TRUE(texts.control("StempelTextRahmenStärke").state().enabled);
    EXPECT_TRUE(texts.control("StempelTextHGDeckkraft").state().enabled);
    EXPECT_FALSE(colour_button.state().enabled) << "stays off after the other boxes";
    // Option groups write their indices: weight 700, 400 or 300.
    texts.user_click(texts.control("StempelTextWeight", 700));
    // Weight buttons are keyed by the weight itself; direction and alignment buttons by the index
    // they write.
    texts.user_click(texts.control("StempelTextDirection", 3));
    texts.user_click(texts.control("StempelTextAlignment", 2));
    texts.user_click(texts.control("StempelTextItalic"));
    EXPECT_EQ(stamp.Weight(), 700);
    EXPECT_EQ(stamp.Direction(), 3);
    EXPECT_EQ(stamp.Alignment(), 2);
    EXPECT_EQ(stamp.Italic(), 1);
    texts.user_value(texts.control("StempelTextHGDeckkraft"), 30);
    EXPECT_EQ(stamp.BackgroundOpacity(), 30);
    // Cells.
    events = 0;
    // Clicking cell 1 leaves Position at 0 and cell 6 sets 6; both clicks raise an event.
    texts.user_click(texts.control("StempelTextPosition", 1));
    EXPECT_EQ(stamp.Position(), 0);
    texts.user_click(texts.control("StempelTextPosition", 6));
    EXPECT_EQ(stamp.Position(), 6);
    EXPECT_EQ(texts.control("StempelTextPosition", 6).state().back_colour, kCellOn);
    EXPECT_EQ(events, 2);
    // A weight no button stands for chooses none and is kept.
    CTextStamp odd;
    // 550 matches none of the three weight buttons.
    odd.Weight(550);
    odd.verändert(false);
    texts.InitDialog(odd);
    for (int w : {700, 400, 300}) EXPECT_EQ(texts.control("StempelTextWeight", w).state().value, 0);
    EXPECT_EQ(odd.Weight(), 550);
    EXPECT_FALSE(odd.verändert());
}

TEST_F(EditorTest, TextIsStoredWithCrLfAndTheCaretIsShown) {
    // Stored with CR LF but shown with LF only; text typed into the box is converted back to CR
    // LF.
    CTextStamp stamp;
    stamp.Text("eins\r\nzwei");
    stamp.verändert(false);
    texts.InitDialog(stamp);
    PageControl& box = texts.control("StempelText");
    EXPECT_EQ(box.state().text, "eins\nzwei");
    EXPECT_FALSE(stamp.verändert());
    texts.user_text(box, "eins\nzwei\ndrei");
    EXPECT_EQ(stamp.Text(), "eins\r\nzwei\r\ndrei");
    texts.user_caret(box, 7, 0);
    texts.user_click(box);
    EXPECT_EQ(texts.control("editpos").state().caption, "Zeile 2:3, Spalte 3:4");
    // Alt+Backspace undoes; with Ctrl as well it does not.
    texts.take_view_requests();
    // The first take drains requests left from earlier steps, so the next checks see only what
    // their own key caused; Alt with Ctrl on KeyUp must cause none.
    texts.user_key(box, ControlEvent::KeyUp, kKeyBack, kAltMask | kCtrlMask);
    EXPECT_TRUE(texts.take_view_requests().empty());
    texts.user_key(box, ControlEvent::KeyUp, kKeyBack, kAltMask);
    const auto requests = texts.take_view_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].second, ViewRequest::Undo);
}

TEST_F(EditorTest, SyntaxTestOfTheStampText) {
    CTextStamp stamp;
    stamp.Description("Mein Stempel");
    // An empty text needs no check; the message names the stamp by its description.
    stamp.Text("");
    texts.InitDialog(stamp);
    texts.user_click(texts.control("SyntaxTest"));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].title, "ZantoScript Compiler");
    // Style 64 for a check without error, 48 for the failed one below.
    EXPECT_EQ(port.boxes[0].style, 64);
    EXPECT_EQ(port.boxes[0].text, msg("ErrStampLastErr", {"Mein Stempel", inq("Msg", "MsgSyntaxcheckNotNecessary")}));

    port.boxes.clear();
    texts.user_text(texts.control("StempelText"), "Bild\nzwei\n{x = }");
    texts.user_click(texts.control("SyntaxTest"));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].style, 48);
    EXPECT_EQ(texts.control("StempelText").state().selection_start, 10) << "the start of line 3";
    // Whether the check fails or passes, no function named _stamptext is left registered in the
    // script engine.
    EXPECT_EQ(zns()->fkt_oba.funktion_per_bezeichner("_stamptext"), nullptr);

    port.boxes.clear();
    // A valid brace expression passes with the OK message.
    texts.user_text(texts.control("StempelText"), "Bild {1 + 1}");
    texts.user_click(texts.control("SyntaxTest"));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].style, 64);
    EXPECT_EQ(port.boxes[0].text, msg("ErrStampLastErr", {"Mein Stempel", inq("Msg", "ErrZNSOk")}));
    EXPECT_EQ(zns()->fkt_oba.funktion_per_bezeichner("_stamptext"), nullptr);
}

TEST_F(EditorTest, FontsComeFromFontconfigOnceEachAndSorted) {
    // DejaVu Sans must be in the installed font list for the selection checks below.
    CTextStamp stamp;
    stamp.Font("DejaVu Sans");
    texts.InitDialog(stamp);
    // A reference to the control's state, so it reflects the state after each later InitDialog
    // too.
    const ControlState& fonts = texts.control("StempelTextSchrift").state();
    ASSERT_FALSE(fonts.items.empty());
    std::set<std::string> seen;
    // Keys are unique, each item's text equals its key, and neighbours are ordered by a
    // case-insensitive UTF-8 compare.
    for (size_t i = 0; i < fonts.items.size(); ++i) {
        EXPECT_TRUE(seen.insert(fonts.items[i].key).second) << fonts.items[i].key;
        EXPECT_EQ(fonts.items[i].text, fonts.items[i].key);
        if (i > 0) {
            EXPECT_LE(utf8_compare_nocase(fonts.items[i - 1].text, fonts.items[i].text), 0);
        }
    }
    ASSERT_GE(fonts.value, 0);
    EXPECT_EQ(fonts.items[static_cast<size_t>(fonts.value)].text, "DejaVu Sans");
    // The selected font's image key.
    EXPECT_EQ(fonts.items[static_cast<size_t>(fonts.value)].image_key, "TrueType1");
    // A font that is not installed keeps the list's choice and the stamp's font.
    CTextStamp other;
    // An unknown font neither moves the list's selection nor rewrites or marks the stamp.
    other.Font("Gibt es nicht");
    other.verändert(false);
    texts.InitDialog(other);
    EXPECT_EQ(fonts.items[static_cast<size_t>(fonts.value)].text, "DejaVu Sans");
    EXPECT_EQ(other.Font(), "Gibt es nicht");
    EXPECT_FALSE(other.verändert());
    // Choosing one writes its name.
    texts.user_choose(texts.control("StempelTextSchrift"), 0);
    // Choosing index 0 writes that item's text as the stamp's font.
    EXPECT_EQ(other.Font(), fonts.items[0].text);
}

}  // namespace
}  // namespace galvora::testing
