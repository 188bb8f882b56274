/*
 * Builds and drives the picture-effect editor page. The constructor adds the kind chooser and,
 * through add_kind, one hidden frame per kind with parameters, all on one spot, then fills each
 * frame with the row helpers; sliders write LongArray or DoubleArray slots of the bound effect
 * through sliders_, the other parameter controls write LongArray slots through long_slot.
 * InitDialog binds an effect and selects its kind with initialising_ set, so kind_chosen only
 * redraws, while a later chooser click resets the effect to that kind's defaults. ResetDialog
 * loads the stored values into the frame of the effect's kind and shows only that frame.
 */
#include "options/pages/picture_effect_page.h"

#include <array>
#include <cmath>
#include <numbers>

#include "foundation/dialog_helpers.h"
#include "foundation/log.h"
#include "options/pages/effect_editor_support.h"
#include "picture/scale_factor.h"

namespace galvora {

namespace {

using K = PageControlKind;

// The chooser strip sits on top and the parameter frames, all of one size, below it, so the page
// is kChooserHeight + kFrameHeight tall.
constexpr double kWidth = 6480;
constexpr double kChooserHeight = 720;
constexpr double kFrameHeight = 4800;
// Vertical step between slider rows: a row's slider spans top + 240 to top + 660, so the next
// row's value label starts 120 below it.
constexpr double kRow = 780;

// The value label over a slider follows its thumb.
void wertlabel_positionieren(const PageControl& slider, PageControl& label) {
    // Maps the slider value linearly onto the track from left + 140 to left + width - 100 and
    // centres the label there. Example: slider at 1800, width 4200, range 1 to 100, value 50 gives
    // along = 3960 / 99 * 49 = 1960, so a 690-wide label gets left 1800 + 140 + 1960 - 345 = 3555.
    const ControlState& s = slider.state();
    const double range = static_cast<double>(s.maximum) - s.minimum;
    // A range of zero would divide by zero, so the label then stays at the track's start.
    const double along = range > 0 ? (s.place.width - 240.0) / range * (s.value - s.minimum) : 0.0;
    label.state().place.left = s.place.left + 140.0 + along - label.state().place.width / 2.0;
}

}  // namespace

CBildEffekte::CBildEffekte() : OptionPage("CBildEffekte", kWidth, kChooserHeight + kFrameHeight) {
    PageControl& chooser_frame = add(K::Frame, "FrameEffektart", "", "", {0, 0, kWidth, kChooserHeight - 60});
    PageControl& chooser = add(K::ComboBox, "BildeffektartCombo", "", "", {180, 270, 3600, 315}, &chooser_frame);

    // Chooser positions follow this call order, not the kind numbers: position 6 is kind 11, and
    // kinds 6 to 10 get no item.
    add_kind(0, "EffectSharpen", "Schärfen");
    add_kind(1, "EffectGamma", "Gammakorrektur");
    add_kind(2, "EffectBrightnessContrast", "Helligkeit / Kontrast");
    add_kind(3, "EffectBlur", "Verwischen");
    add_kind(4, "EffectSaturation", "Farbsättigung");
    add_kind(5, "EffectUnsharpMask", "Unscharf maskieren");
    add_kind(11, "EffectGrayscale", "Graustufen");
    add_kind(12, "EffectMosaic", "Mosaik");
    add_kind(13, "EffectRotate", "Drehen");
    add_kind(14, "EffectFlip", "Spiegeln");
    add_kind(15, "EffectShadow", "Schatten");
    add_kind(16, "EffectNoise", "Rauschen");
    add_kind(17, "EffectInvert", "Negativ");
    add_kind(18, "EffectSolarize", "Solarisieren");
    add_kind(19, "EffectPosterize", "Poster");
    add_kind(20, "EffectOilpainting", "Ölfarbe");
    add_kind(21, "EffectWatercolor", "Wasserfarbe");
    add_kind(22, "EffectEdgeDetect", "Kontur");
    add_kind(23, "EffectDuotone", "Zweiton");
    add_kind(24, "EffectHalftone", "Schwarz-Weiß");
    add_kind(25, "EffectCrackle", "Zerspringen");

    // Kind 0, 1 and 4: one slider each, without captions.
    slider_row(0, 120, nullptr, nullptr, "SchärfelevelSlider", "Schärfelevel", 1, 100, 1, false, 1, 0);
    // Stored as a double: D(1) = position / 100, so position 100 means 1.00, shown with two
    // decimals.
    slider_row(1, 120, nullptr, nullptr, "GammawertSlider", "Gammawert", 1, 200, 1, true, 100, 2);
    slider_row(2, 120, "Brightness", "Helligkeit", "HelligkeitSlider", "Helligkeit", -100, 100, 1, true, 100, 2);
    slider_row(2, 120 + kRow, "Contrast", "Kontrast", "KontrastSlider", "Kontrast", -100, 100, 2, true, 100, 2);
    slider_row(3, 120, "BlurSize", "Filtergröße", "VerwischenFiltergrößeSlider", "VerwischenFiltergrößeWert", 1, 200,
               1, false, 1, 0);
    slider_row(3, 120 + kRow, "BlurIntensity", "Filterintensität", "VerwischenFilterintensitätSlider",
               "VerwischenFilterintensitätWert", 0, 100, 1, true, 100, 2);
    slider_row(4, 120, nullptr, nullptr, "SättigungSlider", "Sättigung", 1, 100, 1, true, 10, 1);
    slider_row(5, 120, "UnsharpMaskAmount", "Stärke", "UnschärfemaskeMengeSlider", "UnschärfemaskeMengeWert", 0, 100,
               1, true, 100, 2);
    slider_row(5, 120 + kRow, "UnsharpMaskThreshold", "Schwellenwert", "UnschärfemaskeSchwellenwertSlider",
               "UnschärfemaskeSchwellenwertWert", 0, 255, 1, false, 1, 0);

    // Kind 12: the cell size of the mosaic.
    range_row(12, 240, "Width", "Breite", "Mosaikbreite", 1, 1, 99, "ErrImageeffectMosaicWidth");
    range_row(12, 660, "Height", "Höhe", "Mosaikhöhe", 2, 1, 99, "ErrImageeffectMosaicHeight");

    // Kind 13: a quarter turn either way or a half turn, each with its picture.
    {
        PageControl& frame = frame_of(13);
        for (int i = 0; i < 3; ++i) {
            // Three buttons 1500 apart, each with its picture 300 to its right; the button's index
            // 0, 1 or 2 is the value kept in L(1).
            const double left = 180 + i * 1500;
            add(K::OptionButton, "Drehwinkel", "", "", {left, 510, 255, 255}, &frame, i);
            PageControl& image = add(K::PictureBox, "DrehwinkelImage", "", "", {left + 300, 180, 900, 900}, &frame, i);
            image.state().picture = "glyph:rotate" + std::to_string(i);
            // Clicking the picture selects the option button with the same index, so the picture
            // acts as part of that button.
            on(image, ControlEvent::Click, [this, i](ControlEventArgs&) { set_value(control("Drehwinkel", i), 1); });
        }
        bind_option_group("Drehwinkel", long_slot(1), [this] { raise(PageEvent::BildEffekteChanged); });
    }

    // Kind 14: horizontally or vertically.
    {
        PageControl& frame = frame_of(14);
        // ResetDialog ticks the button whose index equals L(1), so here L(1) holds 1 or 2, never
        // 0.
        add(K::OptionButton, "Flipart", "horizontally", "horizontal", {180, 240, 3000, 300}, &frame, 1);
        add(K::OptionButton, "Flipart", "vertically", "vertikal", {180, 600, 3000, 300}, &frame, 2);
        bind_option_group("Flipart", long_slot(1), [this] { raise(PageEvent::BildEffekteChanged); });
    }

    // Kind 15: the drop shadow.
    {
        PageControl& frame = frame_of(15);
        range_row(15, 120, "Offset", "Offset", "SchattenOffset", 1, 0, 9999, "ErrImageeffectShadowOffset");
        // Kept so language_texts can put this caption in front of each direction button's
        // accessible name; labels_ gives every caption label its own index.
        shadow_direction_label_ =
            &add(K::Label, "Label", "Angle", "Schattenrichtung", {4020, 120, 2340, 255}, &frame, labels_++);
        // Eight buttons on a circle, the index being the compass angle.
        const double cx = 4920;
        const double cy = 1140;
        const double r = 600;
        for (int angle = 0; angle < 360; angle += 45) {
            // Angle 0 is straight up and angles grow clockwise; subtracting 120 roughly centres
            // the 255-wide button. Example: 90 gives left round(4920 + 600 - 120) = 5400 and top
            // 1140 - 120 = 1020. The index is the angle, stored in L(2).
            const double a = angle * std::numbers::pi / 180.0;
            add(K::OptionButton, "Schattenrichtung", "", "",
                {std::round(cx + r * std::sin(a) - 120), std::round(cy - r * std::cos(a) - 120), 255, 255}, &frame,
                angle);
        }
        bind_option_group("Schattenrichtung", long_slot(2), [this] { raise(PageEvent::BildEffekteChanged); });
        // Background colour in L(3), shadow colour in L(5); L(4) holds the fit flag between them.
        colour_row(15, 600, "BackgroundColor", "Hintergrundfarbe", "Hintergrundfarbe", "HintergrundfarbeButton", 3,
                   "EffectBackgroundColor");
        colour_row(15, 1020, "ShadowColor", "Schattenfarbe", "Schattenfarbe", "SchattenfarbeButton", 5,
                   "EffectShadowColor");
        PageControl& fit = add(K::CheckBox, "SchattenfarbePassend", "ShadowcolorFit", "zum Bild passend",
                               {1620, 1380, 2300, 300}, &frame);
        // Handled by hand instead of through bind_check_box, since ticking must also hide the
        // shadow colour field and its button; ResetDialog applies the same rule when an effect is
        // shown.
        on(fit, ControlEvent::Click, [this](ControlEventArgs& args) {
            const bool on = args.control.state().value == 1;
            control("Schattenfarbe").state().visible = !on;
            control("SchattenfarbeButton").state().visible = !on;
            long_slot(4).write(checkbox_text(args.control.state().value));
            raise(PageEvent::BildEffekteChanged);
        });
        // Slot 6; slider_row stores this slider without a value label, and its caption comes from
        // prozentlabel_setzen.
        slider_row(15, 1860, "Diffusion", "Diffusion", "SchattenDiffusionSlider", "SchattenDiffusionWert", 1, 100, 6,
                   false, 1, 0);
    }

    // Kind 16: noise.
    {
        PageControl& frame = frame_of(16);
        // Noise value in L(1) from 1 to 4000000; the box is widened from 720 to 1200 for the
        // longer numbers, and range_row adds no Pixel label for it.
        range_row(16, 240, "Value", "Wert", "Rauschwert", 1, 1, 4000000, "ErrImageeffectNoiseValue");
        control("Rauschwert").state().place.width = 1200;
        PageControl& mono =
            add(K::CheckBox, "RauschMonochromatisch", "Monochromatic", "Monochromatisch", {180, 720, 3000, 300}, &frame);
        bind_check_box(mono, long_slot(2), [this] { raise(PageEvent::BildEffekteChanged); });
    }

    slider_row(20, 120, "BrushSize", "Pinselbreite", "ÖlbildPinselbreiteSlider", "ÖlbildPinselbreiteWert", 1, 12, 1,
               false, 1, 0);

    // Kind 21: watercolour.
    {
        PageControl& frame = frame_of(21);
        slider_row(21, 120, "blur", "Verwischen", "WasserfarbeBlurSlider", "WasserfarbeBlurWert", 1, 100, 1, true, 100,
                   2);
        PageControl& contrast = add(K::CheckBox, "WasserfarbeKontrast", "IncreaseContrast", "Kontrast verstärken",
                                    {180, 1020, 4000, 300}, &frame);
        PageControl& lighten =
            add(K::CheckBox, "WasserfarbeAufhellen", "lighten", "Aufhellen", {180, 1380, 4000, 300}, &frame);
        bind_check_box(contrast, long_slot(1), [this] { raise(PageEvent::BildEffekteChanged); });
        bind_check_box(lighten, long_slot(2), [this] { raise(PageEvent::BildEffekteChanged); });
    }

    // Edge detection: sigma, low and high in D(1), D(2) and D(3), each position / 100.
    slider_row(22, 120, "Sigma", "Sigma", "KonturSigmaSlider", "KonturSigmaWert", 0, 200, 1, true, 100, 2);
    slider_row(22, 120 + kRow, "LowValue", "unten", "KonturUntenSlider", "KonturUntenWert", 0, 100, 2, true, 100, 2);
    slider_row(22, 120 + 2 * kRow, "HighValue", "oben", "KonturObenSlider", "KonturObenWert", 0, 100, 3, true, 100, 2);

    colour_row(23, 240, "DuotoneColor", "Farbe", "DuotoneFarbe", "DuotoneFarbeButton", 1, "EffectDuotoneColor");

    range_row(24, 240, "Width", "Breite", "HalftonePixelbreite", 1, 1, 99, "ErrImageeffectHalftoneWidth");

    // Crackle mode 0 to 4 in L(1) and edge sharpness 0 to 100 in L(2), both whole numbers.
    slider_row(25, 120, "Mode", "Modus", "CrackleModeSlider", "CrackleModeWert", 0, 4, 1, false, 1, 0);
    slider_row(25, 120 + kRow, "Depth", "Kantenschärfe", "CrackleDepthSlider", "CrackleDepthWert", 0, 100, 2, false, 1,
               0);

    declare_events({PageEvent::BildEffekteChanged});

    on(chooser, ControlEvent::Click, [this](ControlEventArgs&) { kind_chosen(); });
    on(chooser, ControlEvent::GotFocus, [this](ControlEventArgs& args) { request(args.control, ViewRequest::DropDown); });
    for (const SliderSlot& slot : sliders_) {
        // Each handler holds its own copy of the slot rather than a reference into sliders_.
        const SliderSlot copy = slot;
        on(*slot.slider, ControlEvent::Change, [this, copy](ControlEventArgs&) { slider_moved(copy); });
    }
    // Every parameter frame lies on the same spot below the chooser, hidden
    // until its kind is shown.
    for (const Kind& kind : kinds_)
        if (kind.frame != nullptr) kind.frame->state().visible = false;
}

void CBildEffekte::add_kind(int32_t kind, const char* key, const char* german) {
    PageControl* frame = nullptr;
    // Kind 11 and kinds 17 to 19 have no parameters and get no frame; every other frame is a
    // FrameEffekt indexed by its kind, all on the same rectangle.
    if (kind != 11 && (kind < 17 || kind > 19)) {
        frame = &add(K::PictureBox, "FrameEffekt", "", "", {0, kChooserHeight, kWidth, kFrameHeight}, nullptr, kind);
    }
    kinds_.push_back({kind, key, german, frame});
    // The item gets only its key here; language_texts fills its text by position, so kinds_ and
    // the item list must stay in step.
    control("BildeffektartCombo").state().items.push_back({"", key, ""});
}

PageControl& CBildEffekte::frame_of(int32_t kind) { return control("FrameEffekt", kind); }

ValueTarget CBildEffekte::long_slot(int slot) {
    // Reads and writes the slot of whichever effect is bound at that moment, as whole-number text;
    // with no effect the text is empty and writes are dropped.
    return ValueTarget::property(
        [this, slot] { return effect_ != nullptr ? ganzzahl_text(effect_->LongArray(slot)) : std::string(); },
        [this, slot](const std::string& value) {
            if (effect_ != nullptr) effect_->LongArray(slot, ganzzahl_aus_text(value));
        });
}

PageControl& CBildEffekte::slider_row(int32_t kind, double top, const char* caption_tag, const char* caption,
                                      const char* slider, const char* label, int32_t minimum, int32_t maximum, int slot,
                                      bool is_double, double divisor, int decimals) {
    PageControl& frame = frame_of(kind);
    // Without a caption tag the row has no caption label and counts as uncaptioned, which makes
    // language_texts name the slider after its kind.
    if (caption_tag != nullptr)
        add(K::Label, "Label", caption_tag, caption, {180, top + 330, 1560, 255}, &frame, labels_++);
    PageControl& s = add(K::Slider, slider, "", "", {1800, top + 240, 4200, 420}, &frame);
    s.state().minimum = minimum;
    s.state().maximum = maximum;
    PageControl& l = add(K::Label, label, "", "", {1800, top, 690, 240}, &frame);
    l.state().alignment = 2;
    // The diffusion is shown as a percentage (prozentlabel_setzen), the others
    // by the value label rule.
    const bool percent = std::string_view(slider) == "SchattenDiffusionSlider";
    sliders_.push_back({&s, percent ? nullptr : &l, kind, slot, is_double, divisor, decimals, caption_tag != nullptr});
    return s;
}

PageControl& CBildEffekte::range_row(int32_t kind, double top, const char* caption_tag, const char* caption,
                                     const char* box, int slot, int32_t minimum, int32_t maximum, const char* key) {
    PageControl& frame = frame_of(kind);
    add(K::Label, "Label", caption_tag, caption, {180, top + 30, 1560, 255}, &frame, labels_++);
    PageControl& b = add(K::TextBox, box, "", "", {1800, top, 720, 285}, &frame);
    // The noise value is a count, every other box a size in pixels.
    if (kind != 16) add(K::Label, "Label", "Pixel", "Pixel", {2580, top + 30, 900, 255}, &frame, labels_++);
    bind_range_box(b, long_slot(slot), {minimum, maximum, key}, [this] { raise(PageEvent::BildEffekteChanged); });
    return b;
}

void CBildEffekte::colour_row(int32_t kind, double top, const char* caption_tag, const char* caption,
                              const char* field, const char* button, int slot, const char* title_key) {
    PageControl& frame = frame_of(kind);
    add(K::Label, "Label", caption_tag, caption, {180, top + 30, 1560, 255}, &frame, labels_++);
    PageControl& f = add(K::PictureBox, field, "", "", {1800, top, 690, 285}, &frame);
    PageControl& b = add(K::Button, button, "", "...", {2565, top, 375, 285}, &frame);
    // The field shows the colour from L(slot), and the ... button lets it be chosen under the
    // title_key title.
    bind_colour_button(b, f, long_slot(slot), title_key, [this] { raise(PageEvent::BildEffekteChanged); });
}

void CBildEffekte::language_texts() {
    auto& items = control("BildeffektartCombo").state().items;
    for (size_t i = 0; i < kinds_.size(); ++i) items[i].text = text_of(kinds_[i].key);
    // Named for a screen reader: the chooser of the kind, the only slider of
    // an effect (without a caption) as its effect, each turn by its angle,
    // and each shadow direction by the caption over them and its place on
    // the circle.
    control("BildeffektartCombo").state().accessible_name = text_of("EffectKind");
    for (const SliderSlot& slot : sliders_) {
        if (slot.captioned) continue;
        for (const Kind& kind : kinds_)
            if (kind.kind == slot.kind) slot.slider->state().accessible_name = text_of(kind.key);
    }
    const char* turns[] = {"RotateClockwise", "RotateHalf", "RotateAnticlockwise"};
    for (int i = 0; i < 3; ++i) control("Drehwinkel", i).state().accessible_name = text_of(turns[i]);
    constexpr std::pair<int, const char*> kCompass[] = {{0, "MO"},   {45, "RO"},  {90, "RM"},  {135, "RU"},
                                                        {180, "MU"}, {225, "LU"}, {270, "LM"}, {315, "LO"}};
    for (const auto& [angle, place] : kCompass)
        control("Schattenrichtung", angle).state().accessible_name =
            shadow_direction_label_->state().caption + " " + platzname(place);
}

void CBildEffekte::InitDialog(CBildEffekt& effect) {
    log_line(Name() + " InitDialog START");
    effect_ = &effect;
    // While set, kind_chosen only shows the effect and leaves its parameters alone, so binding
    // never resets them to defaults.
    initialising_ = true;
    PageControl& chooser = control("BildeffektartCombo");
    bool found = false;
    for (size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i].kind != effect.Bildeffektart()) continue;
        // Selecting the position and calling kind_chosen directly, which shows the frame and
        // raises BildEffekteChanged.
        chooser.state().value = static_cast<int32_t>(i);
        kind_chosen();
        found = true;
        break;
    }
    if (!found) {
        // A kind the chooser does not offer: no kind chosen and no
        // parameters, but bound to this effect, not showing the last one.
        chooser.state().value = -1;
        ResetDialog();
        raise(PageEvent::BildEffekteChanged);
    }
    initialising_ = false;
    log_line(Name() + " InitDialog END");
    changed();
}

void CBildEffekte::InitDialog() {
    if (effect_ != nullptr) InitDialog(*effect_);
}

void CBildEffekte::kind_chosen() {
    const int32_t position = control("BildeffektartCombo").state().value;
    // Skipped while initialising, without an effect or at position -1; the controls are still
    // reloaded and the event raised below.
    if (!initialising_ && effect_ != nullptr && position >= 0 && position < static_cast<int32_t>(kinds_.size())) {
        const int32_t kind = kinds_[static_cast<size_t>(position)].kind;
        // Snapshot of all eleven long and double slots, to tell whether loading the defaults
        // changed anything.
        std::array<int32_t, 11> longs{};
        std::array<double, 11> doubles{};
        for (int i = 0; i <= 10; ++i) {
            longs[static_cast<size_t>(i)] = effect_->LongArray(i);
            doubles[static_cast<size_t>(i)] = effect_->DoubleArray(i);
        }
        effect_->Bildeffektart(kind);
        effect_->ResetToBildeffekt(effect_->Bildeffektart());
        // Restoring the defaults of the kind already set is an edit as well.
        for (int i = 0; i <= 10; ++i)
            if (longs[static_cast<size_t>(i)] != effect_->LongArray(i) ||
                doubles[static_cast<size_t>(i)] != effect_->DoubleArray(i))
                effect_->verändert(true);
    }
    // Runs in every case, also during InitDialog, so the controls follow the effect afterwards.
    ResetDialog();
    raise(PageEvent::BildEffekteChanged);
}

void CBildEffekte::ResetDialog() {
    // Every control is enabled and every frame hidden first; without an effect the page stays that
    // way.
    steuerelemente_aktivieren(*this, root(), true);
    for (const Kind& kind : kinds_)
        if (kind.frame != nullptr) kind.frame->state().visible = false;
    if (effect_ == nullptr) return;
    const int32_t kind = effect_->Bildeffektart();
    const CBildEffekt& e = *effect_;
    for (const SliderSlot& slot : sliders_) {
        if (slot.kind != kind) continue;
        ControlState& s = slot.slider->state();
        // Doubles are scaled back by the divisor and rounded half to even: a saturation D(1) of
        // 2.25 times 10 is 22.5, giving position 22.
        const int32_t position = slot.is_double ? round_half_even(e.DoubleArray(slot.slot) * slot.divisor)
                                                : e.LongArray(slot.slot);
        // The clamp moves only the thumb: a stored L(1) of 300 on a 1 to 100 slider puts it at
        // 100, while the value label still shows 300 and nothing is written back.
        s.value = std::clamp(position, s.minimum, s.maximum);
        show_value_label(slot);
    }
    auto text = [&](const char* box, int slot) { control(box).state().text = ganzzahl_text(e.LongArray(slot)); };
    auto colour = [&](const char* field, int slot) {
        control(field).state().back_colour = static_cast<uint32_t>(e.LongArray(slot));
    };
    // Only a stored 1 ticks a box; any other number leaves it clear.
    auto check = [&](const char* box, int slot) { control(box).state().value = e.LongArray(slot) == 1 ? 1 : 0; };
    // Ticks each button of that name whose index equals the stored value and clears the rest; a
    // value matching no index leaves all of them clear.
    auto option = [&](const char* name, int slot) {
        for (const auto& c : all_controls())
            if (c->name() == name) c->state().value = c->index() == e.LongArray(slot) ? 1 : 0;
    };
    switch (kind) {
        case 12:
            text("Mosaikbreite", 1);
            text("Mosaikhöhe", 2);
            break;
        case 13:
            option("Drehwinkel", 1);
            break;
        case 14:
            option("Flipart", 1);
            break;
        case 15: {
            text("SchattenOffset", 1);
            option("Schattenrichtung", 2);
            colour("Hintergrundfarbe", 3);
            check("SchattenfarbePassend", 4);
            colour("Schattenfarbe", 5);
            const bool fitted = e.LongArray(4) == 1;
            control("Schattenfarbe").state().visible = !fitted;
            control("SchattenfarbeButton").state().visible = !fitted;
            break;
        }
        case 16:
            text("Rauschwert", 1);
            check("RauschMonochromatisch", 2);
            break;
        case 21:
            check("WasserfarbeKontrast", 1);
            check("WasserfarbeAufhellen", 2);
            break;
        case 23:
            colour("DuotoneFarbe", 1);
            break;
        case 24:
            text("HalftonePixelbreite", 1);
            break;
        default:
            break;
    }
    // find yields nothing for kinds without a frame, so those show no frame at all.
    if (kind >= 0 && kind <= 25) {
        if (PageControl* frame = find("FrameEffekt", kind)) frame->state().visible = true;
    }
}

void CBildEffekte::slider_moved(const SliderSlot& slot) {
    if (effect_ == nullptr) return;
    const int32_t position = slot.slider->state().value;
    if (slot.is_double) {
        // Example: gamma position 150 stores D(1) = 1.5.
        effect_->DoubleArray(slot.slot, position / slot.divisor);
    } else {
        effect_->LongArray(slot.slot, position);
    }
    show_value_label(slot);
    raise(PageEvent::BildEffekteChanged);
}

void CBildEffekte::show_value_label(const SliderSlot& slot) {
    // A missing value label marks the diffusion slider, whose percent label is looked up by name.
    if (slot.label == nullptr) {
        prozentlabel_setzen(*slot.slider, control("SchattenDiffusionWert"));
        return;
    }
    // Shows the effect's stored value, not the slider position, so it stays exact after a clamp in
    // ResetDialog; callers reach this only with an effect bound.
    const double stored =
        slot.is_double ? effect_->DoubleArray(slot.slot) : static_cast<double>(effect_->LongArray(slot.slot));
    slot.label->state().caption = zahl_text(stored, slot.decimals);
    wertlabel_positionieren(*slot.slider, *slot.label);
}

}  // namespace galvora
