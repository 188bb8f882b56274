/*
 * Lets the run drive the image pipeline's ZNImage through the RunPicture interface. Each setting,
 * path and query forwards to the single ZNImage the object owns. Run code sets up clone and
 * thumbnail settings, folders and the file record, then calls can_be_made or DoIt. It reads back
 * the results and the error, which these calls translate into ErrorInfo.
 */
#pragma once
// The image pipeline's picture object as the run's picture object.
#include "generation/run_picture.h"
#include "picture/zn_image.h"

namespace galvora {

class ZNImageRunPicture : public RunPicture {
public:
    void ClonenDurchführen(bool on) override { image_.ClonenDurchführen(on); }
    bool ClonenDurchführen() const override { return image_.ClonenDurchführen(); }
    void CloneNurWennNeuerErstellen(bool on) override { image_.CloneNurWennNeuerErstellen(on); }
    void CloneSeitenwahl(int32_t v) override { image_.CloneSeitenwahl(v); }
    void CloneAusdehnung(int32_t v) override { image_.CloneAusdehnung(v); }
    void CloneVergrößernErlauben(bool on) override { image_.CloneVergrößernErlauben(on); }
    void CloneBreite(int32_t v) override { image_.CloneBreite(v); }
    void CloneHöhe(int32_t v) override { image_.CloneHöhe(v); }
    void CloneMaxSize(int32_t v) override { image_.CloneMaxSize(v); }
    void CloneQualität(int32_t v) override { image_.CloneQualität(v); }
    void CloneJPGProgressiveSpeicherung(bool on) override { image_.CloneJPGProgressiveSpeicherung(on); }
    void CloneTIFKomprimierung(int32_t v) override { image_.CloneTIFKomprimierung(v); }
    void CloneFilter(int32_t v) override { image_.CloneFilter(v); }
    void MetadataKopieren(bool on) override { image_.MetadataKopieren(on); }
    void DatumZeitErhalten(bool on) override { image_.DatumZeitErhalten(on); }
    void CloneStempeln(bool on) override { image_.CloneStempeln(on); }
    void CloneEffekte(const CCloneEffekte* list) override { image_.CloneEffekte(list); }
    void hook_turns_photos(bool on) override { image_.hook_turns_photos(on); }
    void ThumbDurchführen(bool on) override { image_.ThumbDurchführen(on); }
    bool ThumbDurchführen() const override { return image_.ThumbDurchführen(); }
    void ThumbVomClone(bool on) override { image_.ThumbVomClone(on); }
    void ThumbSeitenwahl(int32_t v) override { image_.ThumbSeitenwahl(v); }
    void ThumbAusdehnung(int32_t v) override { image_.ThumbAusdehnung(v); }
    void ThumbBreite(int32_t v) override { image_.ThumbBreite(v); }
    void ThumbHöhe(int32_t v) override { image_.ThumbHöhe(v); }
    void ThumbQualität(int32_t v) override { image_.ThumbQualität(v); }
    void ThumbRahmenFüllen(bool on) override { image_.ThumbRahmenFüllen(on); }
    void ThumbRahmenfarbePassend(bool on) override { image_.ThumbRahmenfarbePassend(on); }
    void ThumbRahmenfarbe(int32_t c) override { image_.ThumbRahmenfarbe(c); }
    void ThumbVergrößernErlauben(bool on) override { image_.ThumbVergrößernErlauben(on); }

    void OriginalPfad(const std::string& folder) override { image_.OriginalPfad(folder); }
    void ClonePfad(const std::string& folder) override { image_.ClonePfad(folder); }
    void ThumbPfad(const std::string& folder) override { image_.ThumbPfad(folder); }
    // The record is moved into the image, so this object gives up its own reference.
    void ImageFile(std::shared_ptr<ZNImageFile> record) override { image_.ImageFile(std::move(record)); }
    void PictureBox(PictureBoxPort* box) override { image_.PictureBox(box); }
    // On success the error is reset to an empty ErrorInfo, so an error from an earlier picture
    // never carries over; on failure it is the image's Err().
    bool DoIt(ErrorInfo& error) override {
        const bool done = image_.DoIt();
        error = done ? ErrorInfo{} : image_.Err();
        return done;
    }
    // Same error rule as DoIt; `keep` goes to the image unchanged.
    bool can_be_made(ErrorInfo& error, PreparedPixels* keep) override {
        const bool ok = image_.can_be_made(keep);
        error = ok ? ErrorInfo{} : image_.Err();
        return ok;
    }
    bool CloneErstellt() const override { return image_.CloneErstellt(); }
    bool ThumbErstellt() const override { return image_.ThumbErstellt(); }
    const std::string& ErrImage() const override { return image_.ErrImage(); }
    const std::string& colour_profile_not_used() const override { return image_.colour_profile_not_used(); }
    // A pointer into the owned image, valid only as long as this object lives.
    PictureMetadata* metadata() override { return &image_.metadata(); }
    void use_prepared(std::shared_ptr<PreparedPixels> pixels) override { image_.use_prepared(std::move(pixels)); }
    void release_buffers() override { image_.release_buffers(); }
    // The flag is inverted before it reaches ZNImage::memory_need, which takes the opposite sense.
    uint64_t memory_need(bool on_worker) const override { return image_.memory_need(!on_worker); }
    bool supports_processing_ahead() const override { return true; }
    // Results pass only between two objects of this same class; from any other RunPicture nothing
    // is taken and no error is given.
    void take_results(RunPicture& other) override {
        if (auto* same_kind = dynamic_cast<ZNImageRunPicture*>(&other)) image_.take_results(same_kind->image_);
    }

    // Direct access for code that needs ZNImage calls this interface does not forward.
    ZNImage& image() { return image_; }

private:
    ZNImage image_;
};

}  // namespace galvora
