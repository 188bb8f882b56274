#pragma once
// TIFF reading (first page, any photometric interpretation libtiff can turn
// into RGB) and writing (8-bit RGB with a given compression tag value).
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/picture_buffer.h"

namespace galvora {

// The first page's size as stored; *orientation (when given) gets its
// orientation tag (1 to 8, 1 without one).
void tiff_read_dims(FILE* in, int32_t& width, int32_t& height, int32_t* orientation = nullptr);
// True when a TIFF-structured file is a camera RAW file rather than a
// picture: it carries the DNG version tag, its first page is only a reduced
// preview, or it has the CR2 signature.
bool tiff_is_camera_raw(FILE* in);
// over_white: a page with transparency (an alpha sample) is laid over white.
// as_stored: the pixels as the file stores them, for a caller that turns
// them by the orientation tag itself; else stood upright by it.
PictureBuffer tiff_read(FILE* in, bool over_white = false, bool as_stored = false);
// True when the first page's extra samples hold transparency.
bool tiff_may_be_transparent(FILE* in);
// The colour profile (ICC) of the first page; empty without one or when it
// is larger than max_bytes.
std::string tiff_colour_profile(FILE* in, size_t max_bytes);
// compression: the TIFF compression tag value (1 none, 5 LZW, 8 deflate, ...).
void tiff_write(const PictureBuffer& buffer, FILE* out, int32_t compression);

}  // namespace galvora
