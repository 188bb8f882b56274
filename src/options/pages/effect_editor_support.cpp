/*
 * Helpers shared by the frame and stamp editor pages; they keep no state of their own. einpassen
 * computes where a picture sits in a preview box, bildvorschau draws it there over a schachbrett
 * backdrop, and bildpunkt_unter_maus maps a point of the box back to a picture pixel. All three
 * must therefore be given the same Einpassung and picture size. The chosen file, the dialog's
 * start folder and the type filter serve the picture file dialog, and the cell helpers colour and
 * name grids of place boxes.
 */
#include "options/pages/effect_editor_support.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <filesystem>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/read_gate.h"
#include "image/draw_image.h"
#include "image/pixel/draw.h"
#include "image/resize_image.h"
#include "options/option_page.h"
#include "options/value_encodings.h"
#include "picture/scale_factor.h"
#include "platform/user_folders.h"
#include "profile/decoration_pool.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

constexpr uint32_t kLightBlue = 0xFFDDBB;  // RGB(187, 221, 255)
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

std::string gewaehltes_effektbild(const std::string& chosen) {
    // A file that is not there (or no file) fails to load as it is.
    std::error_code ec;
    // The error_code form of is_regular_file answers false rather than throwing for a path that is
    // missing or cannot be checked, so such a name is handed back unchanged.
    if (lesetor_erlaubt(chosen, Lesezweck::effektbild) || !std::filesystem::is_regular_file(chosen, ec))
        return chosen;
    // What the user picks in the window is theirs to use: it goes where
    // stamps and frame pictures may be read from.
    return in_den_eigenen_dekopool(chosen, Poolgut::effektbild);
}

PictureDialogStart picture_dialog_start(const std::string& current) {
    std::error_code ec;
    if (!current.empty()) {
        const std::filesystem::path named = std::filesystem::absolute(current, ec);
        if (!ec && std::filesystem::is_directory(named.parent_path(), ec)) return {named.string(), {}};
    }
    const std::filesystem::path pictures = pictures_folder();
    return {{}, (pictures.empty() ? home_folder() : pictures).string()};
}

// Example: the 1950-twip preview box gives 1950 / 15 = 130 pixels.
int32_t pixels_of(double twips) { return round_half_even(twips / kTwipsPerPixel); }

PictureBuffer schachbrett(int32_t width, int32_t height) {
    PictureBuffer board = PictureBuffer::allocate(width, height);
    for (int32_t y = 0; y <= height; y += 5) {
        for (int32_t x = 0; x <= width; x += 5) {
            // Cells alternate by the parity of column plus row: the cell at (0, 0) is blue, (5, 0)
            // and (0, 5) are white, and (5, 5) is blue again.
            const bool blue = (x / 5 + y / 5) % 2 == 0;
            fill_solid_rect(board, x, y, x + 5, y + 5, blue ? kLightBlue : kWhite);
        }
    }
    return board;
}

Einpassung einpassen(int32_t box_width, int32_t box_height, int32_t picture_width, int32_t picture_height) {
    Einpassung place;
    if (box_width >= picture_width && box_height >= picture_height) {
        place.width = picture_width;
        place.height = picture_height;
    } else {
        // Example: a 400 x 200 picture in a 130 x 130 box gives factor min(0.325, 0.65) = 0.325,
        // so 130 x 65; left is 0 and top 32.5 rounds to the even 32. A 100 x 50 picture fits as it
        // is, at left 15, top 40.
        const double factor = std::min(static_cast<double>(box_width) / picture_width,
                                       static_cast<double>(box_height) / picture_height);
        // A very thin picture keeps one pixel of its short side.
        place.width = std::max(1, round_half_even(picture_width * factor));
        place.height = std::max(1, round_half_even(picture_height * factor));
    }
    place.left = round_half_even((box_width - place.width) / 2.0);
    place.top = round_half_even((box_height - place.height) / 2.0);
    return place;
}

bool bildpunkt_unter_maus(const Einpassung& place, int32_t picture_width, int32_t picture_height, float x, float y,
                          int32_t& picture_x, int32_t& picture_y) {
    if (place.width <= 0 || place.height <= 0 || picture_width <= 0 || picture_height <= 0) return false;
    // Example with a 400 x 200 picture placed at 130 x 65, left 0, top 32: the point (65, 64.4)
    // gives px 65 and py round(32.4) = 32, so the pixel is (200, round(98.46) = 98).
    const int32_t px = round_half_even(x - place.left);
    const int32_t py = round_half_even(y - place.top);
    if (px < 0 || px >= place.width || py < 0 || py >= place.height) return false;
    // The picture is never drawn larger than it is, so these stay inside it.
    picture_x = std::min(picture_width - 1, round_half_even(static_cast<double>(picture_width) * px / place.width));
    picture_y = std::min(picture_height - 1, round_half_even(static_cast<double>(picture_height) * py / place.height));
    return true;
}

ErrorInfo bildvorschau(const PictureBuffer& backdrop, const PictureBuffer& picture, const Einpassung& place,
                       int32_t opacity, int32_t use_transparent_colour, int64_t transparent_colour, int32_t tolerance,
                       PictureBuffer& out, const AlphaPlane& alpha) {
    out.release();
    PictureBuffer scaled;
    AlphaPlane scaled_alpha;
    try {
        ResizeImageWithAlpha(picture, alpha, place.width, place.height, scaled, scaled_alpha, -2);
    } catch (const GalvoraError& error) {
        return error.info();
    }
    // The picture is drawn into a copy, so the same backdrop serves every later preview; out is
    // only replaced once the drawing has returned.
    PictureBuffer composed = backdrop.copy();
    DrawImage(composed, scaled, place.left, place.top, opacity, use_transparent_colour, transparent_colour, tolerance,
              scaled_alpha);
    out = std::move(composed);
    return {};
}

std::string bilddatei_filter(std::string_view all_description) {
    std::string all;
    std::string pairs;
    for (int i = kSetTypeExtensionFirst; i <= kSetTypeExtensionLast; ++i) {
        const Setting extensions = static_cast<Setting>(i);
        if (extensions == kSetJp2Ext) continue;
        std::string pattern = "*.";
        // Each comma of the extensions entry starts a new pattern: an entry "jpg,jpeg" becomes
        // "*.jpg;*.jpeg".
        for (char c : profilwert(extensions)) pattern += c == ',' ? std::string(";*.") : std::string(1, c);
        if (!all.empty()) all += ';';
        all += pattern;
        pairs += profileintrag_beschreibung()[extensions];
        pairs += '\0';
        pairs += pattern;
        pairs += '\0';
    }
    std::string filter(all_description);
    filter += '\0';
    filter += all;
    filter += '\0';
    return filter + pairs;
}

// Examples: position 5 and cell 5 give 0; position 5 and cell 3 give 3; position 0 and cell 3 give
// 3.
int32_t positionszelle_geklickt(int32_t position, int32_t cell) { return position == cell ? 0 : cell; }

void positionszellen_zeigen(OptionPage& page, std::string_view name, int32_t position) {
    for (int i = 1; i <= 9; ++i) {
        ControlState& cell = page.control(name, i).state();
        cell.back_colour = i == position ? kCellOn : kCellOff;
        cell.current_part = i == position;
    }
}

std::string platzname(std::string_view glyph) {
    static constexpr std::pair<std::string_view, const char*> kPlaces[] = {
        {"LO", "PlaceTopLeft"}, {"MO", "PlaceTop"},    {"RO", "PlaceTopRight"},
        {"LM", "PlaceLeft"},    {"MM", "PlaceCentre"}, {"RM", "PlaceRight"},
        {"LU", "PlaceBottomLeft"}, {"MU", "PlaceBottom"}, {"RU", "PlaceBottomRight"},
    };
    for (const auto& [code, key] : kPlaces)
        if (code == glyph) return inq("Global", key);
    return {};
}

void platzzellen_benennen(OptionPage& page, std::string_view name, bool switches) {
    for (const auto& control : page.all_controls()) {
        if (control->name() != name) continue;
        ControlState& cell = control->state();
        // The code is the text after the last ':' of the picture; with no ':' rfind gives npos,
        // npos + 1 wraps to 0, and the whole picture is looked up, which finds no name.
        cell.description = platzname(std::string_view(cell.picture).substr(cell.picture.rfind(':') + 1));
        cell.choice = !switches;
        cell.toggle = switches;
    }
}

int32_t toleranz_aus_prozent(int32_t percent) {
    // Widened to 64 bits before multiplying; the division truncates, so 50 percent gives 97537 and
    // 1 percent gives 1950.
    return static_cast<int32_t>(static_cast<int64_t>(percent) * kMaxTolerance / 100);
}

int32_t prozent_aus_toleranz(int32_t tolerance) {
    // Rounds to nearest, so a truncated tolerance comes back as its percent: 97537 gives 49.9997,
    // shown as 50, and 1950 gives 0.9996, shown as 1.
    return round_half_even(static_cast<double>(tolerance) * 100.0 / kMaxTolerance);
}

std::string zahl_text(double value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // A negative value that rounds to zero would read "-0.00" (value -0.004, two places); the sign
    // is dropped to give "0.00".
    if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    // Shown with the user's decimal separator (the window program takes the
    // locale from the environment at its start); stored numbers keep ".".
    const char* separator = std::localeconv()->decimal_point;
    if (const size_t point = text.find('.'); point != std::string::npos && separator != nullptr && *separator != '\0')
        text.replace(point, 1, separator);
    return text;
}

std::string ganzzahl_text(int32_t value) { return std::to_string(value); }

// When entry_as_int32 yields no value, the property reads 0.
int32_t ganzzahl_aus_text(const std::string& text) { return entry_as_int32(text).value_or(0); }

}  // namespace galvora
