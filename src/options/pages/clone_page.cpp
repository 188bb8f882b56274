/*
 * Builds the clone-settings page and keeps its controls in line with the profile entries. The
 * constructor places every control in twips and binds most of them to an entry. The file date,
 * quality slider, resampling filter and format list get their own handlers instead. fill() loads
 * the values and then hides every size box, its labels and the max-size byte box. narrower_rules()
 * then shows only what the ticked side option, the stored max-size switch and the chosen format
 * call for. One slider serves two entries, quality and minimum quality, and the CloneMaxSize box
 * decides which one it reads and writes.
 */
#include "options/pages/clone_page.h"

#include <algorithm>

#include "app/main_window.h"
#include "app/run_start.h"
#include "foundation/dialog_helpers.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

using K = PageControlKind;

// One row of the filter list. text is the shown name, code is written to the entry as a decimal
// string, and image is handed on as the list item's third field.
struct Filter {
    const char* text;
    int32_t code;
    const char* image;
};
// The resampling filters in list order, with the value each writes.
constexpr Filter kFilters[] = {
    {"Linear 2x2", -2, "grün"}, {"Linear 4x4", -1, "grün"}, {"Triangle", 1, "gold"}, {"Hamming", 2, "gold"},
    {"Gaussian", 3, "gold"},    {"Hermite", 11, "gold"},    {"Hanning", 12, "gold"}, {"Cubic 1", 6, "gold"},
    {"Cubic 2", 7, "gold"},     {"Bell", 4, "gold"},        {"Mitchell", 9, "gold"}, {"B-Spline", 5, "gold"},
    {"Lanczos", 8, "rot"},
};

// The option button of a group that is chosen, or -1.
int chosen(const OptionPage& page, std::string_view name) {
    // Scans the whole page, not just one frame, and returns the index of the first button of the
    // group whose value is 1. With "Breite" ticked this is 2. With no button ticked it is -1.
    for (const auto& c : page.all_controls())
        if (c->name() == name && c->state().value == 1) return c->index();
    return -1;
}

}  // namespace

// Controls are added with a kind, name, language tag, default caption, rectangle and optional
// parent and index. Controls sharing a name, such as "Label", are told apart only by that index.
CClonen::CClonen() : OptionPage("CClonen", 9000, 6540) {
    PageControl& master = add(K::CheckBox, "CloneErzeugen", "Cloning", "Clonen durchführen", {120, 120, 6000, 300});
    PageControl& folder_button =
        add(K::Button, "ClonePfadFestlegen", "Directory", "Verzeichnis", {120, 540, 1500, 345});
    PageControl& folder = add(K::TextBox, "ClonePfad", "", "", {1740, 555, 7140, 315});
    PageControl& append = add(K::CheckBox, "CloneBasisverzeichnisAnhängen", "Append", "Basisverzeichnisnamen anhängen",
                              {1740, 960, 7140, 300});
    PageControl& convert = add(K::CheckBox, "CloneKopieJPG", "Convert", "Als JPG clonen", {120, 1380, 4200, 300});

    PageControl& dimensions =
        add(K::Frame, "CloneFrameAusdehnung", "Dimensions", "Ausdehnung", {120, 1800, 4200, 1740});
    const char* side_tags[] = {"Unchanged", "LongerSide", "Width", "Height", "Frame"};
    const char* side_captions[] = {"Unverändert", "längste Seite", "Breite", "Höhe", "Rahmen"};
    // The five side buttons share one name and carry index i, which is also the case number
    // narrower_rules switches on. Their tops step by 270: 270, 540, 810, 1080, 1350.
    for (int i = 0; i < 5; ++i)
        add(K::OptionButton, "CloneSeitenwahl", side_tags[i], side_captions[i], {180, 270.0 + i * 270, 1560, 270},
            &dimensions, i);
    // The size boxes and their "Pixel" labels sit inside this box. The label indices 0, 9, 10, 43
    // and 26 are what fill() hides and narrower_rules() shows by number.
    PageControl& sizes = add(K::PictureBox, "FrameAusdehnung", "", "", {1800, 540, 2280, 1140}, &dimensions);
    PageControl& longest = add(K::TextBox, "CloneLängsteSeite", "", "", {0, 0, 720, 270}, &sizes);
    add(K::Label, "Label", "Pixel", "Pixel", {780, 15, 600, 255}, &sizes, 0);
    // The width box starts on the second row and the height box on the third. The frame case moves
    // both to the fourth row, so the width and height cases move them back.
    PageControl& width = add(K::TextBox, "CloneBreite", "", "", {0, 270, 720, 270}, &sizes);
    add(K::Label, "Label", "Pixel", "Pixel", {780, 285, 600, 255}, &sizes, 9);
    PageControl& height = add(K::TextBox, "CloneHöhe", "", "", {0, 540, 720, 270}, &sizes);
    add(K::Label, "Label", "Pixel", "Pixel", {780, 555, 600, 255}, &sizes, 10);
    add(K::Label, "Label", "", "x", {780, 825, 150, 255}, &sizes, 43);
    add(K::Label, "Label", "Pixel", "Pixel", {1740, 825, 540, 255}, &sizes, 26);

    PageControl& filter_frame = add(K::Frame, "CloneFilterFrame", "ResampleFilter", "Resample-Filter", {4440, 1800, 4440, 780});
    PageControl& filter = add(K::ComboBox, "CloneFilter", "", "", {180, 300, 3000, 315}, &filter_frame);
    // Shown with the size: without a size there is nothing to enlarge to.
    PageControl& enlarge =
        add(K::CheckBox, "CloneVergrößern", "Enlarge", "Kleinere Bilder vergrößern", {4440, 2700, 4440, 300});

    PageControl& newer = add(K::CheckBox, "CloneWennNeuOderVerändert", "NewClone",
                             "Clone nur dann erzeugen, wenn Bild neu oder verändert", {120, 3660, 8760, 300});
    PageControl& clean = add(K::CheckBox, "CloneVerzeichnisLöschen", "Delete",
                             "Inhalt des Cloneverzeichnisses löschen", {120, 3990, 8760, 300});
    PageControl& exif = add(K::CheckBox, "CloneExif", "PreserveData",
                            "Exif/IPTC-Informationen und Kommentare erhalten", {120, 4320, 8760, 300});
    PageControl& date = add(K::CheckBox, "CloneDatumZeitErhalten", "PreserveDateTime",
                            "Datum/Zeit des Originalbildes übernehmen", {120, 4650, 8760, 300});

    // The options of a format start at the row of the format list, below
    // the frame's caption and its top line.
    PageControl& formats = add(K::Frame, "FrameBildtypOptionen", "ImagetypeSelection", "Bildformat-Datei-Optionen",
                               {120, 5040, 8760, 1470});
    PageControl& types = add(K::ComboBox, "BildtypOptionen", "", "", {180, 300, 1080, 315}, &formats);
    PageControl& jpeg = add(K::PictureBox, "FrameJPGOptionen", "", "", {1380, 300, 7260, 1110}, &formats);
    PageControl& quality_frame = add(K::Frame, "FrameQuality", "", "Qualität", {0, 0, 3720, 1080}, &jpeg);
    add(K::Label, "CloneQualitätProzent", "", "", {120, 240, 600, 240}, &quality_frame).state().alignment = 2;
    // The quality range is 20 to 100. show_quality() clamps stored values that fall outside it.
    PageControl& quality = add(K::Slider, "CloneQualität", "", "", {120, 450, 3480, 390}, &quality_frame);
    quality.state().minimum = 20;
    quality.state().maximum = 100;
    add(K::Label, "Label", "Bad", "schlecht", {120, 840, 1200, 210}, &quality_frame, 50);
    PageControl& good = add(K::Label, "Label", "Good", "gut", {2400, 840, 1200, 210}, &quality_frame, 51);
    good.state().alignment = 1;
    PageControl& max_size = add(K::CheckBox, "CloneMaxSize", "", "", {3840, 90, 255, 255}, &jpeg);
    PageControl& max_size_text = add(K::Label, "CloneMaxSizeText", "", "", {4140, 90, 1800, 255}, &jpeg);
    PageControl& bytes = add(K::TextBox, "CloneMaxSizeBytes", "", "", {6000, 75, 780, 285}, &jpeg);
    add(K::Label, "Label", "", "Bytes", {6840, 90, 420, 255}, &jpeg, 49);
    PageControl& progressive =
        add(K::CheckBox, "JPGProgressive", "JPGProgressive", "Progressive Speicherung", {3840, 540, 3300, 300}, &jpeg);
    // The TIFF options take the place of the JPEG options.
    PageControl& tiff = add(K::PictureBox, "FrameTIFOptionen", "", "", {1380, 300, 7260, 1110}, &formats);
    // The compression buttons carry indices 0 to 2, which bind_option_group writes to the TIFF
    // compression entry.
    add(K::OptionButton, "TIFKomprimierung", "NoCompression", "Unkomprimiert", {120, 120, 2400, 300}, &tiff, 0);
    add(K::OptionButton, "TIFKomprimierung", "", "LZW", {120, 420, 2400, 300}, &tiff, 1);
    add(K::OptionButton, "TIFKomprimierung", "", "ZIP", {120, 720, 2400, 300}, &tiff, 2);

    declare_events({PageEvent::BaumAnpassen, PageEvent::ClonenVerändert});

    // Rerunning InitDialog reapplies fill() and narrower_rules(). This lets a change of side,
    // conversion or format show and hide the dependent controls at once.
    auto refill = [this] { InitDialog(); };
    // Bound in the order the page fills its controls; the slider follows in fill().
    bind_master_switch(master, ValueTarget::entry(kSetGenerateClones),
                       {PageEvent::BaumAnpassen, PageEvent::ClonenVerändert});
    bind_text(folder, ValueTarget::entry(kSetClonePath));
    bind_check_box(append, ValueTarget::entry(kSetCloneAppendBasename));
    bind_check_box(convert, ValueTarget::entry(kSetCloneConvert), refill);
    bind_option_group("CloneSeitenwahl", ValueTarget::entry(kSetCloneSelectedSide), refill);
    bind_number_box(longest, ValueTarget::entry(kSetCloneSize), {100, 640, "ErrClonesDimension"});
    bind_number_box(width, ValueTarget::entry(kSetCloneWidth), {100, 640, "ErrClonesDimension"});
    bind_number_box(height, ValueTarget::entry(kSetCloneHeight), {100, 640, "ErrClonesDimension"});
    bind_check_box(enlarge, ValueTarget::entry(kSetCloneEnlarge));
    // After the bound write, the handler swaps the captions, shows or hides the byte box and
    // switches the slider to the other quality entry.
    bind_check_box(max_size, ValueTarget::entry(kSetCloneMaxsize), [this] { max_size_clicked(); });
    bind_number_box(bytes, ValueTarget::entry(kSetCloneMaxsizebytes), {1000, 1000, "ErrClonesMaxSize"});
    bind_option_group("TIFKomprimierung", ValueTarget::entry(kSetCloneTifCompmode));
    bind_check_box(exif, ValueTarget::entry(kSetCloneMetadata));
    bind_check_box(newer, ValueTarget::entry(kSetCloneOnlyIfNewer));
    bind_check_box(clean, ValueTarget::entry(kSetCloneDirclean));
    bind_check_box(progressive, ValueTarget::entry(kSetCloneJpgProgressive));
    // Filled in narrower_rules only: while cloning is off it keeps what it showed.
    on(date, ControlEvent::Click, [](ControlEventArgs& args) {
        // The box is written by hand, not bound. Its value may be 0, 1 or 2, as narrower_rules
        // accepts, and checkbox_text turns that value into the stored text.
        profilwert_setzen(kSetClonePreserveDate, checkbox_text(args.control.state().value));
    });
    // The dialog opens where the clones go: a relative path lies below the base directory.
    bind_folder_button(folder_button, folder, {0, 0, "CloneDirectorySelect", "CloneDirectory"},
                       [](const std::string& shown) { return cloneverzeichnis_dialogstart(startdialog(), shown); });

    // The entry follows the max-size box at the moment of the change. With the box ticked, moving
    // the slider to 75 writes "75" to the minimum quality and leaves the quality entry untouched.
    on(quality, ControlEvent::Change, [this](ControlEventArgs& args) {
        prozentlabel_setzen(args.control, control("CloneQualitätProzent"));
        const Setting index = control("CloneMaxSize").state().value == 1 ? kSetCloneMinquality : kSetCloneQuality;
        profilwert_setzen(index, std::to_string(args.control.state().value));
    });
    // The max-size box has no caption of its own, so clicking its text label toggles the box
    // through set_value.
    on(max_size_text, ControlEvent::Click, [this](ControlEventArgs&) {
        PageControl& box = control("CloneMaxSize");
        set_value(box, box.state().value == 1 ? 0 : 1);
    });
    // The entry receives the item's key, which is the filter code as text. Choosing "Lanczos"
    // (index 12) writes "8". A value of -1 or past the list's end writes nothing.
    on(filter, ControlEvent::Click, [](ControlEventArgs& args) {
        const ControlState& s = args.control.state();
        if (s.value < 0 || s.value >= static_cast<int32_t>(s.items.size())) return;
        profilwert_setzen(kSetCloneFilter, s.items[static_cast<size_t>(s.value)].key);
    });
    // The format list is only a view switch. A click just refills the page, so
    // show_format_options() shows the matching frame.
    on(types, ControlEvent::Click, [refill](ControlEventArgs&) { refill(); });
    // Both combo boxes ask to be dropped down as soon as they receive focus.
    for (PageControl* combo : {&filter, &types})
        on(*combo, ControlEvent::GotFocus, [this](ControlEventArgs& args) { request(args.control, ViewRequest::DropDown); });
}

void CClonen::fill() {
    // The base fill loads the bound controls first. The slider follows here, because its entry
    // depends on the stored max-size switch.
    OptionPage::fill();
    show_quality(switch_is_on(profilwert(kSetCloneMaxsize)) ? kSetCloneMinquality : kSetCloneQuality);

    // These boxes are hidden on every fill, so that narrower_rules() can show exactly the ones the
    // ticked side needs.
    for (const char* name : {"CloneLängsteSeite", "CloneBreite", "CloneHöhe", "CloneMaxSizeBytes"})
        control(name).state().visible = false;
    // These are the "Pixel" labels, the "x" between width and height, and the "Bytes" label.
    for (int label : {0, 9, 10, 43, 26, 49}) control("Label", label).state().visible = false;

    PageControl& filter = control("CloneFilter");
    // The list is filled only on the first fill, while it is still empty. The filter frame is
    // hidden along with it until narrower_rules() shows it for a side other than "unchanged".
    if (filter.state().items.empty()) {
        control("CloneFilterFrame").state().visible = false;
        for (const Filter& f : kFilters) filter.state().items.push_back({f.text, std::to_string(f.code), f.image});
    }
    // Selects the item whose key matches the stored code: a stored "9" selects "Mitchell" at index
    // 10. A non-number or an unknown code leaves the previous selection.
    if (const std::optional<int32_t> code = entry_as_int32(profilwert(kSetCloneFilter))) {
        const auto& items = filter.state().items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].key == std::to_string(*code)) {
                filter.state().value = static_cast<int32_t>(i);
                break;
            }
        }
    }
    PageControl& types = control("BildtypOptionen");
    if (types.state().items.empty()) {
        // The keys "6" and "14" are what show_format_options() compares against. JPG is chosen on
        // the first fill.
        types.state().items = {{"JPG", "6", ""}, {"TIF", "14", ""}};
        types.state().value = 0;
    }
    // The JPEG and TIFF options share one place: only the chosen format's
    // stand there, also while cloning is off (both at once lay the quality
    // slider over the compression buttons).
    show_format_options();
}

void CClonen::show_format_options() {
    const ControlState& types = control("BildtypOptionen").state();
    // A selection outside the list yields an empty key, and then both option frames stay hidden.
    const std::string type = types.value >= 0 && types.value < static_cast<int32_t>(types.items.size())
                                 ? types.items[static_cast<size_t>(types.value)].key
                                 : std::string();
    control("FrameJPGOptionen").state().visible = type == "6";
    control("FrameTIFOptionen").state().visible = type == "14";
}

void CClonen::narrower_rules() {
    PageControl& sizes = control("FrameAusdehnung");
    PageControl& filter_frame = control("CloneFilterFrame");
    // The longest-side box is never moved, so its left edge serves as the column the width and
    // height boxes are moved to.
    const double left = control("CloneLängsteSeite").state().place.left;
    auto show = [this](const char* name) { control(name).state().visible = true; };
    auto label = [this](int index) { control("Label", index).state().visible = true; };
    auto move = [this](const char* name, double x, double y) {
        control(name).state().place.left = x;
        control(name).state().place.top = y;
    };
    // Only side 0 hides the size frame, the filter and the enlarge box. Every other result of
    // chosen() shows them in the check below.
    const int side = chosen(*this, "CloneSeitenwahl");
    switch (side) {
        case 0:
            sizes.state().visible = false;
            filter_frame.state().visible = false;
            control("CloneVergrößern").state().visible = false;
            break;
        case 1:
            show("CloneLängsteSeite");
            label(0);
            break;
        case 2:
            move("CloneBreite", left, 270);
            show("CloneBreite");
            label(9);
            break;
        case 3:
            move("CloneHöhe", left, 540);
            show("CloneHöhe");
            label(10);
            break;
        case 4: {
            // In the frame case width and height share the fourth row (810). Height starts where
            // the "x" label ends: with the label at 780 and 150 wide, that is 930.
            const TwipRect& x = control("Label", 43).state().place;
            move("CloneBreite", left, 810);
            move("CloneHöhe", x.left + x.width, 810);
            show("CloneBreite");
            show("CloneHöhe");
            label(43);
            label(26);
            break;
        }
        default:
            break;
    }
    // Sides 1 to 4 need a target size, so the size box, the filter and the enlarge box are shown
    // for each of them.
    if (side != 0) {
        sizes.state().visible = true;
        filter_frame.state().visible = true;
        control("CloneVergrößern").state().visible = true;
    }

    show_format_options();

    // This reads the stored switch, not the box, so the byte box follows the profile on every
    // refill.
    if (switch_is_on(profilwert(kSetCloneMaxsize))) {
        show("CloneMaxSizeBytes");
        label(49);
    }
    // Only 0, 1 and 2 are restored. A missing or other stored value leaves the box as fill() left
    // it.
    const std::optional<int16_t> date = entry_as_int16(profilwert(kSetClonePreserveDate));
    if (date && *date >= 0 && *date <= 2) set_value(control("CloneDatumZeitErhalten"), *date);
}

void CClonen::max_size_captions(bool on) {
    PageControl& text = control("CloneMaxSizeText");
    text.state().caption = text_of(on ? "CloneMaxSizeSet" : "CloneMaxSize");
    // Either caption has its room: the page keeps its width as the box is ticked.
    text.state().other_captions = {text_of("CloneMaxSize"), text_of("CloneMaxSizeSet")};
    control("FrameQuality").state().other_captions = {text_of("CloneQuality"), text_of("CloneMinQuality")};
    // The line's text names its untitled box and the size typed behind it.
    control("CloneMaxSize").state().accessible_name = text.state().caption;
    control("CloneMaxSizeBytes").state().accessible_name = text.state().caption;
    control("FrameQuality").state().caption = text_of(on ? "CloneMinQuality" : "CloneQuality");
    // The byte box and its "Bytes" label are moved only while the switch is on, 60 twips right of
    // the text's end and 60 right of the box. With the text at 4140 and 1800 wide, the box lands
    // at 6000. With the box 780 wide, the label lands at 6840.
    if (!on) return;
    PageControl& bytes = control("CloneMaxSizeBytes");
    const TwipRect& t = text.state().place;
    bytes.state().place.left = t.left + t.width + 60;
    const TwipRect& b = bytes.state().place;
    control("Label", 49).state().place.left = b.left + b.width + 60;
}

void CClonen::max_size_clicked() {
    // This reads the box's new value, which the bound handler has already written.
    const bool on = control("CloneMaxSize").state().value == 1;
    max_size_captions(on);
    control("CloneMaxSizeBytes").state().visible = on;
    control("Label", 49).state().visible = on;
    show_quality(on ? kSetCloneMinquality : kSetCloneQuality);
}

void CClonen::show_quality(Setting index) {
    // Setting the slider runs its handler, which writes the value back to the
    // entry it now shows; a value it cannot show is shown at its nearest end
    // and written nowhere.
    PageControl& quality = control("CloneQualität");
    // A stored 10 is below the minimum and is shown as 20, and a missing value is also shown as
    // 20. In both cases the state is written directly, so no handler writes the entry.
    const std::optional<int32_t> value = entry_as_int32(profilwert(index));
    if (value && *value >= quality.state().minimum && *value <= quality.state().maximum) {
        set_value(quality, *value);
    } else {
        quality.state().value =
            std::clamp(value.value_or(quality.state().minimum), quality.state().minimum, quality.state().maximum);
    }
    // The percent label is refreshed here, because the direct state write skips the slider's
    // Change handler that would otherwise update it.
    prozentlabel_setzen(quality, control("CloneQualitätProzent"));
}

void CClonen::language_texts() {
    // The captions follow the stored switch, so a language change keeps the current quality or
    // minimum-quality wording.
    max_size_captions(switch_is_on(profilwert(kSetCloneMaxsize)));
    control("ClonePfad").state().accessible_name = text_of("CloneDirectory");
    // Each size box as the measure it holds (beside the frame's two at once).
    const char* boxes[] = {"CloneLängsteSeite", "CloneBreite", "CloneHöhe"};
    // Buttons 1 to 3 are "longest side", "width" and "height", so each box takes the caption of
    // the button that selects it.
    for (int i = 0; i < 3; ++i)
        control(boxes[i]).state().accessible_name = control("CloneSeitenwahl", i + 1).state().caption;
}

}  // namespace galvora
