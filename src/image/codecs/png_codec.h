#pragma once
// PNG reading (libpng) and writing, plus the text chunks a PNG carries.
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/captured_metadata.h"
#include "image/picture_buffer.h"

namespace galvora {

// Width and height from the header chunk; the EXIF block (the first eXIf
// chunk) and, with texts, the text chunks go to *meta when given.
// Walks the chunk list without decoding the image data.
void png_read_dims(FILE* in, int32_t& width, int32_t& height, CapturedMetadata* meta, bool texts = true);

// Decodes the file to 24-bit RGB: palettes and grey levels are expanded,
// 16-bit channels reduced to 8 bits. With `alpha` given, a picture with an
// alpha channel or a transparent colour keeps its transparency there (one
// byte a pixel), its colours as stored; for any other it is left empty.
// Without, such a picture is laid over white.
PictureBuffer png_read(FILE* in, CapturedMetadata* meta, AlphaPlane* alpha = nullptr);
// True when the picture has an alpha channel or a transparent colour (tRNS).
bool png_may_be_transparent(FILE* in);

// The colour profile (ICC) of the iCCP chunk before the image data; empty
// without one, when an sRGB chunk comes first, when the chunk is damaged
// (as the reader ignores it then) or its profile is larger than max_bytes.
std::string png_colour_profile(FILE* in, size_t max_bytes);

// Writes 8-bit truecolour; texts from *texts (may be null) as tEXt chunks
// when they are ASCII, else as iTXt (keywords must be ASCII).
void png_write(const PictureBuffer& buffer, FILE* out, const CapturedMetadata* texts);

}  // namespace galvora
