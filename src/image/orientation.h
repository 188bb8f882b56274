#pragma once
// A picture's orientation: how its stored pixels are to be turned and
// mirrored to show it as it was taken, numbered 1 to 8 as the TIFF and EXIF
// tag 274 numbers it (1 upright as stored). Cameras and editors write it
// into a JPEG's EXIF (or only into its XMP), a TIFF's first directory, a
// PNG's eXIf chunk and a PSD's EXIF resource; viewers follow it, so the
// gallery stands every such picture upright. The readers here check every
// length and offset against the bytes they are given.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "image/captured_metadata.h"
#include "image/picture_buffer.h"

namespace galvora {

// Where an orientation value lies in a block of bytes: a TIFF entry's two
// bytes (in the structure's byte order), or the one digit of an XMP value.
struct OrientationPlace {
    size_t offset = 0;
    bool big_endian = false;
};

// The orientation entry of the first directory of a TIFF structure (a TIFF
// file's head, an EXIF block after its "Exif" header, a PNG's eXIf chunk, a
// PSD's EXIF resource): a SHORT of one value; none without one.
std::optional<OrientationPlace> tiff_orientation_place(std::string_view tiff);
// Its value, whatever it is (0 without an entry).
uint32_t tiff_orientation_value(std::string_view tiff, const OrientationPlace& place);
// The orientation of a TIFF structure: 1 to 8, or 0 without an entry or with
// a value outside 1 to 8.
int32_t tiff_structure_orientation(std::string_view tiff);

// The digit of the orientation property of an XMP packet (tiff:Orientation,
// as an attribute or an element, under whatever prefix the packet binds to
// the TIFF namespace): none unless it is one digit.
std::optional<size_t> xmp_orientation_place(std::string_view xmp);
// The orientation of an XMP packet: 1 to 8, or 0 without one.
int32_t xmp_orientation(std::string_view xmp);
// What an APP1 marker holding an XMP packet begins with.
inline constexpr std::string_view kXmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);

// The orientation of a JPEG's captured markers: the tag of its first EXIF
// segment; where that has none (no segment, no tag, a value outside 1 to 8),
// the property of its XMP packet; else 1.
struct JpegOrientation {
    int32_t value = 1;
    // Told by the XMP packet alone: browsers do not follow it.
    bool xmp_only = false;
};
JpegOrientation jpeg_orientation(const CapturedMetadata& meta);

// A picture's orientation as its own tags give it, read with its head
// (image/picture_io.h, GetImageDims).
struct StoredOrientation {
    int32_t value = 1;
    // A copy of the file, tags and all, shows turned as the picture is
    // everywhere it is shown: browsers follow a JPEG's EXIF tag, and viewers
    // a TIFF's and a PSD's. They do not follow a JPEG's XMP alone, and
    // browsers differ over a PNG's eXIf: such a picture is not copied.
    bool copy_shows_turned = true;
};

// True for 5 to 8: the picture is shown with width and height exchanged.
bool orientation_swaps_sides(int32_t orientation);

// Turns and mirrors the stored pixels so that they stand as the picture is
// shown. Orientations outside 2 to 8 leave the buffer as it is.
void orient_upright(PictureBuffer& picture, int32_t orientation);

}  // namespace galvora
