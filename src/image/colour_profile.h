#pragma once
// Colour profiles (ICC) embedded in pictures. Pages, browsers and viewers
// show a picture without a profile as sRGB, and clones and thumbnails are
// written without one; so a picture whose profile describes other colours
// (Adobe RGB, a camera's wide-gamut space) has its pixels turned into sRGB
// as it is read, and keeps its look wherever it is shown. A picture without
// a profile, or with an sRGB one, is left exactly as it is.
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/captured_metadata.h"
#include "image/picture_buffer.h"

namespace galvora {

// The profile embedded in an open picture file of the given type code:
// a JPEG's APP2 "ICC_PROFILE" chunks joined in their order, a PNG's iCCP
// chunk (none when an sRGB chunk says the colours are sRGB), a TIFF's or a
// PSD's profile. Empty when the file has none or it cannot be read whole;
// never throws. The stream's position is left anywhere.
std::string embedded_colour_profile(FILE* in, int32_t type_code);

// The profile of a JPEG's captured markers; empty without one.
std::string jpeg_colour_profile(const CapturedMetadata& meta);
// Takes the profile chunks out of a JPEG's captured markers.
void drop_colour_profile(CapturedMetadata& meta);

// True when pixels described by profile are turned into sRGB: an RGB
// profile that lcms2 reads and that moves some colour by more than a trace
// (an sRGB profile of any maker moves none).
bool converts_to_srgb(const std::string& profile);

// Turns the pixels into sRGB when converts_to_srgb(profile); otherwise
// leaves them as they are.
void convert_to_srgb(PictureBuffer& picture, const std::string& profile);

}  // namespace galvora
