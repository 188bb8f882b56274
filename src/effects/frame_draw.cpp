/*
 * Draws the three kinds of frame a border describes. Inner frames are painted onto the picture as
 * bands or around an ellipse. Outer frames lay the picture on a larger canvas of one colour, and
 * picture frames lay it on a canvas tiled or stretched from the frame's own picture. ApplyBorder
 * scales the frame width and margins once through scaled_measure and then picks the kind.
 * border_output_size predicts the size of the growing kinds with the same canvas_for. Position is
 * a bit set of sides (top 1, right 2, bottom 4, left 8); 0 draws nothing.
 */
#include "effects/frame_draw.h"

#include <algorithm>
#include <limits>

#include "effects/effect_scale.h"
#include "image/current_image.h"
#include "image/imaging_error.h"
#include "image/pixel/draw.h"
#include "image/resize_image.h"

namespace galvora {

namespace {

constexpr int32_t kSideTop = 1, kSideRight = 2, kSideBottom = 4, kSideLeft = 8;
constexpr int32_t kStretchFilter = -2;  // "Linear 2x2"

// Clamps a 64-bit band coordinate into int32, so a band edge computed past that range reaches the
// drawing call as the nearest representable value.
int32_t saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The frame's width and margins in pixels, at the scale it is drawn at.
struct FrameMeasures {
    int32_t width, left, right, top, bottom;
};

FrameMeasures measures_of(const CBorder& border, double scale) {
    return {scaled_measure(border.Breite(), scale), scaled_measure(border.OffsetLinks(), scale),
            scaled_measure(border.OffsetRechts(), scale), scaled_measure(border.OffsetOben(), scale),
            scaled_measure(border.OffsetUnten(), scale)};
}

void draw_inner_bands(PictureBuffer& picture, const CBorder& border, const FrameMeasures& m) {
    // At most four bands, one per side.
    FrameBand bands[4];
    const int count = inner_frame_bands(picture.width(), picture.height(), border.Position(), m.width, m.left,
                                        m.right, m.top, m.bottom, bands);
    // Each band is filled with the frame colour at opacity deckkraft / 100; for example, 50 gives
    // 0.5.
    for (int i = 0; i < count; ++i)
        fill_transparent_rect(picture, saturate(bands[i].left), saturate(bands[i].top), saturate(bands[i].right),
                              saturate(bands[i].bottom), border.Farbe(), border.deckkraft() / 100.0);
}

void draw_inner_ellipse(PictureBuffer& picture, const CBorder& border, const FrameMeasures& m) {
    // The ellipse is centred and inset by the frame width on each axis; for example, a 200 x 100
    // picture with width 10 gives semi-axes 90 and 40.
    const int64_t cx = picture.width() / 2, cy = picture.height() / 2, b = m.width;
    // A frame reaching half the shorter side leaves no ellipse, and nothing is drawn.
    if (cx <= b || cy <= b) return;
    draw_outside_ellipse(picture, border.Farbe(), static_cast<int32_t>(cx), static_cast<int32_t>(cy),
                         saturate(cx - b), saturate(cy - b), border.deckkraft() / 100.0);
}

// The canvas of an outer or picture frame and where the picture lands on it.
struct Canvas {
    int64_t width = 0, height = 0, x = 0, y = 0;
};

Canvas canvas_for(int64_t width, int64_t height, const CBorder& border, const FrameMeasures& m) {
    // A negative width would cut the picture instead of framing it.
    const int64_t b = std::max<int32_t>(m.width, 0);
    const int32_t sides = border.Position();
    Canvas c;
    // Margins play no part here. For example, a 100 x 80 picture with a 10-pixel frame on top and
    // left (sides 9) gives a 110 x 90 canvas with the picture at (10, 10).
    c.width = width + ((sides & kSideRight) ? b : 0) + ((sides & kSideLeft) ? b : 0);
    c.height = height + ((sides & kSideTop) ? b : 0) + ((sides & kSideBottom) ? b : 0);
    c.x = (sides & kSideLeft) ? b : 0;
    c.y = (sides & kSideTop) ? b : 0;
    return c;
}

Canvas canvas_for(const PictureBuffer& picture, const CBorder& border, const FrameMeasures& m) {
    return canvas_for(picture.width(), picture.height(), border, m);
}

// A zero-filled canvas of the frame's size, or an empty buffer when it cannot be had.
PictureBuffer allocate_canvas(const Canvas& c) {
    // Sizes beyond int32 and failed allocations give an empty buffer, which every caller takes as
    // drawing no frame, with the picture unchanged.
    if (c.width > std::numeric_limits<int32_t>::max() || c.height > std::numeric_limits<int32_t>::max()) return {};
    try {
        return PictureBuffer::allocate(static_cast<int32_t>(c.width), static_cast<int32_t>(c.height));
    } catch (const ImagingFailure&) {
        return {};
    }
}

void place_picture(PictureBuffer& picture, PictureBuffer& canvas, const Canvas& c) {
    // The picture is laid fully opaque at its offset, then the canvas replaces it, so the buffer
    // takes the canvas's size.
    overlay_image(canvas, picture, static_cast<int32_t>(c.x), static_cast<int32_t>(c.y), 1.0);
    picture = std::move(canvas);
}

void apply_outer_frame(PictureBuffer& picture, const CBorder& border, const FrameMeasures& m) {
    // With FarbePassend 1 the frame takes the picture's average colour, measured before the
    // picture is placed on the canvas.
    const int64_t colour = border.FarbePassend() == 1 ? GetAverageColour(picture) : border.Farbe();
    const Canvas c = canvas_for(picture, border, m);
    PictureBuffer canvas = allocate_canvas(c);
    if (canvas.empty()) return;
    // The whole canvas is filled first; the picture then covers its own part.
    fill_solid_rect(canvas, 0, 0, canvas.width(), canvas.height(), colour);
    place_picture(picture, canvas, c);
}

ErrorInfo apply_picture_frame(PictureBuffer& picture, const CBorder& border, const FrameMeasures& m, double scale) {
    const PictureBuffer* tile = &border.pRGB();
    // A frame picture the read gate refused is an error of the clone; one
    // that is simply not loaded draws nothing.
    if (tile->empty() && border.BildAbgewiesen())
        return ErrorInfo{border.ErrNumber(), border.ErrSource(), border.ErrDescription()};
    if (tile->empty()) return {};
    const Canvas c = canvas_for(picture, border, m);
    PictureBuffer canvas;
    if (border.Bildverteilung() == 0) {
        // Copies of the frame picture row by row from the top-left corner,
        // the last ones in each row and column cut at the edges; a frame
        // drawn smaller lays smaller copies.
        PictureBuffer shrunk;
        // For example, a 64 x 48 frame picture at scale 0.5 is shrunk to 32 x 24 before tiling; at
        // scale 1 the loaded picture is used as it is.
        const int32_t tile_width = scaled_measure(tile->width(), scale);
        const int32_t tile_height = scaled_measure(tile->height(), scale);
        if (tile_width != tile->width() || tile_height != tile->height()) {
            try {
                ResizeImage(*tile, tile_width, tile_height, shrunk, kStretchFilter);
            } catch (const GalvoraError& e) {
                return e.info();
            }
            tile = &shrunk;
        }
        const PictureBuffer& frame = *tile;
        canvas = allocate_canvas(c);
        if (canvas.empty()) return {};
        // Tiles step by the frame picture's own size, starting at 0, so the first copy sits at the
        // canvas's top-left corner.
        for (int64_t ty = 0; ty < canvas.height(); ty += frame.height())
            for (int64_t tx = 0; tx < canvas.width(); tx += frame.width())
                overlay_image(canvas, frame, static_cast<int32_t>(tx), static_cast<int32_t>(ty), 1.0);
    } else {
        // Any other distribution stretches the frame picture over the whole canvas; a canvas
        // beyond int32 draws no frame and is no error.
        if (c.width > std::numeric_limits<int32_t>::max() || c.height > std::numeric_limits<int32_t>::max()) return {};
        try {
            ResizeImage(*tile, static_cast<int32_t>(c.width), static_cast<int32_t>(c.height), canvas, kStretchFilter);
        } catch (const GalvoraError& e) {
            return e.info();
        }
    }
    place_picture(picture, canvas, c);
    return {};
}

}  // namespace

// Bands are given as left, top, right and bottom inside the margins. Top and bottom keep their
// corners and the sides stop short of them, so no corner is painted twice. For example, 100 x 80,
// all sides, band 5 and margins 0 give top (0,0,100,5), right (95,5,100,80), bottom (0,75,95,80)
// and left (0,5,5,75).
int inner_frame_bands(int64_t width, int64_t height, int32_t sides, int64_t band, int64_t margin_left,
                      int64_t margin_right, int64_t margin_top, int64_t margin_bottom, FrameBand bands[4]) {
    const int64_t w = width, h = height, b = band, l = margin_left, r = margin_right, t = margin_top,
                  u = margin_bottom;
    const bool top = sides & kSideTop, right = sides & kSideRight, bottom = sides & kSideBottom, left = sides & kSideLeft;
    int n = 0;
    if (top) bands[n++] = {l, t, w - r, t + b};
    if (right) bands[n++] = {w - r - b, top ? t + b : t, w - r, h - u};
    if (bottom) bands[n++] = {l, h - u - b, right ? w - r - b : w - r, h - u};
    if (left) bands[n++] = {l, top ? t + b : t, l + b, bottom ? h - u - b : h - u};
    return n;
}

void border_output_size(const CBorder& border, int64_t& width, int64_t& height, double scale) {
    if (width <= 0 || height <= 0 || border.Position() == 0) return;
    // An outer frame always grows the picture, but a picture frame only when its picture is
    // loaded, since apply_picture_frame draws nothing without one.
    const bool grows = border.RahmenArt() == 1 || (border.RahmenArt() == 2 && !border.pRGB().empty());
    if (!grows) return;
    const Canvas c = canvas_for(width, height, border, measures_of(border, scale));
    // A canvas beyond int32 keeps the size, matching ApplyBorder, which then draws no frame.
    if (c.width > std::numeric_limits<int32_t>::max() || c.height > std::numeric_limits<int32_t>::max()) return;
    width = c.width;
    height = c.height;
}

ErrorInfo ApplyBorder(PictureBuffer& picture, const CBorder& border, double scale) {
    // An empty picture or a border with no sides is returned as success with nothing drawn.
    if (picture.empty() || border.Position() == 0) return {};
    const FrameMeasures m = measures_of(border, scale);
    switch (border.RahmenArt()) {
        case 0:
            // InnenrahmenArt 0 draws the bands; any other value draws the ellipse, which uses only
            // the frame width.
            if (border.InnenrahmenArt() == 0) {
                draw_inner_bands(picture, border, m);
            } else {
                draw_inner_ellipse(picture, border, m);
            }
            return {};
        case 1: apply_outer_frame(picture, border, m); return {};
        case 2: return apply_picture_frame(picture, border, m, scale);
        // Unknown kinds draw nothing and report no error.
        default: return {};
    }
}

}  // namespace galvora
