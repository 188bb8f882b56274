#pragma once
// ZNImage: carries one picture through one processing step. The caller sets
// the original's record, the clone and thumbnail settings, calls DoIt and
// reads the results back: whether a clone and a thumbnail were written, the
// quality used, the clone's size (in the record) and the error.
//
// DoIt checks which of the clone and the thumbnail already exist and are up to
// date (by file date, file size and the dimensions in the file header, without
// decoding), reads the original at most once, makes the clone (resize,
// metadata, the "_clone" hook, the clone-effect list, the write, the file
// date) or copies the original unchanged, then makes the thumbnail and draws
// the preview into the picture box when one is set.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/error.h"
#include "image/captured_metadata.h"
#include "image/current_image.h"
#include "image/image_file_record.h"
#include "image/metadata/picture_metadata.h"
#include "image/picture_buffer.h"
#include "picture/clone_effect_steps.h"
#include "picture/picture_box_port.h"
#include "picture/prepared_pixels.h"
#include "picture/scale_factor.h"

namespace galvora {

class CCloneEffekt;
class CCloneEffekte;

// The kinds of file DoIt makes in an output folder.
enum class Ausgabeart { clone, thumbnail };
// The run's judgement of the files already in an output folder.
struct Herstellungsurteil {
    // The clones (or thumbnails) there were made with other settings than
    // the run's own: none of them is up to date whatever its date and size.
    bool einstellungen = false;
    // They were made by a reading that gave pictures another look
    // (image/picture_io.h, reading_look): those of pictures whose look a
    // read changes (a colour profile, transparency) are not up to date.
    bool aussehen = false;
    // The file asked about is named by its folder's record without anything
    // that proves it the program's (a gallery an older Galvora left): it is
    // not up to date, so that the run sees its bytes once; where it finds
    // the very bytes it makes, it replaces nothing and proves the file.
    bool ohne_beleg = false;
};
// It is asked for every clone and thumbnail before it is judged or made,
// with the file there (empty when the question is the folder's alone).
// Installed by a run for its length; without one, files are judged by their
// dates and sizes alone.
using Herstellungspruefung =
    std::function<Herstellungsurteil(const std::string& folder, Ausgabeart art, const std::string& file)>;
void set_herstellungspruefung(Herstellungspruefung check);

class ZNImage {
public:
    ZNImage();
    ~ZNImage();
    ZNImage(const ZNImage&) = delete;
    ZNImage& operator=(const ZNImage&) = delete;

    // Releases the buffers and the metadata lists and clears the error; keeps
    // every setting and the results of the last DoIt.
    void reset();

    // The original's record; DoIt also writes the clone and thumbnail facts
    // into it. DoIt needs one.
    void ImageFile(std::shared_ptr<ZNImageFile> record) { record_ = std::move(record); }
    const std::shared_ptr<ZNImageFile>& ImageFile() const { return record_; }

    // Target of the preview drawing, or null. The box must outlive its use.
    void PictureBox(PictureBoxPort* box) { picture_box_ = box; }

    void OriginalPfad(std::string path) { original_dir_ = std::move(path); }

    // Takes over the buffer given (a buffer already held is replaced).
    void CloneRGB(PictureBuffer buffer) { clone_ = std::move(buffer); }
    PictureBuffer& CloneRGB() { return clone_; }
    const PictureBuffer& CloneRGB() const { return clone_; }
    void CloneDimX(int32_t value);
    int32_t CloneDimX() const;
    void CloneDimY(int32_t value);
    int32_t CloneDimY() const;
    void CloneRotated(bool value) { clone_rotated_ = value; }
    bool OriginalRotated() const { return clone_rotated_; }

    void ClonenDurchführen(bool value) { clone_on_ = value; }
    bool ClonenDurchführen() const { return clone_on_; }
    void ClonePfad(std::string path) { clone_dir_ = std::move(path); }
    void CloneAusdehnung(int32_t value) { clone_length_ = value; }
    void CloneBreite(int32_t value) { clone_width_ = value; }
    void CloneHöhe(int32_t value) { clone_height_ = value; }
    void CloneSeitenwahl(int32_t value) { clone_side_ = value; }
    // Off: a picture smaller than the clone size (on the side or in the box
    // the side choice names) keeps its own size instead of being enlarged;
    // its frames and stamps are then drawn smaller by its proportion to the
    // size it would have been enlarged to, so that it looks like the enlarged
    // clone, made smaller.
    void CloneVergrößernErlauben(bool value) { clone_enlarge_ = value; }
    void CloneQualität(int32_t value) { clone_quality_ = value; }
    void CloneMaxSize(int32_t value) { clone_max_size_ = value; }
    void CloneTIFKomprimierung(int32_t value) { clone_tiff_compression_ = value; }
    void CloneJPGProgressiveSpeicherung(bool value) { clone_progressive_ = value; }
    void CloneFilter(int32_t value) { clone_filter_ = value; }
    void CloneNurWennNeuerErstellen(bool value) { clone_only_when_newer_ = value; }
    void CloneStempeln(bool value) { clone_effects_on_ = value; }
    bool CloneErstellt() const { return clone_made_; }

    void ThumbDurchführen(bool value) { thumb_on_ = value; }
    bool ThumbDurchführen() const { return thumb_on_; }
    void ThumbPfad(std::string path) { thumb_dir_ = std::move(path); }
    void ThumbVomClone(bool value) { thumb_from_clone_ = value; }
    void ThumbAusdehnung(int32_t value) { thumb_length_ = value; }
    void ThumbBreite(int32_t value) { thumb_width_ = value; }
    void ThumbHöhe(int32_t value) { thumb_height_ = value; }
    void ThumbSeitenwahl(int32_t value) { thumb_side_ = value; }
    // The setter takes the requested quality, the getter gives the quality
    // the writer used for the last thumbnail.
    void ThumbQualität(int32_t value) { thumb_quality_ = value; }
    int32_t ThumbQualität() const { return thumb_quality_used_; }
    void ThumbVergrößernErlauben(bool value) { thumb_enlarge_ = value; }
    void ThumbRahmenFüllen(bool value) { thumb_fill_box_ = value; }
    void ThumbRahmenfarbePassend(bool value) { thumb_fill_average_ = value; }
    void ThumbRahmenfarbe(int32_t colour) { thumb_fill_colour_ = colour; }
    bool ThumbErstellt() const { return thumb_made_; }

    // A JPEG photo stored turned (its EXIF orientation tag) is stood upright
    // as it is read, and its scripts see it so: the tag reads 1 and the
    // original's size is the upright one. On, with clones made: the
    // profile's "_clone" hook turns photos by their tag itself, so it is given
    // the photo as stored, with its stored tag and size (for the pages too);
    // a clone the hook neither turned nor mirrored is stood upright after it,
    // and thumbnails made from the original stand upright all the same.
    void hook_turns_photos(bool value) { hook_turns_ = value; }

    void MetadataKopieren(bool value) { copy_metadata_ = value; }
    void DatumZeitErhalten(bool value) { keep_date_ = value; }

    // The full path of the file whose step failed in the last DoIt, or empty.
    const std::string& ErrImage() const { return err_image_; }
    // The error of the last DoIt (number 0 after success).
    const ErrorInfo& Err() const { return error_; }
    // The original's full path when the last DoIt read it with a colour
    // profile it could not use (image/colour_conversion.h), so that its clone
    // and thumbnail keep the colours it stores; empty otherwise.
    const std::string& colour_profile_not_used() const { return profile_not_used_; }

    // Runs the whole step. True on success; on failure the error and ErrImage
    // tell what failed, and nothing after the failing step ran.
    bool DoIt();

    // Reads what DoIt would read of the record's picture, in the same way:
    // the heads of an existing clone and thumbnail, the original's head, and
    // the original's (or the kept clone's) pixels where DoIt would decode
    // them, at the size it would. Writes no file, runs no script and draws no
    // preview; the record gets the facts DoIt would give it up to there.
    // False with the error and ErrImage DoIt would report for a failing read.
    // With `keep`, what DoIt would make of the original before any script of
    // it runs is kept there (the resized clone, the thumbnail from the
    // original); a step that fails keeps nothing of its own and is left to
    // DoIt to report.
    bool can_be_made(PreparedPixels* keep = nullptr);

    // Pixels made before the picture's turn (by can_be_made on an object
    // with the same settings): the next DoIt takes what of them it would
    // make the same way, instead of making it anew, and lets go of them.
    void use_prepared(std::shared_ptr<PreparedPixels> pixels) { prepared_ = std::move(pixels); }

    // Takes over what other, a picture object with the same settings, left
    // after its DoIt (the buffers, the results, the error and the metadata),
    // so that this object stands as if it had run that DoIt itself. The
    // record stays this object's own: the caller copies the facts other
    // wrote into its record. other is left as after reset.
    void take_results(ZNImage& other);

    // About the most memory a DoIt of the record's picture takes at once, in
    // bytes, judged from the facts in its record (the original's as the
    // file's head gives them) and the clone and thumbnail settings: the
    // original read no larger than needed with what its reader holds beside
    // it (read_memory_need), then the original beside the clone with its
    // resize, effects and encoding, or beside the thumbnail. Nothing is
    // read. shared: the original's read may be shared out between threads
    // (it is not made on a worker thread).
    uint64_t memory_need(bool shared) const;

    // Gives back the pixels and the metadata lists the last DoIt left; its
    // results and the record's facts stay. The metadata of the record's
    // picture is then read from its original's head on first demand, as
    // DoIt captured it: a picture made earlier in the run stands so for its
    // pages without its pixels held meanwhile.
    void release_buffers();

    // Grabs the picture box content, resampled to width x height, as the
    // clone (for the clone-effect preview). Needs a record.
    void usePicturebox(PictureBoxPort& box, int32_t width, int32_t height);

    // Applies one item of a clone-effect list to the clone, as the clone step
    // does for each item in list order (the clone-effect preview calls it the
    // same way). A text stamp draws `text`: the run passes the output of the
    // stamp's script, the preview the stamp's text as it stands. Frames and
    // some effects change the clone's size; CloneDimX and CloneDimY follow.
    // False with the error filled when the item failed.
    bool CloneEffektAnwenden(const CCloneEffekt& item, const std::string& text, ErrorInfo& error);

    // The picture's metadata lists, read once on first use.
    PictureMetadata& metadata() { return metadata_; }
    // Reads this picture's metadata once (JPEG and PNG originals only).
    void LiesMetadaten();
    bool metadata_read() const { return metadata_.metadata_read(); }

    // The clone-effect list applied with CloneStempeln; by default the
    // profile's working list. The list must outlive the object's use of it.
    void CloneEffekte(const CCloneEffekte* list) { effects_ = list; }
    // The calls made for the list's items (tests and previews replace them).
    void effect_steps(CloneEffectSteps steps) { steps_ = std::move(steps); }

    // The decoded original (empty until a step needed it).
    const PictureBuffer& original_buffer() const { return original_; }
    const PictureBuffer& thumbnail_buffer() const { return thumbnail_; }

private:
    class Surface;
    struct Run;

    void FreeImageBuffers();
    bool fail(Run& run, const std::string& path, ErrorInfo error);
    bool fail(Run& run, const std::string& path, const GalvoraError& error);
    bool check_existing(Run& run);
    bool read_original_facts(Run& run);
    void decide_clone(Run& run);
    bool make_clone(Run& run);
    bool apply_effect_list(Run& run);
    // The size the original is decoded at for a clone made from it: no
    // larger than the clone and (when it comes from the original too) the
    // thumbnail need.
    PixelSize clone_read_size(const Run& run) const;
    // The thumbnail's size from its source, and whether it must be made
    // (run.remake_thumb); the record gets the size of its box.
    PixelSize plan_thumbnail(Run& run);
    bool make_thumbnail(Run& run);
    bool draw_preview(Run& run);
    // What of the pixels made before its turn this DoIt takes: the clone
    // when it was made from the original as read now, to the same size and
    // filter (and the items applied since, where nothing runs before them);
    // the thumbnail likewise.
    bool take_prepared_clone(Run& run);
    bool take_prepared_thumbnail(Run& run, PixelSize need, PixelSize size);
    // Keeps in `keep` the clone resized from the original just read (and
    // the items before the first stamp applied), and the thumbnail.
    void keep_clone(Run& run, PreparedPixels& keep);
    void keep_thumbnail(Run& run, PixelSize size, PreparedPixels& keep);
    // Read the original, or the clone file back, upright and no larger than
    // needed for min_width x min_height.
    bool read_original(Run& run, int32_t min_width, int32_t min_height);
    bool read_clone(Run& run, int32_t min_width, int32_t min_height);
    // The original's size scaled by the clone's side choice (the record's
    // sizes are those of the original as it is read).
    PixelSize resize_target() const;
    // The clone's size resized from an original of that size (no larger
    // where enlarging is off).
    PixelSize clone_size_of(PixelSize original) const;
    // The scale frames and stamps are drawn at on the clone of an original
    // of that size: below 1 where the clone keeps a smaller size than the
    // clone size because enlarging is off, else 1.
    double effect_scale_of(PixelSize original) const;
    // True when a read gives the original another look than its stored
    // colours (image/picture_io.h, reading_changes_look).
    bool look_changed(Run& run) const;
    // Whether scripts see the original stood upright (see hook_turns_photos).
    bool scripts_see_upright() const { return !(clone_on_ && hook_turns_); }
    // Takes the original's stored orientation tag: the turn made as it is
    // read, or the one left to the hook; the record gets the size as read.
    void take_orientation(Run& run, int32_t stored);
    // The original's size as shown; and a size with its sides exchanged
    // when the turn left to the hook exchanges them: from the original as
    // it is read to as it is shown, and back.
    PixelSize shown_original_size(const Run& run) const;
    static PixelSize hook_turned(const Run& run, PixelSize size);
    // The original resized to a thumbnail of size (as shown), standing upright.
    void thumbnail_from_original(const Run& run, PixelSize size, PictureBuffer& out);
    // Size of a thumbnail made from a source of width x height, before the box.
    void thumbnail_size(int32_t width, int32_t height, int32_t& thumb_width, int32_t& thumb_height) const;
    void make_current(bool on);
    // The metadata lists read the markers from the head of the original at
    // path on first demand.
    void metadata_when_asked(const std::string& path);

    std::shared_ptr<ZNImageFile> record_;
    PictureBoxPort* picture_box_ = nullptr;
    std::string original_dir_;
    std::string clone_dir_;
    std::string thumb_dir_;

    PictureBuffer original_;
    PictureBuffer clone_;
    PictureBuffer thumbnail_;
    std::shared_ptr<CapturedMetadata> original_meta_;
    PictureMetadata metadata_;
    std::shared_ptr<Surface> surface_;
    std::shared_ptr<PreparedPixels> prepared_;

    bool clone_rotated_ = false;
    bool clone_on_ = false;
    int32_t clone_length_ = 0;
    int32_t clone_width_ = 0;
    int32_t clone_height_ = 0;
    int32_t clone_side_ = 0;
    bool clone_enlarge_ = true;
    // The scale of frames and stamps on the clone being made.
    double effect_scale_ = 1;
    int32_t clone_quality_ = 0;
    int32_t clone_max_size_ = 0;
    int32_t clone_tiff_compression_ = 0;
    bool clone_progressive_ = false;
    int32_t clone_filter_ = 0;
    bool clone_only_when_newer_ = false;
    bool clone_effects_on_ = false;
    bool clone_made_ = false;

    bool thumb_on_ = false;
    bool thumb_from_clone_ = false;
    int32_t thumb_length_ = 0;
    int32_t thumb_width_ = 0;
    int32_t thumb_height_ = 0;
    int32_t thumb_side_ = 0;
    int32_t thumb_quality_ = 0;
    int32_t thumb_quality_used_ = 0;
    bool thumb_enlarge_ = false;
    bool thumb_fill_box_ = false;
    bool thumb_fill_average_ = false;
    int32_t thumb_fill_colour_ = 0;
    bool thumb_made_ = false;

    bool copy_metadata_ = false;
    bool keep_date_ = false;
    bool hook_turns_ = false;
    // Set when the "_clone" hook turned or mirrored the clone.
    bool hook_reoriented_ = false;

    std::string err_image_;
    ErrorInfo error_;
    std::string profile_not_used_;
    const CCloneEffekte* effects_ = nullptr;
    CloneEffectSteps steps_;
};

}  // namespace galvora
