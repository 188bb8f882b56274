#pragma once
// Colour profiles (ICC) embedded in pictures, as the readers find them; the
// colours are turned into sRGB by them in image/colour_conversion.h.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/captured_metadata.h"
#include "image/colour_conversion.h"

namespace galvora {

// The profile embedded in an open picture file of the given type code:
// a JPEG's APP2 "ICC_PROFILE" chunks joined in their order, a PNG's iCCP
// chunk (none when an sRGB chunk says the colours are sRGB), a TIFF's or a
// PSD's profile. Empty when the file has none or it cannot be read whole;
// never throws. The stream's position is left anywhere.
std::string embedded_colour_profile(FILE* in, int32_t type_code);

// The size of that profile in bytes, 0 without one: a JPEG's as its head
// gives the lengths of the profile's chunks, without reading them.
size_t embedded_colour_profile_size(FILE* in, int32_t type_code);

// The same of a JPEG's captured markers.
size_t jpeg_colour_profile_size(const CapturedMetadata& meta);

// The profile of a JPEG's captured markers; empty without one.
std::string jpeg_colour_profile(const CapturedMetadata& meta);
// Takes the profile chunks out of a JPEG's captured markers.
void drop_colour_profile(CapturedMetadata& meta);

}  // namespace galvora
