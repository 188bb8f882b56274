/*
 * Loads the picture of a stamp or frame by name and keeps the picture, its transparency, the file
 * it came from and the error of the last load together. set_name starts load, and load clears
 * every field first, so a failed or refused load never leaves an older picture in place. The
 * picture comes from a reader set through set_effect_picture_reader when there is one, else
 * through the read gate. bereich_pruefen later judges the stored real path again, or loads a
 * refused picture anew.
 */
#include "profile/effect_picture.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "foundation/read_gate.h"
#include "image/imaging_error.h"
#include "image/picture_io.h"

namespace galvora {

namespace {

// Type code 0: the reader recognises the format by the file's content. A
// stamp picture keeps its own transparency (a logo's clear background).
PictureBuffer read_with_imaging_layer(const std::string& file, AlphaPlane& alpha) {
    PictureBuffer buffer;
    int32_t width = 0;
    int32_t height = 0;
    ReadImageWithAlpha(file, 0, buffer, alpha, width, height);
    return buffer;
}

// A function-local static, so the slot exists on first use; while it holds an empty function, load
// goes through the read gate.
EffectPictureReader& reader_slot() {
    static EffectPictureReader reader;
    return reader;
}

}  // namespace

void set_effect_picture_reader(EffectPictureReader reader) { reader_slot() = std::move(reader); }

// A new picture has no name yet, so its error says the name is missing until one is set.
EffectPicture::EffectPicture() { set_missing_name_error(); }

void EffectPicture::set_missing_name_error() {
    // Frames use the stamp's texts as well.
    error_ = ErrorInfo{1000, "CImageStamp:Name", "Missing Imagestamp-Name"};
}

// Drops everything loaded and sets the flag that makes bereich_pruefen try the load again; the
// error number is 70.
void EffectPicture::refuse() {
    picture_.release();
    alpha_.clear();
    real_path_.clear();
    abgewiesen_ = true;
    error_ = ErrorInfo{70, "CImageStamp:Name", "Imagestamp outside the read area: " + name_};
}

bool EffectPicture::set_name(std::string_view name) {
    if (name == name_) return false;
    name_ = name;
    load();
    return true;
}

void EffectPicture::load() {
    error_.clear();
    picture_.release();
    alpha_.clear();
    real_path_.clear();
    abgewiesen_ = false;
    if (name_.empty()) {
        set_missing_name_error();
        return;
    }
    try {
        // A reader set in place yields pixels only: alpha_ and real_path_ stay empty, so
        // bereich_pruefen never judges such a picture again.
        if (const auto& reader = reader_slot()) {
            picture_ = reader(name_);
            return;
        }
        // Read from the very file the gate judged.
        std::error_code ec;
        std::string real;
        FILE* file = lesetor_oeffnen(name_, Lesezweck::effektbild, ec, &real);
        // Only the gate's refusal marks the picture as refused; every other failure to open
        // becomes an ordinary read error below.
        if (file == nullptr && ec.value() == kAusserhalbDesLesebereichs) return refuse();
        // As the reader says of a file it cannot open.
        if (file == nullptr) throw imaging_error(ImagingFault::cannot_open, "ReadImage", "IS_OpenFileSource");
        struct Close {
            FILE* f;
            ~Close() { std::fclose(f); }
        } close{file};
        picture_ = read_with_imaging_layer(geoeffnet_als(file), alpha_);
        // Set only after the read succeeded, so a picture that failed to read is not judged again
        // by bereich_pruefen.
        real_path_ = real;
    } catch (const GalvoraError& e) {
        picture_.release();
        alpha_.clear();
        error_ = e.info();
    } catch (const std::exception& e) {
        picture_.release();
        alpha_.clear();
        error_ = ErrorInfo{7, "ReadImage", e.what()};
    }
}

// A refused picture is loaded anew, since the gate may now allow it; a loaded one is refused when
// its real file no longer passes the gate.
void EffectPicture::bereich_pruefen() {
    if (abgewiesen_) return load();
    if (!real_path_.empty() && !lesetor_erlaubt(real_path_, Lesezweck::effektbild)) refuse();
}

}  // namespace galvora
