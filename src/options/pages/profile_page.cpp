/*
 * Runs the page where the user picks, saves, saves under a new name and deletes profiles, edits a
 * profile's description, and sees the version that wrote the profile and its sample picture.
 * list_profiles fills the combo box and item_profiles_ in the same sorted order, so
 * selected_profile turns the list's value back into a profile by index. choose, previous (through
 * choose), save_as and remove all end in load_selected, which loads the selected profile and then
 * refreshes the version label and the sample. The registry value profileprevious links choose,
 * previous and the back button's tool tip.
 */
#include "options/pages/profile_page.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "foundation/log.h"
#include "foundation/messages.h"
#include "foundation/program_info.h"
#include "foundation/registry.h"
#include "image/picture_io.h"
#include "image/pixel/draw.h"
#include "image/resize_image.h"
#include "options/editor_text.h"
#include "app/options_handoff.h"
#include "options/hand_off.h"
#include "options/page_services.h"
#include "options/resource_file.h"
#include "options/sorted_items.h"
#include "profile/profile_file.h"
#include "profile/profiles.h"
#include "profile/settings_table.h"
#include "script/engine.h"

namespace galvora {

namespace {

// Colour of every outline; the hatch writes 0x80 into each of a pixel's first three bytes, which
// gives the same grey in any channel order.
constexpr int64_t kGrey = 0x808080;
// The box's own colour (button face) behind the placeholder's lines.
constexpr int64_t kBoxFace = 0xF0F0F0;
// The filter the clone settings call "Linear 2x2".
constexpr int32_t kSampleFilter = -2;

const char* kind_image(int32_t art) {
    switch (art) {
        case kProfileDefault: return "default";
        case kProfileSystem: return "system";
        default: return "user";
    }
}

// A grey box over the whole area, and inside it a hatched one.
PictureBuffer placeholder(int32_t width, int32_t height) {
    PictureBuffer box = PictureBuffer::allocate(width, height);
    fill_solid_rect(box, 0, 0, width, height, kBoxFace);
    auto outline = [&box](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        draw_line(box, kGrey, left, top, right, top, false);
        draw_line(box, kGrey, right, top, right, bottom, false);
        draw_line(box, kGrey, left, bottom, right, bottom, false);
        draw_line(box, kGrey, left, top, left, bottom, false);
    };
    outline(0, 0, width - 1, height - 1);
    const int32_t right = width - 5;
    const int32_t bottom = height - 5;
    for (int32_t y = 5; y <= bottom; ++y)
        for (int32_t x = 5; x <= right; ++x)
            if ((x + y) % 8 == 0 || (x - y + 8 * height) % 8 == 0) {
                uint8_t* p = box.pixel(x, y);
                p[0] = p[1] = p[2] = 0x80;
            }
    outline(5, 5, right, bottom);
    return box;
}

}  // namespace

CProfil::CProfil() : OptionPage("CProfil", 7800, 5040) {
    using K = PageControlKind;
    auto& frame = add(K::Frame, "FrameAktuellesProfil", "Profile", "Aktuelles Profil", {120, 120, 7560, 1980});
    auto& list = add(K::ComboBox, "ProfilListe", "", "", {180, 330, 4200, 330}, &frame);
    auto& back = add(K::Button, "ProfilVorher", "", "<", {4440, 315, 375, 375}, &frame);
    back.state().bold = true;
    auto& save = add(K::Button, "profil_speichern", "Save", "Speichern", {180, 840, 1680, 375}, &frame);
    auto& save_as = add(K::Button, "Profil_Neu_Button", "SaveAs", "Speichern unter …", {1980, 840, 2100, 375}, &frame);
    auto& remove = add(K::Button, "profil_löschen", "Delete", "Löschen", {4200, 840, 1680, 375}, &frame);
    add(K::Label, "Erstellversion", "", "", {180, 1440, 7200, 255}, &frame);
    // Both captions are named "Label", and the last argument tells them apart; name_sample reads
    // the caption of the one with 1.
    add(K::Label, "Label", "Description", "Beschreibung", {120, 2280, 3960, 255}, nullptr, 0);
    auto& description = add(K::MultiLineTextBox, "Profil_Beschreibung", "", "", {120, 2550, 3960, 2250});
    // A description is read as a paragraph: it wraps at the box's edge.
    description.state().word_wrap = true;
    add(K::Label, "Label", "Sample", "Beispiel", {4320, 2280, 3000, 255}, nullptr, 1);
    // The box is the sample size at 15 units per pixel: 200 × 150 pixels become 3000 × 2250.
    auto& picture = add(K::PictureBox, "ProfilBild", "", "", {4320, 2550, kSampleWidth * 15.0, kSampleHeight * 15.0});
    picture.state().back_colour = kSysButtonFace;

    declare_events({PageEvent::BaumAnpassen});

    on(list, ControlEvent::GotFocus, [this](ControlEventArgs& args) { request(args.control, ViewRequest::DropDown); });
    on(list, ControlEvent::Click, [this](ControlEventArgs&) { choose(); });
    on(back, ControlEvent::Click, [this](ControlEventArgs&) { previous(); });
    on(save, ControlEvent::Click, [this](ControlEventArgs&) { this->save(); });
    on(save_as, ControlEvent::Click, [this](ControlEventArgs&) { this->save_as(); });
    on(remove, ControlEvent::Click, [this](ControlEventArgs&) { this->remove(); });
    // Writing back the text a fill put there changes nothing.
    on(description, ControlEvent::Change,
       [](ControlEventArgs& args) { profilwert_setzen(kSetKommentar, stored_text(args.control.state().text)); });
}

// ---------------------------------------------------------------- static parts

std::string CProfil::version_text(const std::string& version) {
    std::string shown;
    size_t start = 0;
    while (true) {
        const size_t dot = version.find('.', start);
        std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            // Only all-digit parts lose their leading zeros, and at least one digit stays. "02"
            // becomes "2", and "00" becomes "0", because find_first_not_of gives npos and min caps
            // the erase at size - 1. Other parts, including empty ones, are copied unchanged, so
            // "1..b" stays "1..b".
            part.erase(0, std::min(part.find_first_not_of('0'), part.size() - 1));
        }
        shown += part;
        if (dot == std::string::npos) break;
        shown += '.';
        start = dot + 1;
    }
    return shown;
}

std::string CProfil::sample_file(const ZNProfil& profile) {
    // The default profile's sample lies beside the program, whatever the
    // language calls that profile.
    if (profile.art() == kProfileDefault)
        return resource_file(program_folder() / "profiles" / "samples", "Default.png");
    return resource_file(std::filesystem::path(profile.path()) / "samples", profile.Name() + ".png");
}

std::shared_ptr<const PictureBuffer> CProfil::sample_picture(const std::string& file, int32_t box_width,
                                                             int32_t box_height) {
    PictureBuffer picture;
    int32_t width = 0;
    int32_t height = 0;
    if (!file.empty()) {
        try {
            ReadImage(file, 10, picture, width, height);
        } catch (const std::exception&) {
            picture.release();
        }
    }
    // An empty file name, a read that threw, or a non-positive size each gives a hatched
    // placeholder the size of the box.
    if (picture.empty() || width <= 0 || height <= 0)
        return std::make_shared<const PictureBuffer>(placeholder(box_width, box_height));

    // Never enlarged; reduced uniformly until both sides fit.
    if (width > box_width || height > box_height) {
        // One factor for both sides keeps the aspect ratio: 400 × 300 into 200 × 150 gives 0.5 and
        // so 200 × 150, while 1000 × 100 gives min(0.2, 1.5) = 0.2 and so 200 × 20.
        const double f = std::min(static_cast<double>(box_width) / width, static_cast<double>(box_height) / height);
        const int32_t new_width = std::max(1, static_cast<int32_t>(std::nearbyint(width * f)));
        // The minimum of 1 keeps a thin picture from rounding to zero: 3000 × 10 scales by about
        // 0.067 to 200 × 1.
        const int32_t new_height = std::max(1, static_cast<int32_t>(std::nearbyint(height * f)));
        PictureBuffer reduced;
        try {
            ResizeImage(picture, new_width, new_height, reduced, kSampleFilter);
        } catch (const std::exception&) {
            // A failed reduction gives no picture at all, not the placeholder.
            return nullptr;
        }
        picture = std::move(reduced);
        width = new_width;
        height = new_height;
    }
    // The frame is drawn over the picture's own outermost pixels after any reduction, so it
    // follows the final size.
    draw_line(picture, kGrey, 0, 0, width - 1, 0, false);
    draw_line(picture, kGrey, width - 1, 0, width - 1, height - 1, false);
    draw_line(picture, kGrey, 0, height - 1, width - 1, height - 1, false);
    draw_line(picture, kGrey, 0, height - 1, 0, 0, false);
    return std::make_shared<const PictureBuffer>(std::move(picture));
}

// ---------------------------------------------------------------- the page

void CProfil::setzeErstellversion() {
    control("Erstellversion").state().caption = text_of("ProfileCreated") + " " + version_text(profilwert(kSetVersion));
    changed();
}

void CProfil::language_texts() {
    setzeErstellversion();
    name_sample();
    // The button shows only "<": it takes the previous profile, which its
    // tool tip names.
    control("ProfilVorher").state().accessible_name = text_of("PreviousProfile");
    // The built-in profile is named in the language: the list shows it so,
    // and its description says what it is for in the language.
    if (!item_profiles_.empty()) list_profiles(false);
    PageControl& description = control("Profil_Beschreibung");
    const std::string shown = editor_text(profilwert(kSetKommentar));
    if (description.state().text != shown) set_text(description, shown);
}

void CProfil::list_profiles(bool logged) {
    PageControl& list = control("ProfilListe");
    // Items, text and value are cleared first, so a value of -1 means no selection until the
    // current profile is found below.
    list.state().items.clear();
    list.state().text.clear();
    list.state().value = -1;
    std::vector<TaggedItem<std::shared_ptr<ZNProfil>>> items;
    for (const auto& profile : profilliste()) {
        const char* image = kind_image(profile->art());
        if (logged) log_line(Name() + " InitDialog Add " + image + " Profile " + profile->Name());
        // Each item's key is "P" plus the profile name; select finds profiles by that key.
        items.push_back({profile->Name(), "P" + profile->Name(), image, profile});
    }
    if (logged) log_line(Name() + " InitDialog Sort Profiles");
    // sorted_items fills the list's items and returns the profiles in the same order, which keeps
    // item_profiles_ aligned with the list by index.
    item_profiles_ = sorted_items(list, std::move(items));
    if (logged) draw_sample();
    const auto current = aktuelles_profil();
    if (logged) log_line(Name() + " InitDialog Select Profile " + (current ? current->Name() : std::string()));
    if (current) select(current->Name());
    const std::string previous = registry_lesen("LastSession", "profileprevious", "");
    // When no previous profile is recorded, the back button names the default profile, the same
    // one previous falls back to.
    control("ProfilVorher").state().tooltip = previous.empty() ? standardprofil()->Name() : previous;
}

void CProfil::fill() {
    list_profiles(true);
    raise(PageEvent::BaumAnpassen);
    set_text(control("Profil_Beschreibung"), editor_text(profilwert(kSetKommentar)));
}

std::shared_ptr<ZNProfil> CProfil::selected_profile() const {
    const int32_t chosen = control("ProfilListe").state().value;
    if (chosen < 0 || chosen >= static_cast<int32_t>(item_profiles_.size())) return nullptr;
    return item_profiles_[static_cast<size_t>(chosen)];
}

void CProfil::select(const std::string& name) {
    PageControl& list = control("ProfilListe");
    // The loop does not stop at a match, so with two equal keys the later item wins; with no match
    // the value stays as it was.
    for (size_t i = 0; i < list.state().items.size(); ++i)
        if (list.state().items[i].key == "P" + name) list.state().value = static_cast<int32_t>(i);
}

void CProfil::draw_sample() {
    const auto current = aktuelles_profil();
    control("ProfilBild").state().image =
        sample_picture(current ? sample_file(*current) : std::string(), kSampleWidth, kSampleHeight);
    name_sample();
}

void CProfil::name_sample() {
    // What the label above it says, and whose sample it is.
    const auto current = aktuelles_profil();
    control("ProfilBild").state().accessible_name =
        control("Label", 1).state().caption + (current ? ": " + current->Name() : std::string());
}

void CProfil::load_selected() {
    // The profile is held here: loading rebuilds the list under our feet.
    const std::shared_ptr<ZNProfil> profile = selected_profile();
    profil_laden(profile);
    ProfileSwitched = true;
    setzeErstellversion();
    draw_sample();
    changed();
}

void CProfil::choose() {
    const std::shared_ptr<ZNProfil> chosen = selected_profile();
    const std::shared_ptr<ZNProfil> current = aktuelles_profil();
    // The same profile object: nothing to do, nothing asked.
    if (!chosen || chosen == current) return;
    // Pending page edits are taken into the profile before the save question, so the question
    // covers them.
    profilaenderungen_uebernehmen();
    if (profilaenderungen_speichern_fragen() == ID_CANCEL) {
        // On Cancel, the list goes back to showing the current profile, since the click had
        // already moved its selection.
        select(current->Name());
        changed();
        return;
    }
    // The profile being left is recorded for the back button; for the default profile an empty
    // name is stored, which previous reads as the default again.
    registry_schreiben("LastSession", "profileprevious",
                       current->art() == kProfileDefault ? std::string() : current->Name());
    load_selected();
}

void CProfil::previous() {
    const std::string name = registry_lesen("LastSession", "profileprevious", "");
    // An empty record means the default profile; if the name finds no profile, nothing happens.
    const std::shared_ptr<ZNProfil> profile = name.empty() ? standardprofil() : profil_per_name(name);
    if (!profile || profile == selected_profile()) return;
    // Selecting first matters: choose reads the list's value, then asks about saving and loads as
    // if the user had picked the entry.
    select(profile->Name());
    choose();
}

void CProfil::save() {
    profilaenderungen_uebernehmen();
    if (profil_speichern() != 1) return;
    setzeErstellversion();
    // Saving makes a profile of the program's folder a profile of the user's.
    PageControl& list = control("ProfilListe");
    const int32_t chosen = list.state().value;
    if (const auto profile = selected_profile())
        list.state().items[static_cast<size_t>(chosen)].image_key = kind_image(profile->art());
    changed();
}

void CProfil::save_as() {
    profilaenderungen_uebernehmen();
    if (aktuelles_profil()->art() != kProfileDefault) profilaenderungen_speichern_fragen();
    // The new profile is created by a host callback; if it is absent or returns an empty name,
    // nothing is loaded.
    const std::string name = page_services().profil_neu ? page_services().profil_neu() : std::string();
    if (!name.empty()) load_selected();
}

void CProfil::remove() {
    const std::shared_ptr<ZNProfil> current = aktuelles_profil();
    if (current->art() == kProfileDefault) {
        message("ErrProfileDefaultDelete", MB_ICON_EXCLAMATION, {current->Name()});
        return;
    }
    if (message("MsgProfileDeleteYesNo", MB_YESNO_STYLE | MB_ICON_QUESTION, {current->Name()}) != ID_YES) return;
    // Reloading happens only after a confirmed Yes and a delete result of 1; script_objekt_anlegen
    // runs, and then load_selected loads whatever the list now selects.
    if (profil_loeschen() != 1) return;
    script_objekt_anlegen();
    load_selected();
}

}  // namespace galvora
