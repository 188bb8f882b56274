#pragma once
// Pictures' colours turned into sRGB by their colour profiles (ICC). Pages,
// browsers and viewers show a picture without a profile as sRGB, and clones
// and thumbnails are written without one; so a picture whose profile
// describes other colours (Adobe RGB, a camera's wide-gamut space, a
// printer's CMYK, a linear grey) has its pixels turned into sRGB as it is
// read, and keeps its look wherever it is shown. A picture without a
// profile, or with an sRGB one, is left exactly as it is.
//
// A profile comes with the picture, from anyone: lcms2 reads it within
// bounds. What it allocates for one profile is limited by what the
// profile's size can justify (its tables are in it), and one profile is
// read at a time, so a profile that claims huge tables it does not hold is
// refused before it takes much memory. The picture then keeps its stored
// colours, and the reader says so (ProfileOutcome::not_used).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "image/picture_buffer.h"

namespace galvora {

// No profile is larger than this; one that claims more is not used.
inline constexpr size_t kMaxColourProfileBytes = 16u << 20;

// The most memory turning a picture's colours by a profile of that many
// bytes takes at once: the profile's bytes as they are read and a copy of
// them (the picture's markers), and what lcms2 may allocate for it. A
// picture's share of the memory budget holds it.
uint64_t colour_profile_memory(size_t profile_bytes);

// What became of a picture's colour profile as it was read.
enum class ProfileOutcome {
    none,       // no profile, or one that leaves the colours as they are
    converted,  // the colours were turned into sRGB
    not_used,   // a profile lcms2 cannot read (within its bounds): the colours stay as stored
};

// True when pixels described by profile are turned into sRGB as they are
// read: an RGB or grey profile that moves some colour by more than a trace
// (an sRGB profile of any maker moves none), or a CMYK profile; in each
// case one that lcms2 reads within its bounds.
bool converts_to_srgb(const std::string& profile);

// True when the profile may stay with pixels in sRGB, as the metadata of a
// clone: an RGB profile that leaves the colours as they are. A clone of any
// other profile's picture is written in sRGB without it.
bool kept_with_srgb_pixels(const std::string& profile);

// Turns an RGB picture into sRGB by an RGB profile, or by a grey profile
// where the picture is grey throughout (as a grey JPEG or PNG is read); any
// other profile (a CMYK one, which the JPEG reader takes itself) leaves the
// pixels as they are.
ProfileOutcome convert_to_srgb(PictureBuffer& picture, const std::string& profile);

struct ColourTransform;

// Rows of CMYK samples (four bytes a pixel) turned into sRGB by a CMYK
// profile. `inverted`: the samples are stored inverted (0 for full ink), as
// files with Adobe's marker hold them.
class CmykToSrgb {
public:
    CmykToSrgb(const std::string& profile, bool inverted);
    ~CmykToSrgb();
    CmykToSrgb(const CmykToSrgb&) = delete;
    CmykToSrgb& operator=(const CmykToSrgb&) = delete;

    // none without a profile or with one that is no CMYK profile, not_used
    // for a CMYK profile lcms2 cannot read; converted: convert() may be called.
    ProfileOutcome outcome() const { return outcome_; }
    void convert(const uint8_t* cmyk, uint8_t* rgb, int32_t width) const;

private:
    std::shared_ptr<const ColourTransform> transform_;
    ProfileOutcome outcome_ = ProfileOutcome::none;
};

}  // namespace galvora
