// ZNImage::DoIt after the clone: the thumbnail (from the clone or the
// original, no enlarging unless allowed, filled out to its box on request)
// and the preview drawn centred into the picture box.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/worker_threads.h"
#include "image/picture_io.h"
#include "image/resize_image.h"
#include "picture/exif_orientation.h"
#include "picture/file_facts.h"
#include "picture/scale_factor.h"
#include "picture/zn_image.h"
#include "picture/zn_image_run.h"

namespace galvora {
namespace {

// The filter of thumbnails and previews ("Linear 2x2").
constexpr int32_t kThumbFilter = -2;

// thumb laid in the middle of a box_width x box_height block of colour; a
// spare pixel goes to the right and bottom margin.
PictureBuffer fill_box(const PictureBuffer& thumb, int32_t box_width, int32_t box_height, int32_t colour) {
    PictureBuffer box = PictureBuffer::allocate(box_width, box_height);
    const uint8_t rgb[3] = {colour_red(colour), colour_green(colour), colour_blue(colour)};
    for (int32_t y = 0; y < box_height; ++y) {
        uint8_t* row = box.row(y);
        for (int32_t x = 0; x < box_width; ++x) std::memcpy(row + static_cast<size_t>(x) * 3, rgb, 3);
    }
    const int32_t left = (box_width - thumb.width()) / 2;
    const int32_t top = (box_height - thumb.height()) / 2;
    // Clip, so a thumbnail larger than its box (enlarging allowed) still fits.
    const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int32_t x1 = std::min(left + thumb.width(), box_width), y1 = std::min(top + thumb.height(), box_height);
    for (int32_t y = y0; y < y1; ++y) {
        if (x1 > x0) {
            std::memcpy(box.pixel(x0, y), thumb.pixel(x0 - left, y - top), static_cast<size_t>(x1 - x0) * 3);
        }
    }
    return box;
}

}  // namespace

void ZNImage::thumbnail_size(int32_t width, int32_t height, int32_t& thumb_width, int32_t& thumb_height) const {
    const double factor = width > 0 && height > 0
                              ? BerechneSkalierung(width, height, thumb_length_, thumb_width_, thumb_height_, thumb_side_)
                              : 0;
    if (factor > 0 && std::isfinite(factor)) {
        const PixelSize size = scaled_size(width, height, factor);
        thumb_width = std::max(size.width, 1);
        thumb_height = std::max(size.height, 1);
    } else {
        // A side choice outside 1 to 4 gives no factor: keep the source size.
        thumb_width = width;
        thumb_height = height;
    }
    if (!thumb_enlarge_ && (thumb_width > width || thumb_height > height)) {
        thumb_width = width;
        thumb_height = height;
    }
}

PixelSize ZNImage::plan_thumbnail(Run& run) {
    ZNImageFile& r = *record_;
    const PixelSize shown = shown_original_size(run);
    int32_t source_width = shown.width, source_height = shown.height;
    if (thumb_from_clone_) {
        if (run.remake_clone) run.remake_thumb = true;
        source_width = r.CDimX;
        source_height = r.CDimY;
    }
    PixelSize size;
    thumbnail_size(source_width, source_height, size.width, size.height);
    const bool fill = thumb_side_ == 4 && thumb_fill_box_;
    const int32_t box_width = fill ? thumb_width_ : size.width;
    const int32_t box_height = fill ? thumb_height_ : size.height;

    // The original's date counts also for a thumbnail made from the clone.
    if (r.TDatum < r.ODatum || r.TDimX != box_width || r.TDimY != box_height) run.remake_thumb = true;
    const Herstellungsurteil made = anders_hergestellt(thumb_dir_, Ausgabeart::thumbnail, run.thumb_path);
    if (made.einstellungen || made.ohne_beleg || (made.aussehen && !run.remake_thumb && look_changed(run)))
        run.remake_thumb = true;
    r.TDimX = box_width;
    r.TDimY = box_height;
    return size;
}

void ZNImage::thumbnail_from_original(const Run& run, PixelSize size, PictureBuffer& out) {
    const PixelSize read = hook_turned(run, size);
    ResizeImage(original_, read.width, read.height, out, kThumbFilter);
    orient_upright(out, run.left_to_hook);
}

void ZNImage::keep_thumbnail(Run& run, PixelSize size, PreparedPixels& keep) {
    PictureBuffer resized;
    ErrorInfo error;
    if (!run_guarded(
            [&] {
                thumbnail_from_original(run, size, resized);
                resized.fit_block();
            },
            error, "ResizeImage"))
        return;
    keep.thumb_source = PreparedPixels::Source{run.original_identity, run.orientation, run.read_need};
    keep.thumb_size = size;
    keep.thumbnail = std::move(resized);
    keep.colour_profile_not_used = !profile_not_used_.empty();
}

bool ZNImage::take_prepared_thumbnail(Run& run, PixelSize need, PixelSize size) {
    PreparedPixels* p = run.prepared.get();
    if (p == nullptr || p->thumbnail.empty()) return false;
    if (!(p->thumb_source == PreparedPixels::Source{run.original_identity, run.orientation, need}) ||
        !(p->thumb_size == size))
        return false;
    thumbnail_ = std::move(p->thumbnail);
    if (p->colour_profile_not_used) profile_not_used_ = run.original_path;
    return true;
}

bool ZNImage::make_thumbnail(Run& run) {
    ZNImageFile& r = *record_;
    const PixelSize size = plan_thumbnail(run);
    const int32_t thumb_width = size.width, thumb_height = size.height;
    const bool fill = thumb_side_ == 4 && thumb_fill_box_;
    if (!run.remake_thumb) return true;

    thumbnail_.release();
    ErrorInfo error;
    const PictureBuffer* source = &original_;
    bool prepared = false;
    if (thumb_from_clone_) {
        // The clone was kept or copied: read it back, no larger than needed.
        if (clone_.empty() && !read_clone(run, thumb_width, thumb_height)) return false;
        source = &clone_;
    } else if (original_.empty()) {
        // The original as the clone took it (its pixels made before the
        // turn), else as the thumbnail alone needs it.
        const PixelSize need = run.read_need.width > 0 ? run.read_need : hook_turned(run, size);
        prepared = take_prepared_thumbnail(run, need, size);
        if (!prepared && !read_original(run, need.width, need.height)) return false;
    }

    if (!prepared) {
        PictureBuffer resized;
        const bool ok = run_guarded(
            [&] {
                if (source == &original_)
                    thumbnail_from_original(run, size, resized);
                else
                    ResizeImage(*source, thumb_width, thumb_height, resized, kThumbFilter);
            },
            error, "ResizeImage");
        thumbnail_ = std::move(resized);
        if (!ok) return fail(run, run.thumb_path, error);
    }

    if (fill && (thumb_width != thumb_width_ || thumb_height != thumb_height_)) {
        const int32_t colour = thumb_fill_average_ ? GetAverageColour(thumbnail_) : thumb_fill_colour_;
        if (!run_guarded([&] { thumbnail_ = fill_box(thumbnail_, thumb_width_, thumb_height_, colour); }, error,
                         "FillSolidRect")) {
            return fail(run, run.thumb_path, error);
        }
    }

    // A thumbnail folder that leads back to the pictures (through a link) must
    // not let the thumbnail take the original's place.
    if (same_file(run.original_file, run.thumb_path)) {
        return fail(run, run.thumb_path, ErrorInfo{75, "DoIt", "The thumbnail would replace its original"});
    }
    // Thumbnails are never progressive and never size-limited, and carry no metadata.
    if (!run_guarded(
            [&] { WriteImage(run.thumb_path, r.TBildtyp, thumbnail_, thumb_quality_, 0, false, 1, thumb_quality_used_); },
            error, "WriteImage")) {
        return fail(run, run.thumb_path, error);
    }
    // As for the clone: a folder made since the question records it now.
    anders_hergestellt(thumb_dir_, Ausgabeart::thumbnail);
    thumb_made_ = true;
    return true;
}

bool ZNImage::draw_preview(Run& run) {
    if (picture_box_ == nullptr || !thumb_on_ || thumbnail_.empty()) return true;
    // Made ahead of its turn, the picture shows in the box only in its turn,
    // as the pictures come one after another; none when its turn never comes.
    if (TurnGate* gate = current_turn_gate(); gate != nullptr && !gate->wait_for_turn()) return true;
    ZNImageFile& r = *record_;
    const float box_width = picture_box_->scale_width();
    const float box_height = picture_box_->scale_height();
    int32_t width = thumbnail_.width(), height = thumbnail_.height();
    if (!(box_width >= r.TDimX && box_height >= r.TDimY)) {
        const double factor = BerechneSkalierung(r.TDimX, r.TDimY, 0, round_half_even(box_width),
                                                 round_half_even(box_height), 4);
        const PixelSize size = scaled_size(r.TDimX, r.TDimY, factor);
        width = std::max(size.width, 1);
        height = std::max(size.height, 1);
        PictureBuffer resized;
        ErrorInfo error;
        if (!run_guarded([&] { ResizeImage(thumbnail_, width, height, resized, kThumbFilter); }, error,
                         "ResizeImage")) {
            return fail(run, run.thumb_path, error);
        }
        thumbnail_ = std::move(resized);
    }
    picture_box_->clear();
    const int32_t x = round_half_even((box_width - width) / 2.0);
    const int32_t y = round_half_even((box_height - height) / 2.0);
    if (!picture_box_->draw_rgb(thumbnail_, x, y, width, height)) {
        return fail(run, run.thumb_path,
                    imaging_error(ImagingFault::general, "ZNImage.DoIt", "IS_StretchDrawRGB").info());
    }
    return true;
}

}  // namespace galvora
