#pragma once
// GIF reading (first image, expanded through its colour table to 24 bits)
// and writing (quantised to at most 256 colours) through giflib.
#include <cstdint>
#include <cstdio>

#include "image/picture_buffer.h"

namespace galvora {

void gif_read_dims(FILE* in, int32_t& width, int32_t& height);
// over_white: the transparent colour of the first image (and the screen
// around it, when it has one) shows white instead of its stored colour.
PictureBuffer gif_read(FILE* in, bool over_white = false);
// True when the first image names a transparent colour.
bool gif_may_be_transparent(FILE* in);
void gif_write(const PictureBuffer& buffer, FILE* out);

}  // namespace galvora
