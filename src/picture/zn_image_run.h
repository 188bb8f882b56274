#pragma once
// Inner pieces shared by the files that make up ZNImage's processing step.
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "foundation/error.h"
#include "foundation/read_gate.h"
#include "image/captured_metadata.h"
#include "image/imaging_error.h"
#include "picture/file_facts.h"
#include "picture/scale_factor.h"
#include "picture/zn_image.h"

namespace galvora {

// Working values of one DoIt call.
struct ZNImage::Run {
    std::string clone_path;
    std::string thumb_path;
    std::string original_path;
    // The original, opened once through the read gate: every read of this
    // step reads the very file judged then, by the name it is open under.
    Lesetordatei original;
    std::string original_file;
    bool remake_clone = false;
    bool remake_thumb = false;
    bool copy_only = false;
    bool clone_hook = false;
    // The clone's size after resizing, before the hook and the effect list.
    PixelSize resize_target;
    // The turn made of the original as it is read (its orientation tag, or
    // 1 while the hook turns photos itself) and the orientation tag of the
    // clone file (1 upright).
    int32_t orientation = 1;
    int32_t clone_orientation = 1;
    // The clone there carries more of the photo's metadata than a copy
    // without it keeps.
    bool clone_tells_more = false;
    // The original's tag while the hook turns photos itself (else 1): what
    // is still turned of a clone the hook left as stored, and of a thumbnail
    // made from the original.
    int32_t left_to_hook = 1;
    // The original's file as the facts found it, and the size it is decoded
    // to (0 x 0 until a step needs its pixels).
    FileIdentity original_identity;
    PixelSize read_need;
    // Pixels made before the turn, and how many items of the clone-effect
    // list the clone taken from them has had applied.
    std::shared_ptr<PreparedPixels> prepared;
    long items_done = 0;
    bool items_turned = false;
    // What a JPEG clone of a picture of another kind carries of the photo's
    // data while it is kept (jpeg_markers_of), else none.
    std::shared_ptr<CapturedMetadata> jpeg_data;
    // Whether a read gives the original another look than its stored
    // colours (asked once, where a folder's files were made by another reading).
    std::optional<bool> look_changed;
};

// The DrawingSurface through which the drawing operations and the effect
// calls reach the clone while this object is the current image.
class ZNImage::Surface : public DrawingSurface {
public:
    explicit Surface(ZNImage& owner) : owner_(owner) {}
    PictureBuffer& clone_buffer() override { return owner_.clone_; }
    void clone_turned(int32_t new_width, int32_t new_height) override {
        owner_.clone_rotated_ = true;
        owner_.CloneDimX(new_width);
        owner_.CloneDimY(new_height);
    }
    void clone_reoriented() override { owner_.hook_reoriented_ = true; }

private:
    ZNImage& owner_;
};

// The installed judgement (see set_herstellungspruefung): nothing made
// otherwise without one.
Herstellungsurteil anders_hergestellt(const std::string& folder, Ausgabeart art, const std::string& file = {});

// "dir/name": the folder and a file name joined with one separator.
std::string picture_file_path(const std::string& folder, const std::string& name, const std::string& extension);

// Runs step and turns whatever it raises into an error record; true when it
// raised nothing.
template <class Step>
bool run_guarded(Step&& step, ErrorInfo& error, const char* source) {
    try {
        step();
        return true;
    } catch (const GalvoraError& e) {
        error = e.info();
    } catch (const ImagingFailure& e) {
        error = imaging_error(e.fault(), source, "IS_" + std::string(source)).info();
    } catch (const std::bad_alloc&) {
        error = ErrorInfo{7, source, "Out of memory"};
    } catch (const std::exception& e) {
        error = ErrorInfo{51, source, e.what()};
    }
    return false;
}

}  // namespace galvora
