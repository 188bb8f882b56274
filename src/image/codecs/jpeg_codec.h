#pragma once
// JPEG reading and writing through libjpeg-turbo. Failures are reported as
// ImagingFailure; the facade turns them into the program's error records.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "image/captured_metadata.h"
#include "image/colour_conversion.h"
#include "image/picture_buffer.h"

namespace galvora {

// Width and height from the frame header; markers go to *meta when given.
// *store_bytes (when given) gets the memory the decoder holds beside the
// pixels whatever the scale it reads at: the coefficients of the whole
// picture, for files in several scans (progressive ones); 0 for the rest.
void jpeg_read_dims(FILE* in, int32_t& width, int32_t& height, CapturedMetadata* meta,
                    int64_t* store_bytes = nullptr);

// What an APP2 marker holding a chunk of a colour profile (ICC) begins with.
inline constexpr std::string_view kJpegIccSignature("ICC_PROFILE\0", 12);
// The colour profile of a JPEG's APP2 marker payloads in file order: each
// chunk carries the signature, its number (from 1) and the count of chunks.
// Empty unless every chunk is there once and the profile is no larger than
// kMaxColourProfileBytes.
std::string jpeg_icc_profile(const std::vector<std::string_view>& app2_payloads);

// Files up to this size are read whole into memory and decoded from there.
constexpr int64_t kJpegInMemoryLimit = int64_t{64} << 20;

// The scale n (the picture read at n/8 of its size) of a reduced read of a
// width x height file for min_width x min_height: the smallest whose result
// is at least twice that size in both directions; 8 when none is.
int jpeg_reduced_scale(int64_t width, int64_t height, int32_t min_width, int32_t min_height);

// Decodes the file into a new buffer. With min_width/min_height above 0 the
// decoder works at the smallest DCT scale (1/8 .. 8/8) whose result is still
// at least twice that size in both directions, never above the full size, so
// a picture that is about to be reduced costs a fraction of a full decode.
//
// Reduced reads of baseline files held in memory go through the threaded
// decoders, which give the same pixels: the one-eighth decoder
// (image/codecs/jpeg_eighth_decoder.h) at scale 1/8, the scaled decoder
// (image/codecs/jpeg_scaled_decoder.h) at the scales it covers. By default
// they are used where they are faster than libjpeg alone: on files large
// enough to share out, while the machine has idle cores to share them
// between. `own` and `own_threads` (0 = from the machine) let tests hold the
// decoders apart: with a thread count given they are used on any file, and
// `only` fails where no threaded decoder takes the file.
//
// A CMYK file is turned into sRGB by its colour profile (image/
// colour_conversion.h); *cmyk_profile (when given) gets what became of it.
// Without a profile each ink takes its share of the light.
enum class JpegOwnDecoders { where_faster, never, only };
PictureBuffer jpeg_read(FILE* in, CapturedMetadata* meta, int32_t min_width = 0, int32_t min_height = 0,
                        JpegOwnDecoders own = JpegOwnDecoders::where_faster, unsigned own_threads = 0,
                        ProfileOutcome* cmyk_profile = nullptr);

struct JpegWriteOptions {
    int quality = 75;          // clamped to 1..100 for the encoder
    bool progressive = false;
    // APPn / COM markers written after the frame start (copied metadata).
    const CapturedMetadata* markers = nullptr;
};

// Encodes buffer into out; with out == nullptr the bytes are only counted.
// Returns the number of bytes produced.
uint64_t jpeg_write(const PictureBuffer& buffer, FILE* out, const JpegWriteOptions& options);

}  // namespace galvora
