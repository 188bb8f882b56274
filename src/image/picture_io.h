#pragma once
// Reading and writing picture files. The operations follow the program's
// error convention: a failure raises GalvoraError with number = our fault
// number + 1000, source = the operation's name and a description naming the
// failed step ("IS_OpenFileSource", "IS_GetXXXDims", "IS_ReadXXX",
// "IS_OpenFileDest", "IS_WriteJPG", ...).
//
// Metadata captured by a measurement or a read (JPEG markers, PNG texts, the
// TIFF structure of TIFF and RAW files) goes to the caller's own
// CapturedMetadata, which is emptied first and left empty on failure.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/error.h"
#include "image/captured_metadata.h"
#include "image/colour_conversion.h"
#include "image/orientation.h"
#include "image/picture_buffer.h"
#include "image/picture_type.h"

namespace galvora {

// Width and height of a picture file. Type code 0 asks for a guess by
// content (the guess stays inside; the caller's code is not changed).
// decoded: for types whose measurement has to decode the picture the block
// comes back here; for all others (and when decoded is null) it is left
// empty. *decoder_bytes (when given) gets what the file's decoder holds
// beside the pixels at any scale (jpeg_read_dims), 0 where that is nothing
// to speak of; *profile_bytes (when given) the size of the colour profile
// embedded in the file (embedded_colour_profile_size), 0 without one;
// *orientation (when given) the orientation its own tags give the stored
// pixels (image/orientation.h): a JPEG's EXIF tag (or else its XMP's), a
// TIFF's, a PNG's eXIf and a PSD's EXIF resource; upright for the other
// kinds, and for camera RAW files, whose reader stands them upright itself.
// width and height are the sizes as stored.
void GetImageDims(const std::string& path, int32_t type_code, int32_t& width, int32_t& height,
                  PictureBuffer* decoded = nullptr, CapturedMetadata* meta = nullptr,
                  int64_t* decoder_bytes = nullptr, int64_t* profile_bytes = nullptr,
                  StoredOrientation* orientation = nullptr);

// About the most memory a read of a picture file takes at once, judged from
// its head's facts (type, size as stored, file length, decoder_bytes of
// GetImageDims: negative when not known) before anything is read; and the
// size the read gives: a JPEG read no larger than needed for min_width x
// min_height (ReadImageReduced), the other types whole. shared: the read may
// share a JPEG out between threads (it is not made on a worker thread),
// which holds more of the file's data at once than a read on one thread.
struct ReadMemory {
    int32_t width = 0;
    int32_t height = 0;
    uint64_t bytes = 0;  // the pixels read included
};
ReadMemory read_memory_need(int32_t type_code, int32_t width, int32_t height, int64_t file_bytes,
                            int64_t decoder_bytes, int32_t min_width, int32_t min_height, bool shared);

// While it lives (with `on`), the reads of the thread that made it are not
// shared out between threads: a run whose budget would not hold a picture's
// read shared out (read_memory_need) makes it so.
class UnsharedReads {
public:
    explicit UnsharedReads(bool on = true);
    ~UnsharedReads();
    UnsharedReads(const UnsharedReads&) = delete;
    UnsharedReads& operator=(const UnsharedReads&) = delete;

private:
    bool was_shared_;
};

// Decodes a picture file into a new buffer, which the caller owns. Type code
// 0 reads any supported type, recognised by content. Pictures above the pixel
// limit are refused before their block is allocated. The colours are
// sRGB's (image/colour_conversion.h); *profile (when given) gets what became
// of the picture's colour profile. A TIFF stands upright by its orientation
// tag; the pixels of the other kinds are as stored (a camera RAW file's
// reader stands it upright).
void ReadImage(const std::string& path, int32_t type_code, PictureBuffer& buffer, int32_t& width, int32_t& height,
               CapturedMetadata* meta = nullptr, ProfileOutcome* profile = nullptr);

// As ReadImage, with the picture's own transparency: alpha gets it for a PNG
// with an alpha channel or a transparent colour, and is left empty for any
// other picture (an opaque one).
void ReadImageWithAlpha(const std::string& path, int32_t type_code, PictureBuffer& buffer, AlphaPlane& alpha,
                        int32_t& width, int32_t& height);

// As ReadImage, for a picture that is about to be reduced to at most
// min_width x min_height: a JPEG is decoded at the smallest DCT scale that
// still gives at least twice that size (never above the full size); other
// types are read at full size. width and height receive the decoded size.
// Every kind comes as stored, a TIFF too, for a caller that turns it by the
// orientation GetImageDims gives (camera RAW files stand upright).
void ReadImageReduced(const std::string& path, int32_t type_code, PictureBuffer& buffer, int32_t& width,
                      int32_t& height, int32_t min_width, int32_t min_height, CapturedMetadata* meta = nullptr,
                      ProfileOutcome* profile = nullptr);

// How a read gives a picture's look beside its stored pixels, in words that
// change whenever that does: clones and thumbnails made by a reading that
// gave other looks are known by them (generation/shaping_settings.h).
std::string_view reading_look();

// True when a read gives the picture another look than its stored colours
// taken as they are: it has a colour profile that is turned into sRGB, it
// may be transparent (an alpha channel, a transparent colour), which is laid
// over white, or its orientation stands it upright (but for a JPEG's EXIF
// tag). Reads the file's head only (and its profile); false when the file
// cannot be read.
bool reading_changes_look(const std::string& path, int32_t type_code);

// Writes buffer as a file of the given type. The bytes go to a temporary
// file that replaces path only after a complete write, so a failed write
// leaves an existing file as it was.
// quality: JPEG quality; with size_limit > 0 the lowest quality allowed in
// the search for the highest quality whose file stays below size_limit bytes.
// used_quality receives the JPEG quality written, 100 for other writable
// types; it is left alone for a type that cannot be written.
// output_metadata (may be null): JPEG markers written into a JPEG, PNG texts
// into a PNG. modified: the file's last-write time (whole seconds), which it
// takes its place with; the time of writing without.
void WriteImage(const std::string& path, int32_t type_code, const PictureBuffer& buffer, int32_t quality,
                int32_t size_limit, bool progressive, int32_t tiff_compression, int32_t& used_quality,
                const CapturedMetadata* output_metadata = nullptr, std::optional<std::time_t> modified = std::nullopt);

// Whether WriteImage writes pictures of the type. It refuses the others
// (JPEG 2000, Photo CD, camera RAW) with unwritable_type_error().
bool writes_type(int32_t type_code);
ErrorInfo unwritable_type_error();
bool is_unwritable_type_error(const ErrorInfo& error);

}  // namespace galvora
