#include "effects/image_stamp_draw.h"

#include "effects/effect_scale.h"
#include "image/draw_image.h"
#include "image/resize_image.h"

namespace galvora {

// The stretched stamp is resampled with "Linear 2x2", the filter the clone
// options offer under that name.
constexpr int32_t kStretchFilter = -2;

ErrorInfo DrawImageStamp(PictureBuffer& picture, const CImageStamp* stamp, double scale) {
    if (stamp == nullptr || picture.empty()) return {};
    if (stamp->pRGB().empty()) {
        ErrorInfo load_error{stamp->ErrNumber(), stamp->ErrSource(), stamp->ErrDescription()};
        // A stamp without a picture is always an error, even if its record
        // says otherwise.
        if (load_error.empty()) load_error = {1000, "CImageStamp:Name", "Missing Imagestamp-Name"};
        return load_error;
    }
    if (stamp->Strecken() == 1) {
        PictureBuffer stretched;
        AlphaPlane stretched_alpha;
        try {
            ResizeImageWithAlpha(stamp->pRGB(), stamp->Alpha(), picture.width(), picture.height(), stretched,
                                 stretched_alpha, kStretchFilter);
        } catch (const GalvoraError& e) {
            return e.info();  // the overlay is left out: there is no stretched stamp to lay
        }
        return DrawImage(picture, stretched, 0, 0, stamp->deckkraft(), stamp->TransparenteFarbeNutzen(),
                         stamp->TransparenteFarbe(), stamp->TransparenzFarbtoleranz(), stretched_alpha);
    }
    // Drawn smaller, the stamp's picture is resampled to its smaller size.
    const PictureBuffer* pixels = &stamp->pRGB();
    const AlphaPlane* alpha = &stamp->Alpha();
    PictureBuffer shrunk;
    AlphaPlane shrunk_alpha;
    const int32_t width = scaled_measure(stamp->Breite(), scale), height = scaled_measure(stamp->Höhe(), scale);
    if (width != stamp->Breite() || height != stamp->Höhe()) {
        try {
            ResizeImageWithAlpha(*pixels, *alpha, width, height, shrunk, shrunk_alpha, kStretchFilter);
        } catch (const GalvoraError& e) {
            return e.info();
        }
        pixels = &shrunk;
        alpha = &shrunk_alpha;
    }
    int32_t x = 0, y = 0;
    stamp_position(stamp->Position(), scaled_measure(stamp->OffsetX(), scale), scaled_measure(stamp->OffsetY(), scale),
                   picture.width(), picture.height(), width, height, x, y);
    return DrawImage(picture, *pixels, x, y, stamp->deckkraft(), stamp->TransparenteFarbeNutzen(),
                     stamp->TransparenteFarbe(), stamp->TransparenzFarbtoleranz(), *alpha);
}

}  // namespace galvora
