#pragma once
// Layered image files: reading the flattened composite picture (RGB, grey,
// duotone, indexed, CMYK and bitmap modes; 8 and 16 bits per channel, 1 bit
// for bitmaps; raw or PackBits rows) and writing 8-bit RGB files with
// PackBits rows.
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/picture_buffer.h"

namespace galvora {

void psd_read_dims(FILE* in, int32_t& width, int32_t& height);
// over_white: a composite with transparency (a negative layer count, an
// extra channel) is laid over white, unless it already is.
PictureBuffer psd_read(FILE* in, bool over_white = false);
// True when the composite has such a transparency.
bool psd_may_be_transparent(FILE* in);
// The colour profile (ICC) among the image resources; empty without one or
// when it is larger than max_bytes. Throws ImagingFailure on a broken file.
std::string psd_colour_profile(FILE* in, size_t max_bytes);
// The EXIF block (its TIFF structure) among the image resources, where the
// picture's orientation is kept; empty without one or when it is larger than
// max_bytes or when the resources cannot be walked.
std::string psd_exif(FILE* in, size_t max_bytes);
void psd_write(const PictureBuffer& buffer, FILE* out);

}  // namespace galvora
