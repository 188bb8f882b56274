#pragma once
// A copy of a picture file without what it tells of the photo and the
// photographer: the clone copied unchanged while "keep EXIF/IPTC" is off.
// What makes the picture stays byte for byte (a JPEG's compressed data, a
// PNG's chunks of the picture, a TIFF's strips, a GIF's frames, a PSD's
// composite, a TGA's pixels), and so does what it needs to look
// as it does (its colour profile, the colour transform, the JFIF header);
// the EXIF (GPS position, camera, author), XMP, IPTC, comments, texts,
// embedded previews and whatever follows the picture go. A photo whose
// orientation tag turns it keeps that tag alone, so it still shows turned
// as the original.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "image/captured_metadata.h"

namespace galvora {

// The JPEG `file` without its metadata segments, up to its end marker; none
// when its segments cannot be walked from the start marker to the end marker
// (a length past the end, no picture data, no end marker): such a file is
// never copied as it is.
std::optional<std::string> jpeg_without_metadata(std::string_view file);

// The PNG `file` without its text, EXIF and other private chunks, up to its
// end chunk; none when its chunks cannot be walked to the end chunk or it
// holds a critical chunk of a kind this program does not know.
std::optional<std::string> png_without_metadata(std::string_view file);

// A TIFF's first page written anew with the tags that make its picture (its
// size, samples, compression, layout, colours with their profile,
// resolution, orientation) and its strips or tiles byte for byte; none for a
// file whose directory cannot be walked with every offset in the file, one
// with old-style JPEG data (whose tables lie at offsets of their own) and a
// BigTIFF.
std::optional<std::string> tiff_without_metadata(std::string_view file);

// A GIF without its comments, XMP and the blocks of other applications,
// keeping every frame, its timing and the looping; none when its blocks
// cannot be walked to the trailer.
std::optional<std::string> gif_without_metadata(std::string_view file);

// A PSD as the flat picture it shows: its composite's colour channels, byte
// for byte, without its layers (a hidden one, its pixels and its name among
// them), extra channels and the image resources that tell of the photo or
// its layers (EXIF but for the orientation, XMP, IPTC, the thumbnail,
// captions, paths, URLs, print settings, layer and channel names), the kept
// ones without their names; none when its sections, resources or composite
// cannot be walked, when the composite is compressed as a whole, and when its
// transparency lies in an extra channel that only its layers say is one
// (such a picture is made from its pixels).
std::optional<std::string> psd_without_metadata(std::string_view file);
// Whether `sig` is the signature of a Photoshop image resource ("8BIM",
// and those other programs write in its place).
bool resource_signature(std::string_view sig);

// A TGA without its identification field and the developer and extension
// areas (the author's name, comments, the job, a thumbnail); none when its
// picture data cannot be walked to its end.
std::optional<std::string> tga_without_metadata(std::string_view file);

// The rewrite of a copy of a picture of type code without its metadata:
// one of the above, or, for a camera RAW file, one that never succeeds (its
// data cannot be left out of it, so it is made from its pixels); none for
// the kinds that carry no such data (BMP, PCX, Photo CD, metafiles).
std::function<std::optional<std::string>(std::string_view)> metadata_free_rewrite(int32_t type);

// True when the file at path, a clone of type code that was copied, holds
// more than its copy without metadata keeps, for the kinds whose copies are
// judged by their whole file (TIFF, GIF, PSD, TGA; JPEG and PNG copies are
// judged by their head, carries_photo_metadata), or cannot be rewritten so
// (a copy an earlier version made of a picture that is now made from its
// pixels). Reads the file; false when it cannot be read.
bool copy_tells_more(const std::string& path, int32_t type);

// An EXIF block (its TIFF structure) holding the orientation tag alone.
std::string orientation_exif_block(int32_t orientation);

// True when the markers of a JPEG's head, or the texts of a PNG's, hold
// more than a copy without metadata keeps: a clone copied while metadata
// was kept (or by an older Galvora) that still carries the photo's data.
bool carries_photo_metadata(const CapturedMetadata& meta);

}  // namespace galvora
