/*
 * Lays one picture (the stamp) over another with an opacity in percent, either whole or with one
 * colour left out within a tolerance, and with an optional alpha plane for the stamp. It also
 * works out where a stamp of a given size lands on one of nine anchor positions, shifted by
 * offsets.
 */
#include "image/draw_image.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "image/imaging_error.h"
#include "image/pixel/draw.h"

namespace galvora {

// Returns an empty ErrorInfo on success. The error names the overlay it would have used when
// either picture is empty, or when the alpha plane is neither empty nor exactly one byte per stamp
// pixel (a 4×3 stamp needs 12).
ErrorInfo DrawImage(PictureBuffer& target, const PictureBuffer& stamp, int32_t x, int32_t y, int32_t opacity,
                    int32_t use_transparent_colour, int64_t transparent_colour, int32_t tolerance,
                    const AlphaPlane& alpha) {
    const bool transparent = use_transparent_colour == 1;
    const bool alpha_fits = alpha.empty() || alpha.size() == static_cast<size_t>(stamp.width()) * stamp.height();
    if (target.empty() || stamp.empty() || !alpha_fits) {
        return ErrorInfo{imaging_error_number(ImagingFault::bad_argument), "DrawImage",
                         transparent ? "IS_OverlayRGBTrans" : "IS_OverlayImage"};
    }
    const uint8_t* own_alpha = alpha.empty() ? nullptr : alpha.data();
    if (transparent) {
        // Percent becomes a fraction: an opacity of 50 gives 0.5.
        overlay_transparent(target, stamp, x, y, opacity / 100.0, transparent_colour, tolerance, own_alpha);
    } else {
        overlay_image(target, stamp, x, y, opacity / 100.0, own_alpha);
    }
    return {};
}

namespace {

int32_t round_half_even(double v) {
    // nearbyint rounds by the current mode, which is to-nearest-even unless
    // someone changed it; set it explicitly to be sure.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    // The caller's rounding mode is put back. The result under to-nearest-even: 25.5 gives 26,
    // 24.5 gives 24.
    std::fesetround(saved);
    return static_cast<int32_t>(r);
}

}  // namespace

void stamp_position(int32_t position, int32_t offset_x, int32_t offset_y, int32_t width, int32_t height,
                    int32_t stamp_width, int32_t stamp_height, int32_t& x, int32_t& y) {
    // An unknown position puts the stamp at the origin and ignores the offsets.
    if (position < 1 || position > 9) {
        x = 0;
        y = 0;
        return;
    }
    // In double precision and saturated: offsets come from profile settings and may be anything.
    const auto fit = [](double v) { return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); };
    // The positions read row by row in a 3×3 grid. For example, 5 is column 1, row 1 (the centre);
    // 9 is column 2, row 2.
    const int column = (position - 1) % 3, row = (position - 1) / 3;
    const double free_x = static_cast<double>(width) - stamp_width, free_y = static_cast<double>(height) - stamp_height;
    switch (column) {
        case 0: x = offset_x; break;
        // For example, a width of 101 with a stamp of 50 leaves 51. Half of that is 25.5, which
        // rounds to 26.
        case 1: x = round_half_even(std::clamp(free_x / 2.0 + offset_x, -2147483648.0, 2147483647.0)); break;
        default: x = fit(free_x + offset_x); break;
    }
    switch (row) {
        case 0: y = offset_y; break;
        case 1: y = round_half_even(std::clamp(free_y / 2.0 + offset_y, -2147483648.0, 2147483647.0)); break;
        default: y = fit(free_y + offset_y); break;
    }
}

}  // namespace galvora
