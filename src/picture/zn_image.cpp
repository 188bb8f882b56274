/*
 * Runs a ZNImage outside DoIt: construction and teardown, resetting and releasing buffers, taking
 * over another object's results, grabbing a picture box as the clone, and reading metadata on
 * demand. It also holds the run-wide made-file check and builds picture paths. Metadata comes from
 * markers a DoIt captured or, failing that, from the original's header read through the read gate.
 * release_buffers drops the pixels but installs a loader, so the metadata can still be read later.
 * The clone dimensions live in the record, so their accessors do nothing, or give 0, without one.
 */
#include "picture/zn_image.h"

#include <cmath>

#include "image/picture_io.h"
#include "image/picture_type.h"
#include "image/pixel/resample.h"
#include "picture/exif_orientation.h"
#include "picture/scale_factor.h"
#include "picture/zn_image_run.h"

namespace galvora {

namespace {

// A function-local static exists from its first use whatever the initialisation order; until a
// check is set it holds an empty std::function.
Herstellungspruefung& herstellungspruefung() {
    static Herstellungspruefung check;
    return check;
}

}  // namespace

void set_herstellungspruefung(Herstellungspruefung check) { herstellungspruefung() = std::move(check); }

Herstellungsurteil anders_hergestellt(const std::string& folder, Ausgabeart art, const std::string& file) {
    const Herstellungspruefung& check = herstellungspruefung();
    // With no check installed the verdict has every flag false, so files are judged by their dates
    // and sizes alone.
    return check ? check(folder, art, file) : Herstellungsurteil{};
}

bool ZNImage::look_changed(Run& run) const {
    // Computed on the first ask within a run and kept in the Run's optional; later asks in the
    // same run reuse it.
    if (!run.look_changed) run.look_changed = reading_changes_look(run.original_file, record_->OBildtyp);
    return *run.look_changed;
}

// For example, folder "out" or "out/" with name "a" and extension "jpg" gives "out/a.jpg", and an
// empty folder gives "a.jpg".
std::string picture_file_path(const std::string& folder, const std::string& name, const std::string& extension) {
    std::string file = name + "." + extension;
    if (folder.empty()) return file;
    if (folder.back() == '/') return folder + file;
    return folder + "/" + file;
}

// The Surface keeps a reference to this object; make_current hands it out as the current drawing
// surface.
ZNImage::ZNImage() : surface_(std::make_shared<Surface>(*this)) { reset(); }

ZNImage::~ZNImage() {
    // Never leave the current-image slot pointing at a dead object.
    if (current_image() == surface_) SetImage(nullptr);
    FreeImageBuffers();
}

void ZNImage::FreeImageBuffers() {
    original_.release();
    clone_.release();
    thumbnail_.release();
    metadata_.reset();
}

void ZNImage::reset() {
    FreeImageBuffers();
    original_meta_.reset();
    err_image_.clear();
    metadata_.reset();
}

void ZNImage::take_results(ZNImage& other) {
    // Taking from itself would move each buffer onto itself and then reset it, losing every
    // result.
    if (&other == this) return;
    original_ = std::move(other.original_);
    clone_ = std::move(other.clone_);
    thumbnail_ = std::move(other.thumbnail_);
    original_meta_ = std::move(other.original_meta_);
    metadata_ = std::move(other.metadata_);
    clone_rotated_ = other.clone_rotated_;
    clone_made_ = other.clone_made_;
    thumb_made_ = other.thumb_made_;
    thumb_quality_used_ = other.thumb_quality_used_;
    thumb_from_clone_ = other.thumb_from_clone_;
    err_image_ = std::move(other.err_image_);
    error_ = std::move(other.error_);
    profile_not_used_ = std::move(other.profile_not_used_);
    // The explicit clear is needed because reset does not touch profile_not_used_.
    other.profile_not_used_.clear();
    // Leaves other's settings and record as they were.
    other.reset();
}

void ZNImage::CloneDimX(int32_t value) {
    if (record_) record_->CDimX = value;
}
int32_t ZNImage::CloneDimX() const { return record_ ? record_->CDimX : 0; }
void ZNImage::CloneDimY(int32_t value) {
    if (record_) record_->CDimY = value;
}
int32_t ZNImage::CloneDimY() const { return record_ ? record_->CDimY : 0; }

void ZNImage::make_current(bool on) { SetImage(on ? std::static_pointer_cast<DrawingSurface>(surface_) : nullptr); }

void ZNImage::usePicturebox(PictureBoxPort& box, int32_t width, int32_t height) {
    // Failures leave a zero-filled clone of the requested size (or none when
    // even that cannot be had); nothing is reported.
    PictureBuffer grabbed;
    ErrorInfo ignored;
    run_guarded(
        [&] {
            // Rounds half to even, so a scale width of 2.5 gives 2.
            grabbed = PictureBuffer::allocate(round_half_even(box.scale_width()), round_half_even(box.scale_height()));
            box.copy_content(grabbed);
        },
        ignored, "usePicturebox");
    // Each part is guarded on its own, so a failed grab still leaves a clone allocated at width x
    // height.
    run_guarded(
        [&] {
            clone_ = PictureBuffer::allocate(width, height);
            // Block resampling: a box smaller than the clone shows its pixels
            // as blocks, as the box showed them, rather than blurred.
            resample(grabbed, clone_, resample_mode::block);
        },
        ignored, "usePicturebox");
    // Written even after a failure; without a record these calls do nothing.
    CloneDimX(width);
    CloneDimY(height);
}

namespace {

bool carries_metadata(int32_t type) { return type == picture_type::jpeg || type == picture_type::png; }

// The metadata markers of an original's head, as the header read of DoIt
// captures them; read through the read gate as DoIt reads the original.
std::shared_ptr<CapturedMetadata> header_metadata(const std::string& path, int32_t type) {
    auto meta = std::make_shared<CapturedMetadata>();
    const Lesetordatei original(path, Lesezweck::bild);
    // An original that cannot be opened yields empty metadata, not an error.
    if (!original) return meta;
    int32_t w = 0, h = 0;
    ErrorInfo ignored;
    run_guarded([&] { GetImageDims(original.name(), type, w, h, nullptr, meta.get()); }, ignored, "LiesMetadaten");
    return meta;
}

}  // namespace

void ZNImage::LiesMetadaten() {
    // Returns without reading when there is no record or the metadata was already read.
    if (!record_ || metadata_.metadata_read()) return;
    const int32_t type = record_->OBildtyp;
    if (!carries_metadata(type)) return;
    if (!original_meta_) {
        // Not measured by a DoIt yet: take the markers from the file header.
        original_meta_ = header_metadata(picture_file_path(original_dir_, record_->ODateiname, record_->ODateiart), type);
        // Applies the same upright rule as DoIt, so scripts see the same orientation tag either
        // way.
        if (scripts_see_upright()) show_upright(*original_meta_);
        metadata_.set_source(original_meta_, type);
    }
    metadata_.LiesMetadaten();
}

void ZNImage::metadata_when_asked(const std::string& path) {
    if (!record_ || !carries_metadata(record_->OBildtyp)) return;
    const int32_t type = record_->OBildtyp;
    const bool upright = scripts_see_upright();
    metadata_.set_source_loader(
        [path, type, upright] {
            std::shared_ptr<CapturedMetadata> meta = header_metadata(path, type);
            if (upright) show_upright(*meta);
            return meta;
        },
        type);
}

void ZNImage::release_buffers() {
    reset();
    prepared_.reset();
    // The path is rebuilt from the record and the original folder as they stand now.
    if (record_) metadata_when_asked(picture_file_path(original_dir_, record_->ODateiname, record_->ODateiart));
}

}  // namespace galvora
