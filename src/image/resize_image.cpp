/*
 * Resizes three-byte picture buffers, optionally together with an alpha plane, and finds a
 * picture's mean colour by resampling it to one pixel. ResizeImage allocates the target and copies
 * when the size is unchanged. Otherwise it calls resample, with the mode from
 * resize_mode_for_filter when shrinking in both directions. ResizeImageWithAlpha wraps two
 * ResizeImage calls between premultiplying and unpremultiplying the colours.
 */
#include "image/resize_image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "image/imaging_error.h"
#include "image/pixel/resample.h"

namespace galvora {

// Codes outside -2..13 fall back to 14, so 20 gives 14, while 0 passes through as 0.
int resize_mode_for_filter(int32_t filter_code) {
    switch (filter_code) {
        case -2: return 14;
        case -1: return 15;
        case 0: case 1: case 2: case 3: case 4: case 5: case 6:
        case 7: case 8: case 9: case 10: case 11: case 12: case 13: return filter_code;
        default: return 14;
    }
}

void ResizeImage(const PictureBuffer& source, int32_t target_width, int32_t target_height, PictureBuffer& target,
                 int32_t filter_code) {
    try {
        // Every pixel is written below (copied or resampled), so the block
        // is not cleared first; the error path still gets a cleared one.
        target = source.empty() ? PictureBuffer::allocate(target_width, target_height)
                                : PictureBuffer::allocate_for_overwrite(target_width, target_height);
    } catch (const ImagingFailure&) {
        target.release();
        throw GalvoraError(kImagingErrorBase, "ResizeImage", "GlobalAlloc");
    }
    // The same size with a nonempty source is a straight byte copy, with no resampling and no
    // filter.
    if (source.width() == target_width && source.height() == target_height && !source.empty()) {
        std::memcpy(target.data(), source.data(), source.size_bytes());
        return;
    }
    // Shrinking needs both sides to get smaller: a 100 x 50 source going to 60 x 60 is resampled
    // bilinearly, and its error text then omits the filter.
    const bool shrinking = source.width() > target_width && source.height() > target_height;
    const std::string description =
        shrinking ? "IS_ResizeImage(" + std::to_string(filter_code) + ")" : std::string("IS_ResizeImage");
    // The empty source is reported only after allocation, so the caller still holds a cleared
    // target of the requested size.
    if (source.empty()) throw imaging_error(ImagingFault::bad_argument, "ResizeImage", description);
    try {
        resample(source, target, shrinking ? resize_mode_for_filter(filter_code) : resample_mode::bilinear);
    } catch (const std::bad_alloc&) {
        throw imaging_error(ImagingFault::out_of_memory, "ResizeImage", description);
    }
}

void ResizeImageWithAlpha(const PictureBuffer& source, const AlphaPlane& alpha, int32_t target_width,
                          int32_t target_height, PictureBuffer& target, AlphaPlane& target_alpha, int32_t filter_code) {
    // Cleared first, so target_alpha stays empty on the opaque path and on any error thrown below.
    target_alpha.clear();
    if (alpha.empty()) {
        ResizeImage(source, target_width, target_height, target, filter_code);
        return;
    }
    // The plane must hold exactly one byte per source pixel.
    if (alpha.size() != static_cast<size_t>(source.width()) * source.height())
        throw imaging_error(ImagingFault::bad_argument, "ResizeImage", "IS_ResizeImage");
    // Colours weighted by their alpha, and the alpha itself as a grey
    // picture, each resampled alike.
    PictureBuffer weighted = source.copy();
    PictureBuffer grey = PictureBuffer::allocate(source.width(), source.height());
    uint8_t* c = weighted.data();
    uint8_t* g = grey.data();
    for (const uint8_t a : alpha) {
        // Colours are premultiplied with rounding: colour 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100.
        for (int k = 0; k < 3; ++k, ++c) *c = static_cast<uint8_t>((*c * a + 127) / 255);
        g[0] = g[1] = g[2] = a;
        g += 3;
    }
    PictureBuffer grey_resized;
    ResizeImage(weighted, target_width, target_height, target, filter_code);
    ResizeImage(grey, target_width, target_height, grey_resized, filter_code);
    // One alpha byte per target pixel, taken from the red byte of the resized grey picture, whose
    // three channels start out equal.
    target_alpha.resize(static_cast<size_t>(target.width()) * target.height());
    c = target.data();
    const uint8_t* r = grey_resized.data();
    for (uint8_t& a : target_alpha) {
        a = *r;
        r += 3;
        // Dividing by the resized alpha undoes the weighting: 100 at alpha 128 gives (25500 + 64)
        // / 128 = 199, capped at 255, and fully transparent pixels get colour 0.
        for (int k = 0; k < 3; ++k, ++c) *c = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (*c * 255 + a / 2) / a));
    }
}

int32_t GetAverageColour(const PictureBuffer& buffer) {
    if (buffer.empty()) return 0;
    try {
        PictureBuffer one = PictureBuffer::allocate(1, 1);
        // The area-average resample into a 1 x 1 buffer produces the one pixel whose colour is
        // returned.
        resample(buffer, one, resample_mode::area_average);
        const uint8_t* p = one.data();
        return static_cast<int32_t>(make_colour(p[0], p[1], p[2]));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace galvora
