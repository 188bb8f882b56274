// ZNImage::DoIt up to the written clone: the checks of the existing clone and
// thumbnail, the original's facts, the remake decision, and making the clone
// (resize, metadata, "_clone" hook, clone-effect list, write, file date) or
// copying the original unchanged.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "effects/effect_dispatch.h"
#include "effects/frame_draw.h"
#include "foundation/ole_date.h"
#include "image/colour_profile.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "image/resize_image.h"
#include "picture/exif_orientation.h"
#include "picture/file_facts.h"
#include "picture/jpeg_markers_of.h"
#include "picture/metadata_free_copy.h"
#include "picture/scale_factor.h"
#include "picture/script_hooks.h"
#include "picture/zn_image.h"
#include "picture/zn_image_run.h"
#include "profile/clone_effect_list.h"
#include "profile/profile_lists.h"

namespace galvora {
namespace {

int32_t clamp_bytes(int64_t bytes) {
    return static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
}

// Size of a picture of width x height scaled by factor; a side never
// shrinks to nothing, and a side choice that gives no factor keeps the size.
PixelSize target_size(int32_t width, int32_t height, double factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return {width, height};
    PixelSize size = scaled_size(width, height, factor);
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    return size;
}

// The size a clone of size has after the clone-effect list, its frames and
// stamps drawn at scale: outer and picture frames, drop shadows and quarter
// turns change it; stamps and the other effects do not.
PixelSize size_after_effects(const CCloneEffekte& list, PixelSize size, double scale) {
    int64_t width = size.width, height = size.height;
    for (long i = 1; i <= list.count(); ++i) {
        const std::shared_ptr<CCloneEffekt> item = list.item(i);
        if (!item) continue;
        if (item->art() == CCloneEffekt::Art::Border) {
            border_output_size(static_cast<const CBorder&>(*item), width, height, scale);
        } else if (item->art() == CCloneEffekt::Art::BildEffekt) {
            effect_output_size(static_cast<const CBildEffekt&>(*item), width, height);
        }
    }
    return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// What a clone copied from its original leaves out: nothing while the
// photo's metadata is kept; else its metadata (picture/metadata_free_copy.h).
CopyRewrite copy_rewrite(bool keep_metadata, int32_t type) {
    if (keep_metadata) return nullptr;
    return metadata_free_rewrite(type);
}

}  // namespace

PixelSize ZNImage::resize_target() const { return clone_size_of({record_->ODimX, record_->ODimY}); }

PixelSize ZNImage::clone_size_of(PixelSize original) const {
    const double factor =
        BerechneSkalierung(original.width, original.height, clone_length_, clone_width_, clone_height_, clone_side_);
    if (!clone_enlarge_ && factor > 1) return original;
    return target_size(original.width, original.height, factor);
}

double ZNImage::effect_scale_of(PixelSize original) const {
    if (clone_enlarge_ || clone_side_ == 0) return 1;
    const double factor =
        BerechneSkalierung(original.width, original.height, clone_length_, clone_width_, clone_height_, clone_side_);
    return factor > 1 && std::isfinite(factor) ? 1 / factor : 1;
}

uint64_t ZNImage::memory_need(bool shared) const {
    if (!record_) return 0;
    const ZNImageFile& r = *record_;
    const auto bytes = [](PixelSize size) {
        return static_cast<uint64_t>(std::max(size.width, 0)) * static_cast<uint64_t>(std::max(size.height, 0)) * 3;
    };
    // A resize holds its result and, per band of rows, the source rows the
    // band reaches resampled along the rows (four bytes a sample).
    const auto resized = [&](PixelSize to, PixelSize from) {
        const uint64_t rows = 32 * static_cast<uint64_t>(std::max(from.height, 1)) / std::max(to.height, 1) + 8;
        return bytes(to) + rows * static_cast<uint64_t>(std::max(to.width, 1)) * 12;
    };
    // The decoder's tables and rows, the metadata, the effects' own rows.
    constexpr uint64_t kBase = uint64_t{4} << 20;
    // The sizes in the record are those of the file as stored until the
    // picture's facts are taken over (OAusrichtung set), upright after.
    const int32_t orientation = r.OAusrichtung;
    const PixelSize stored{r.ODimX, r.ODimY};
    const PixelSize upright = orientation_swaps_sides(orientation) ? PixelSize{r.ODimY, r.ODimX} : stored;
    const CCloneEffekte& list = effects_ != nullptr ? *effects_ : WorkingCloneEffects();

    // The clone: resized from the original, through the effects.
    const bool copied = r.OBildtyp == r.CBildtyp && !clone_effects_on_ && clone_side_ == 0 &&
                        !script_function_defined("_clone") && r.OKopieZeigtAusrichtung;
    const bool clone_decodes = clone_on_ && !copied;
    const PixelSize clone = clone_decodes && clone_side_ != 0 ? clone_size_of(upright) : upright;
    const PixelSize clone_after =
        clone_decodes && clone_effects_on_ ? size_after_effects(list, clone, effect_scale_of(upright)) : clone;
    // The thumbnail: from the clone, or from the original (or its copy).
    const bool thumb_from_clone = thumb_on_ && thumb_from_clone_ && clone_on_;
    PixelSize thumb;
    if (thumb_on_) {
        const PixelSize source = thumb_from_clone ? clone_after : upright;
        thumbnail_size(source.width, source.height, thumb.width, thumb.height);
    }
    const PixelSize box{std::max(thumb.width, thumb_side_ == 4 && thumb_fill_box_ ? thumb_width_ : 0),
                        std::max(thumb.height, thumb_side_ == 4 && thumb_fill_box_ ? thumb_height_ : 0)};

    // The original is read once, no larger than its largest need.
    PixelSize need;
    if (clone_decodes) need = clone;
    if (thumb_on_ && !(thumb_from_clone && clone_decodes)) {
        need.width = std::max(need.width, thumb.width);
        need.height = std::max(need.height, thumb.height);
    }
    PixelSize read;
    uint64_t reading = 0;  // while the original is read
    if (need.width > 0) {
        // The file is read as stored: the sizes asked for turn with it.
        const bool sideways = orientation_swaps_sides(orientation);
        const PixelSize asked = sideways ? PixelSize{need.height, need.width} : need;
        const ReadMemory m = read_memory_need(r.OBildtyp, stored.width, stored.height, r.OBytes, r.ODekoderBytes,
                                              asked.width, asked.height, shared);
        read = sideways ? PixelSize{m.height, m.width} : PixelSize{m.width, m.height};
        // A quarter or half turn stands it upright in a copy.
        const bool turned = orientation == 3 || orientation >= 5;
        reading = std::max(m.bytes, turned ? 2 * bytes(read) : 0);
    }
    const uint64_t original = need.width > 0 ? bytes(read) : 0;
    // Beside the original read: the clone resized; then each effect's
    // result beside its source (and an image stamp stretched to the clone),
    // or the clone beside the encoder's store of its coefficients.
    uint64_t clone_peak = 0;
    if (clone_decodes) clone_peak = std::max(resized(clone, read), 3 * std::max(bytes(clone), bytes(clone_after)));
    // Then the thumbnail beside the clone: resized, and filled out to its box.
    uint64_t thumb_peak = 0;
    if (thumb_on_) {
        const PixelSize source = thumb_from_clone && clone_decodes ? clone_after : read;
        thumb_peak = (clone_decodes ? bytes(clone_after) : 0) + resized(thumb, source) + bytes(box);
    }
    // The original's colour profile: its bytes and what lcms2 builds of
    // them, as the original is read (and as its look or the clone's markers
    // are judged by it).
    const uint64_t profile =
        r.OFarbprofilBytes > 0 ? colour_profile_memory(static_cast<size_t>(r.OFarbprofilBytes)) : 0;
    // A JPEG clone that keeps the data of a TIFF or camera RAW file takes it
    // from the file's leading bytes (up to 16 MB), read with its head.
    const bool tiff_head = clone_on_ && copy_metadata_ && r.CBildtyp == picture_type::jpeg &&
                           (r.OBildtyp == picture_type::tiff || r.OBildtyp == picture_type::camera_raw);
    const uint64_t head = tiff_head ? std::min<uint64_t>(static_cast<uint64_t>(std::max(r.OBytes, 0)), 16u << 20) : 0;
    return kBase + profile + std::max({head, reading, original + std::max(clone_peak, thumb_peak)});
}

bool ZNImage::fail(Run&, const std::string& path, ErrorInfo error) {
    err_image_ = path;
    error_ = std::move(error);
    if (error_.number == 0) error_.number = 1000;  // a failure always carries a number
    return false;
}

bool ZNImage::fail(Run& run, const std::string& path, const GalvoraError& error) { return fail(run, path, error.info()); }

bool ZNImage::DoIt() {
    reset();
    error_.clear();
    clone_rotated_ = false;
    clone_made_ = false;
    thumb_made_ = false;
    profile_not_used_.clear();
    Run run;
    run.prepared = std::move(prepared_);
    if (!record_) return fail(run, "", ErrorInfo{91, "ZNImage.DoIt", "ImageFile"});
    if (record_->CDateiname.empty()) record_->CDateiname = record_->ODateiname;

    if (!check_existing(run) || !read_original_facts(run)) return false;

    ZNImageFile& r = *record_;
    if (clone_on_) {
        decide_clone(run);
        if (run.remake_clone && !make_clone(run)) return false;
    } else {
        // The original serves as the clone.
        r.CBytes = r.OBytes;
        r.CDatum = r.ODatum;
        r.CDimX = r.ODimX;
        r.CDimY = r.ODimY;
    }
    if (thumb_on_ && !make_thumbnail(run)) return false;
    if (!draw_preview(run)) return false;
    error_.clear();
    return true;
}

bool ZNImage::can_be_made(PreparedPixels* keep) {
    reset();
    error_.clear();
    profile_not_used_.clear();
    Run run;
    if (!record_) return fail(run, "", ErrorInfo{91, "ZNImage.DoIt", "ImageFile"});
    if (record_->CDateiname.empty()) record_->CDateiname = record_->ODateiname;
    if (!check_existing(run) || !read_original_facts(run)) return false;
    // A format decoded to learn its size is made from that decoding in turn.
    if (!original_.empty()) keep = nullptr;
    // A clone made from the original decodes it; one copied or kept does not.
    bool clone_decoded = false;
    if (clone_on_) {
        decide_clone(run);
        clone_decoded = run.remake_clone && !run.copy_only;
    }
    // A clone to be written in a kind no encoder writes (a camera RAW or a
    // Photo CD kept in its kind) would fail at its write: known here, so the
    // picture, which is named, leaves the pages before they are planned.
    if (clone_decoded && !writes_type(record_->CBildtyp))
        return fail(run, run.original_path, unwritable_type_error());
    if (clone_decoded) {
        const PixelSize need = clone_read_size(run);
        if (!read_original(run, need.width, need.height)) return false;
        if (keep != nullptr) keep_clone(run, *keep);
    }
    if (thumb_on_) {
        const PixelSize size = plan_thumbnail(run);
        if (run.remake_thumb && !(thumb_from_clone_ && clone_decoded)) {
            // A clone copied in this call holds the original's own bytes.
            const bool kept_clone = thumb_from_clone_ && !run.remake_clone;
            const PixelSize need = kept_clone ? size : hook_turned(run, size);
            if (kept_clone ? !read_clone(run, need.width, need.height)
                           : original_.empty() && !read_original(run, need.width, need.height))
                return false;
            if (keep != nullptr && !thumb_from_clone_) keep_thumbnail(run, size, *keep);
        }
    }
    reset();
    return true;
}

PixelSize ZNImage::clone_read_size(const Run& run) const {
    PixelSize need = run.resize_target;
    if (thumb_on_ && !thumb_from_clone_) {
        const PixelSize shown = shown_original_size(run);
        PixelSize thumb;
        thumbnail_size(shown.width, shown.height, thumb.width, thumb.height);
        thumb = hook_turned(run, thumb);
        need.width = std::max(need.width, thumb.width);
        need.height = std::max(need.height, thumb.height);
    }
    return need;
}

namespace {

// The facts of an existing clone or thumbnail: date and length from the file
// system, dimensions through measure. False when the file is missing or
// cannot be read; a damaged file then counts as missing, so it is made again
// rather than kept for ever. Its dimensions read 0 then.
template <class Measure>
bool existing_output(const std::string& path, double& date, int32_t& bytes, int32_t& width, int32_t& height,
                     Measure&& measure) {
    FileFacts facts;
    ErrorInfo ignored;
    if (query_file_facts(path, facts, ignored)) {
        date = facts.date;
        bytes = clamp_bytes(facts.bytes);
        if (run_guarded(measure, ignored, "GetImageDims")) return true;
    }
    width = 0;
    height = 0;
    return false;
}

}  // namespace

bool ZNImage::check_existing(Run& run) {
    ZNImageFile& r = *record_;
    if (clone_on_) {
        run.clone_path = picture_file_path(clone_dir_, r.CDateiname, r.CDateiart);
        const auto measure = [&] {
            // A clone copied unchanged keeps the original's orientation tag;
            // one copied with the photo's metadata while it is not to be kept
            // is made again without it.
            CapturedMetadata meta;
            const bool markers =
                r.CBildtyp == picture_type::jpeg || (r.CBildtyp == picture_type::png && !copy_metadata_);
            StoredOrientation orientation;
            GetImageDims(run.clone_path, r.CBildtyp, r.CDimX, r.CDimY, nullptr, markers ? &meta : nullptr, nullptr,
                         nullptr, &orientation);
            run.clone_orientation = orientation.value;
            run.clone_tells_more = carries_photo_metadata(meta);
            if (orientation_swaps_sides(run.clone_orientation)) std::swap(r.CDimX, r.CDimY);
        };
        if (!existing_output(run.clone_path, r.CDatum, r.CBytes, r.CDimX, r.CDimY, measure)) run.remake_clone = true;
    }
    if (thumb_on_) {
        run.thumb_path = picture_file_path(thumb_dir_, r.TDateiname, r.TDateiart);
        if (!clone_on_) thumb_from_clone_ = false;
        const auto measure = [&] {
            if (picture_box_ != nullptr) {
                // The pixels serve the preview.
                ReadImage(run.thumb_path, r.TBildtyp, thumbnail_, r.TDimX, r.TDimY);
            } else {
                GetImageDims(run.thumb_path, r.TBildtyp, r.TDimX, r.TDimY);
            }
        };
        if (!existing_output(run.thumb_path, r.TDatum, r.TBytes, r.TDimX, r.TDimY, measure)) {
            thumbnail_.release();
            run.remake_thumb = true;
        }
    }
    return true;
}

bool ZNImage::read_original_facts(Run& run) {
    ZNImageFile& r = *record_;
    run.original_path = picture_file_path(original_dir_, r.ODateiname, r.ODateiart);
    // A picture swapped since the scan for a link out of the base folder
    // fails here, like a picture that is not there.
    run.original = Lesetordatei(run.original_path, Lesezweck::bild);
    if (!run.original) return fail(run, run.original_path, file_error(run.original.fehler(), "FileDateTime"));
    run.original_file = run.original.name();
    FileFacts facts;
    ErrorInfo error;
    if (!query_file_facts(run.original_file, facts, error)) return fail(run, run.original_path, error);
    const bool has_metadata = r.OBildtyp == picture_type::jpeg || r.OBildtyp == picture_type::png;
    // A JPEG clone of a picture of another kind made with the photo's data
    // carries what its head tells (picture/jpeg_markers_of.h).
    const bool data_for_jpeg = clone_on_ && copy_metadata_ && r.CBildtyp == picture_type::jpeg &&
                               r.OBildtyp != picture_type::jpeg;
    // The head the collection read, of the file as it still is: its sizes
    // and orientation are taken over (once), and the metadata markers are
    // read when something asks for them. Metafiles and Photo CDs are
    // measured by decoding them here, and a clone that carries the markers
    // reads them here.
    const bool measured_by_head = r.OBildtyp != picture_type::metafile && r.OBildtyp != picture_type::photo_cd &&
                                  r.OBildtyp != picture_type::undetermined;
    const bool read_before = r.OAusrichtung != 0 && measured_by_head && facts.date == r.ODatum &&
                             clamp_bytes(facts.bytes) == r.OBytes && !(clone_on_ && copy_metadata_);
    r.ODatum = facts.date;
    r.OBytes = clamp_bytes(facts.bytes);
    run.original_identity = facts.identity;
    if (read_before) {
        take_orientation(run, std::exchange(r.OAusrichtung, 0));
        metadata_when_asked(run.original_path);
        return true;
    }
    r.OAusrichtung = 0;
    // The header read also captures this picture's own metadata markers, for
    // the metadata lists and for copying into the clone.
    auto meta = std::make_shared<CapturedMetadata>();
    StoredOrientation orientation;
    if (!run_guarded(
            [&] {
                GetImageDims(run.original_file, r.OBildtyp, r.ODimX, r.ODimY, &original_,
                             has_metadata || data_for_jpeg ? meta.get() : nullptr, &r.ODekoderBytes,
                             &r.OFarbprofilBytes, &orientation);
            },
            error, "GetImageDims")) {
        return fail(run, run.original_path, error);
    }
    if (data_for_jpeg) run.jpeg_data = std::make_shared<CapturedMetadata>(jpeg_markers_of(*meta));
    r.OKopieZeigtAusrichtung = orientation.copy_shows_turned;
    take_orientation(run, orientation.value);
    if (has_metadata) {
        if (scripts_see_upright()) show_upright(*meta);
        original_meta_ = meta;
        metadata_.set_source(original_meta_, r.OBildtyp);
    }
    return true;
}

void ZNImage::take_orientation(Run& run, int32_t stored) {
    if (!scripts_see_upright()) {
        run.orientation = 1;
        run.left_to_hook = stored;
        return;
    }
    // A photo taken upright is stored on its side: the picture is what it
    // shows, so its sizes are those of the upright picture.
    run.orientation = stored;
    if (orientation_swaps_sides(stored)) std::swap(record_->ODimX, record_->ODimY);
}

PixelSize ZNImage::shown_original_size(const Run& run) const {
    PixelSize size{record_->ODimX, record_->ODimY};
    if (orientation_swaps_sides(run.left_to_hook)) std::swap(size.width, size.height);
    return size;
}

PixelSize ZNImage::hook_turned(const Run& run, PixelSize size) {
    if (orientation_swaps_sides(run.left_to_hook)) std::swap(size.width, size.height);
    return size;
}

void ZNImage::decide_clone(Run& run) {
    ZNImageFile& r = *record_;
    run.clone_hook = script_function_defined("_clone");
    PixelSize target{r.ODimX, r.ODimY};
    // A picture whose copy would not show turned as it is (browsers differ
    // over its tag, or follow none) is made from its pixels, upright.
    if (r.OBildtyp == r.CBildtyp && !clone_effects_on_ && clone_side_ == 0 && !run.clone_hook &&
        r.OKopieZeigtAusrichtung) {
        run.copy_only = true;
    } else {
        if (!clone_only_when_newer_ && (run.clone_hook || clone_effects_on_)) run.remake_clone = true;
        if (clone_side_ != 0) target = resize_target();
    }
    run.resize_target = target;
    effect_scale_ = run.copy_only ? 1 : effect_scale_of({r.ODimX, r.ODimY});
    // An existing clone is judged by the size the whole processing gives it,
    // the turn of a photo left to the hook, frames and effects included, not
    // by the size before them.
    target = hook_turned(run, target);
    if (clone_effects_on_ && !run.copy_only)
        target = size_after_effects(effects_ != nullptr ? *effects_ : WorkingCloneEffects(), target, effect_scale_);
    if (r.CDatum < r.ODatum || r.CDimX != target.width || r.CDimY != target.height) run.remake_clone = true;
    if (run.copy_only && !copy_metadata_ && !run.remake_clone &&
        (run.clone_tells_more || copy_tells_more(run.clone_path, r.CBildtyp)))
        run.remake_clone = true;
    // Asked also for a clone made anyway: a folder whose clones are made
    // anew records that before the first of them is written. A copy keeps
    // the original's own look.
    const Herstellungsurteil made = anders_hergestellt(clone_dir_, Ausgabeart::clone, run.clone_path);
    if (made.einstellungen || made.ohne_beleg ||
        (made.aussehen && !run.copy_only && !run.remake_clone && look_changed(run)))
        run.remake_clone = true;
    r.CDimX = target.width;
    r.CDimY = target.height;
}

namespace {

// Reads a picture file no larger than needed for min_width x min_height of
// the upright picture, and stands it upright; *profile gets what became of
// its colour profile.
void read_upright(const std::string& path, int32_t type, int32_t orientation, PictureBuffer& buffer,
                  int32_t min_width, int32_t min_height, ProfileOutcome* profile) {
    if (orientation_swaps_sides(orientation)) std::swap(min_width, min_height);
    int32_t w = 0, h = 0;
    ReadImageReduced(path, type, buffer, w, h, min_width, min_height, nullptr, profile);
    orient_upright(buffer, orientation);
}

}  // namespace

bool ZNImage::read_original(Run& run, int32_t min_width, int32_t min_height) {
    ZNImageFile& r = *record_;
    run.read_need = PixelSize{min_width, min_height};
    ErrorInfo error;
    ProfileOutcome profile = ProfileOutcome::none;
    if (!run_guarded(
            [&] { read_upright(run.original_file, r.OBildtyp, run.orientation, original_, min_width, min_height, &profile); },
            error, "ReadImage")) {
        original_.release();
        return fail(run, run.original_path, error);
    }
    if (profile == ProfileOutcome::not_used) profile_not_used_ = run.original_path;
    return true;
}

bool ZNImage::read_clone(Run& run, int32_t min_width, int32_t min_height) {
    ZNImageFile& r = *record_;
    ErrorInfo error;
    ProfileOutcome profile = ProfileOutcome::none;
    if (!run_guarded(
            [&] {
                read_upright(run.clone_path, r.CBildtyp, run.clone_orientation, clone_, min_width, min_height, &profile);
            },
            error, "ReadImage")) {
        clone_.release();
        return fail(run, run.clone_path, error);
    }
    // A clone that kept its original's profile (a copy) reads as the original does.
    if (profile == ProfileOutcome::not_used) profile_not_used_ = run.original_path;
    return true;
}

void ZNImage::keep_clone(Run& run, PreparedPixels& keep) {
    ErrorInfo error;
    PictureBuffer resized;
    if (!run_guarded(
            [&] { ResizeImage(original_, run.resize_target.width, run.resize_target.height, resized, clone_filter_); },
            error, "ResizeImage"))
        return;
    long items = 0;
    bool turned = false;
    if (clone_effects_on_ && !run.clone_hook) {
        // The frames and picture effects before the first stamp: no script
        // runs before them, whatever the picture's turn.
        ZNImageFile& r = *record_;
        const int32_t width = r.CDimX, height = r.CDimY;
        const CCloneEffekte& list = effects_ != nullptr ? *effects_ : WorkingCloneEffects();
        clone_ = std::move(resized);
        clone_rotated_ = false;
        for (long i = 1; i <= list.count(); ++i) {
            const std::shared_ptr<CCloneEffekt> item = list.item(i);
            if (item && item->art() != CCloneEffekt::Art::Border && item->art() != CCloneEffekt::Art::BildEffekt) break;
            if (item && !CloneEffektAnwenden(*item, std::string(), error)) {
                clone_.release();
                break;
            }
            items = i;
        }
        turned = clone_rotated_;
        resized = std::move(clone_);
        r.CDimX = width;
        r.CDimY = height;
        if (resized.empty()) return;  // its making says what failed
    }
    // Kept until the picture's turn: in a block no larger than it needs.
    if (!run_guarded([&] { resized.fit_block(); }, error, "ResizeImage")) return;
    keep.clone_source = PreparedPixels::Source{run.original_identity, run.orientation, run.read_need};
    keep.clone_size = run.resize_target;
    keep.clone_filter = clone_filter_;
    keep.clone_items = items;
    keep.clone_turned = turned;
    keep.clone = std::move(resized);
    keep.colour_profile_not_used = !profile_not_used_.empty();
}

bool ZNImage::take_prepared_clone(Run& run) {
    PreparedPixels* p = run.prepared.get();
    if (p == nullptr || p->clone.empty()) return false;
    const PreparedPixels::Source now{run.original_identity, run.orientation, run.read_need};
    if (!(p->clone_source == now) || !(p->clone_size == run.resize_target) || p->clone_filter != clone_filter_)
        return false;
    // Items applied before the turn stand only where nothing runs before them.
    if (p->clone_items > 0 && (run.clone_hook || !clone_effects_on_)) return false;
    clone_ = std::move(p->clone);
    if (p->colour_profile_not_used) profile_not_used_ = run.original_path;
    run.items_done = p->clone_items;
    run.items_turned = p->clone_turned;
    return true;
}

bool ZNImage::make_clone(Run& run) {
    ZNImageFile& r = *record_;
    ErrorInfo error;
    bool is_original = false;
    // The clone takes its place with its date (the original's, or the time it
    // is made), so that what the output's record notes of it stays true.
    const std::optional<std::time_t> date = ole_to_time_t(keep_date_ ? r.ODatum : ole_now());
    if (run.copy_only) {
        // A clone folder that is the original's own folder: the file already
        // is its clone, and copying it onto itself could only lose it.
        is_original = same_file(run.original_file, run.clone_path);
        const CopyRewrite rewrite = copy_rewrite(copy_metadata_, r.OBildtyp);
        const RewrittenCopy copied =
            is_original ? RewrittenCopy::written
                        : copy_file_rewritten(run.original_file, run.clone_path, rewrite, error, date);
        if (copied == RewrittenCopy::failed) return fail(run, run.clone_path, error);
        // A file whose metadata cannot be told from its picture safely is
        // made from its pixels instead, as a clone of another size is.
        if (copied == RewrittenCopy::not_rewritten) run.copy_only = false;
    }
    if (run.copy_only) {
        r.CDimX = r.ODimX;
        r.CDimY = r.ODimY;
        run.clone_orientation = run.orientation;
    } else {
        if (same_file(run.original_file, run.clone_path)) {
            return fail(run, run.clone_path, ErrorInfo{75, "DoIt", "The clone would replace its original"});
        }
        // A kind no encoder writes fails as its write would, before the
        // original is decoded; it names the picture.
        if (!writes_type(r.CBildtyp)) {
            r.CDimX = 0;
            r.CDimY = 0;
            return fail(run, run.original_path, unwritable_type_error());
        }
        bool prepared = false;
        if (original_.empty()) {
            const PixelSize need = clone_read_size(run);
            run.read_need = need;
            prepared = take_prepared_clone(run);
            if (!prepared && !read_original(run, need.width, need.height)) return false;
        }
        if (prepared) {
            r.CDimX = run.resize_target.width;
            r.CDimY = run.resize_target.height;
        } else {
            PictureBuffer resized;
            const bool ok = run_guarded(
                [&] { ResizeImage(original_, run.resize_target.width, run.resize_target.height, resized, clone_filter_); },
                error, "ResizeImage");
            clone_ = std::move(resized);
            if (!ok) return fail(run, run.clone_path, error);
            r.CDimX = clone_.width();
            r.CDimY = clone_.height();
        }

        if (run.clone_hook) {
            r.CDatum = ole_now();
            r.CBytes = 0;
            set_picture_variables(r);
            hook_reoriented_ = false;
            make_current(true);
            ErrorInfo ignored;  // the hook's errors are its own
            run_guarded([] { run_script_function(0, "_clone"); }, ignored, "_clone");
            make_current(false);
            // A photo left to the hook that it neither turned nor mirrored
            // (an orientation it has no rule for) is stood upright now.
            if (run.left_to_hook != 1 && !hook_reoriented_) {
                if (!run_guarded([&] { orient_upright(clone_, run.left_to_hook); }, error, "RotateImage"))
                    return fail(run, run.clone_path, error);
            }
            if (!clone_.empty()) {
                r.CDimX = clone_.width();
                r.CDimY = clone_.height();
            }
        }
        if (clone_effects_on_ && !apply_effect_list(run)) return false;

        int32_t used_quality = 0;
        // Only this picture's own markers are ever copied, never another's;
        // the clone is written upright, so its orientation tag says so,
        // without the previews of the photo as it was taken, and in sRGB,
        // so a profile its colours were turned from goes.
        const std::shared_ptr<CapturedMetadata>& data = run.jpeg_data ? run.jpeg_data : original_meta_;
        CapturedMetadata upright;
        if (copy_metadata_ && data) {
            upright = *data;
            reset_orientation(upright);
            drop_previews(upright);
            if (!kept_with_srgb_pixels(jpeg_colour_profile(upright))) drop_colour_profile(upright);
        }
        const CapturedMetadata* markers = copy_metadata_ && data ? &upright : nullptr;
        if (!run_guarded(
                [&] {
                    WriteImage(run.clone_path, r.CBildtyp, clone_, clone_quality_, clone_max_size_, clone_progressive_,
                               clone_tiff_compression_, used_quality, markers, date);
                },
                error, "WriteImage")) {
            r.CDimX = 0;
            r.CDimY = 0;
            return fail(run, run.clone_path, error);
        }
        r.CQualität = used_quality;
    }
    FileFacts facts;
    ErrorInfo ignored;
    if (query_file_facts(run.clone_path, facts, ignored)) {
        r.CBytes = clamp_bytes(facts.bytes);
        r.CDatum = facts.date;
    }
    // A folder that was made only for this clone (in its turn, after the
    // question) records now what its clones are made with.
    anders_hergestellt(clone_dir_, Ausgabeart::clone);
    clone_made_ = true;
    return true;
}

bool ZNImage::apply_effect_list(Run& run) {
    ZNImageFile& r = *record_;
    r.CDatum = ole_now();
    r.CBytes = 0;
    set_picture_variables(r);
    const CCloneEffekte& list = effects_ != nullptr ? *effects_ : WorkingCloneEffects();
    for (long i = 1; i <= list.count(); ++i) {
        // Applied before the turn, with the pixels made then.
        if (i <= run.items_done) {
            if (i == run.items_done) {
                if (run.items_turned) clone_rotated_ = true;
                r.CDimX = clone_.width();
                r.CDimY = clone_.height();
            }
            continue;
        }
        const std::shared_ptr<CCloneEffekt> item = list.item(i);
        if (!item) continue;
        ErrorInfo error;
        std::string text;
        if (item->art() == CCloneEffekt::Art::TextStamp) {
            // The stamp's script is named after its list position, whatever
            // the items before it are.
            run_guarded([&] { text = script_function_output(stempeltext_funktion(i)); }, error,
                        "_stamptext_");
            error.clear();
        }
        if (!CloneEffektAnwenden(*item, text, error)) return fail(run, run.clone_path, error);
    }
    return true;
}

bool ZNImage::CloneEffektAnwenden(const CCloneEffekt& item, const std::string& text, ErrorInfo& error) {
    bool ok = true;
    make_current(true);
    const bool ran = run_guarded(
        [&] {
            switch (item.art()) {
                case CCloneEffekt::Art::Border:
                    ok = steps_.border(clone_, static_cast<const CBorder&>(item), error, effect_scale_);
                    break;
                case CCloneEffekt::Art::TextStamp:
                    ok = steps_.text_stamp(clone_, static_cast<const CTextStamp&>(item), text, error, effect_scale_);
                    break;
                case CCloneEffekt::Art::ImageStamp:
                    ok = steps_.image_stamp(clone_, static_cast<const CImageStamp&>(item), error, effect_scale_);
                    break;
                case CCloneEffekt::Art::BildEffekt:
                    ok = steps_.picture_effect(clone_, static_cast<const CBildEffekt&>(item), error);
                    break;
            }
        },
        error, "DoIt");
    make_current(false);
    // Frames and some effects change the picture's size.
    if (!clone_.empty() && record_) {
        record_->CDimX = clone_.width();
        record_->CDimY = clone_.height();
    }
    return ran && ok;
}

}  // namespace galvora
