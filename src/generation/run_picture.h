#pragma once
// What the run needs of its picture object: the property setters the profile
// configures, the per-picture paths and record, the processing step and its
// results, and the picture's metadata for the script built-ins. The picture
// object of the image pipeline serves the run through this interface; the
// run obtains new objects from its factory (picture_factory.h).
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/error.h"

namespace galvora {

class CCloneEffekte;
class PictureBoxPort;
class PictureMetadata;
struct PreparedPixels;
class ZNImageFile;

class RunPicture {
public:
    virtual ~RunPicture() = default;

    // --- clone settings
    virtual void ClonenDurchführen(bool on) = 0;
    virtual bool ClonenDurchführen() const = 0;
    virtual void CloneNurWennNeuerErstellen(bool on) = 0;
    virtual void CloneSeitenwahl(int32_t value) = 0;
    virtual void CloneAusdehnung(int32_t value) = 0;
    // Off: a picture smaller than the clone size keeps its own size.
    virtual void CloneVergrößernErlauben(bool on) = 0;
    virtual void CloneBreite(int32_t value) = 0;
    virtual void CloneHöhe(int32_t value) = 0;
    virtual void CloneMaxSize(int32_t value) = 0;
    virtual void CloneQualität(int32_t value) = 0;
    virtual void CloneJPGProgressiveSpeicherung(bool on) = 0;
    virtual void CloneTIFKomprimierung(int32_t value) = 0;
    virtual void CloneFilter(int32_t value) = 0;
    virtual void MetadataKopieren(bool on) = 0;
    virtual void DatumZeitErhalten(bool on) = 0;
    virtual void CloneStempeln(bool on) = 0;
    // The clone-effect list applied when CloneStempeln is on; it must outlive its use.
    virtual void CloneEffekte(const CCloneEffekte* list) = 0;
    // On: the profile's "_clone" hook stands photos upright by their
    // orientation tag itself (see ZNImage::hook_turns_photos).
    virtual void hook_turns_photos(bool on) { (void)on; }

    // --- thumbnail settings
    virtual void ThumbDurchführen(bool on) = 0;
    virtual bool ThumbDurchführen() const = 0;
    virtual void ThumbVomClone(bool on) = 0;
    virtual void ThumbSeitenwahl(int32_t value) = 0;
    virtual void ThumbAusdehnung(int32_t value) = 0;
    virtual void ThumbBreite(int32_t value) = 0;
    virtual void ThumbHöhe(int32_t value) = 0;
    virtual void ThumbQualität(int32_t value) = 0;
    virtual void ThumbRahmenFüllen(bool on) = 0;
    virtual void ThumbRahmenfarbePassend(bool on) = 0;
    virtual void ThumbRahmenfarbe(int32_t colour) = 0;
    virtual void ThumbVergrößernErlauben(bool on) = 0;

    // --- one picture
    virtual void OriginalPfad(const std::string& folder) = 0;
    virtual void ClonePfad(const std::string& folder) = 0;
    virtual void ThumbPfad(const std::string& folder) = 0;
    virtual void ImageFile(std::shared_ptr<ZNImageFile> record) = 0;
    // Target of the preview drawing (the main window's control picture), or null.
    virtual void PictureBox(PictureBoxPort* box) = 0;
    // Processes the picture; false with the error filled when a step failed.
    virtual bool DoIt(ErrorInfo& error) = 0;
    // Reads what DoIt would read of the record's picture (its files' heads,
    // and its pixels where DoIt would decode them) without writing anything
    // or running a script; false with the error DoIt would report when the
    // picture cannot be made for what its files hold. Safe on a worker
    // thread. Objects that cannot tell take every picture as one that can.
    // With `keep`, the pixels that DoIt would make of what it reads before
    // any script of it runs are kept there, for use_prepared.
    virtual bool can_be_made(ErrorInfo& error, PreparedPixels* keep) {
        (void)error;
        (void)keep;
        return true;
    }
    // Pixels kept by can_be_made of an object configured like this one for
    // the record's picture: the next DoIt takes what of them it would make
    // the same way, instead of making it anew.
    virtual void use_prepared(std::shared_ptr<PreparedPixels> pixels) { (void)pixels; }
    virtual bool CloneErstellt() const = 0;
    virtual bool ThumbErstellt() const = 0;
    virtual const std::string& ErrImage() const = 0;
    // The original's path when the last DoIt could not use its colour
    // profile (its clone and thumbnail keep the stored colours), else empty.
    virtual const std::string& colour_profile_not_used() const {
        static const std::string none;
        return none;
    }
    // The picture's metadata lists (read lazily), or nullptr.
    virtual PictureMetadata* metadata() = 0;
    // Gives back the pixels the last DoIt left, keeping its results; the
    // metadata of the record's picture is then read from the original on
    // first demand. The run makes its pictures before it plans their pages
    // and stands the object so for each picture's page.
    virtual void release_buffers() {}
    // About the most memory processing the record's picture takes, in
    // bytes, judged from the sizes in its record and the settings (0: not
    // known). The run keeps the pictures it takes ahead within a budget.
    // on_worker: it is processed on a worker thread (not in its turn).
    virtual uint64_t memory_need(bool on_worker) const { (void)on_worker; return 0; }

    // --- processing pictures ahead of their turn (picture_pipeline.h)
    // True when objects of this kind can process a picture on a worker
    // thread. The run then configures further objects like this one, gives
    // them later pictures, and lets this object take over their results in
    // each picture's turn.
    virtual bool supports_processing_ahead() const { return false; }
    // Takes over what other (an object of the same kind and settings) left
    // after its DoIt, as if this object had processed that picture itself;
    // the facts other wrote into its record are copied by the caller.
    virtual void take_results(RunPicture& other) { (void)other; }
};

// Clone renaming as the run reads it from the profile (used when the pictures
// are named).
struct CloneUmbenennung {
    bool an = false;
    std::string maske;
    int32_t stellen = 0;
    std::string suchen;
    std::string ersetzen;
    int32_t modus = 0;
};

// What configuring the picture object leaves for the naming of the pictures.
struct Bildkonfiguration {
    CloneUmbenennung umbenennung;
    // True when CLONE_CONVERT is not 1: clones keep the original's format.
    bool format_behalten = true;
    // True when CLONE_METADATA is 1: clones keep the photo's metadata.
    bool metadaten_behalten = false;
};

// Sets the picture object from the working settings in the run's fixed
// order, and hands it the clone-effect list. Thumbnail settings are read only when thumbnails are made; the
// rename settings only when clones are made and renaming is on.
Bildkonfiguration bildobjekt_konfigurieren(RunPicture& picture, const CCloneEffekte& effects);

}  // namespace galvora
