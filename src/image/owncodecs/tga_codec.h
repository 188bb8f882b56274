#pragma once
// Truevision TGA files: reading colour-mapped, true-colour and grey pictures,
// plain or run-length encoded (types 1, 2, 3, 9, 10, 11), 8 to 32 bits, with
// any of the four origins; writing 24-bit uncompressed files.
#include <cstdint>
#include <cstdio>

#include "image/picture_buffer.h"

namespace galvora {

void tga_read_dims(FILE* in, int32_t& width, int32_t& height);
// over_white: a picture whose pixels carry alpha bits (32-bit true colour,
// 16-bit grey with alpha) is laid over white; alpha bits that are all zero
// count as none, as many writers leave them.
PictureBuffer tga_read(FILE* in, bool over_white = false);
// True when the pixels carry alpha bits.
bool tga_may_be_transparent(FILE* in);
void tga_write(const PictureBuffer& buffer, FILE* out);

}  // namespace galvora
