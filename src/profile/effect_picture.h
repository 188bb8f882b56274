#pragma once
// The picture that a frame or an image stamp loads as soon as its file name is
// set, with the error of the last load. The file is read through the read
// gate (read_gate.h): a stamp or frame picture comes from the base folder, a
// decoration pool, a profile folder or the program's resources, never from
// elsewhere of the user's. A picture the gate refused has an error of its
// own (abgewiesen()): a run stops at its start, and in the window the user
// may have it copied into their own decoration pool (decoration_pool.h).
// A PNG picture keeps its own transparency beside its pixels (alpha()).
#include <functional>
#include <string>
#include <string_view>

#include "foundation/error.h"
#include "image/picture_buffer.h"

namespace galvora {

// Reads a picture file of any supported format into a buffer; raises
// GalvoraError on failure. The imaging layer's reader is the default; tests
// may put another in place (an empty function restores the default). A
// reader put in place reads its names as they stand, without the gate.
using EffectPictureReader = std::function<PictureBuffer(const std::string& file)>;
void set_effect_picture_reader(EffectPictureReader reader);

class EffectPicture {
public:
    EffectPicture();

    // Stores a name that differs from the stored one, drops the old picture
    // and loads the new one. Returns false (and does nothing) for the same name.
    bool set_name(std::string_view name);

    // Judges the loaded picture again, now that a run knows its base folder:
    // one outside the read area is dropped with the refusal's error, and one
    // refused before is loaded again.
    void bereich_pruefen();

    const std::string& name() const { return name_; }
    const PictureBuffer& picture() const { return picture_; }
    // The picture's own transparency (empty for an opaque picture).
    const AlphaPlane& alpha() const { return alpha_; }
    const ErrorInfo& error() const { return error_; }
    // True when the last load was refused by the read gate.
    bool abgewiesen() const { return abgewiesen_; }

private:
    void set_missing_name_error();
    void load();
    void refuse();

    std::string name_;
    std::string real_path_;  // the file the picture was read from
    PictureBuffer picture_;
    AlphaPlane alpha_;
    ErrorInfo error_;
    bool abgewiesen_ = false;
};

}  // namespace galvora
