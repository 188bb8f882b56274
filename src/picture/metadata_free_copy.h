#pragma once
// A copy of a JPEG or PNG file without what it tells of the photo and the
// photographer: the clone copied unchanged while "keep EXIF/IPTC" is off.
// The compressed picture data stays byte for byte, and so does what the
// picture needs to look as it does (its colour profile, the colour
// transform, the JFIF header); the EXIF (GPS position, camera, author),
// XMP, IPTC, comments, texts, embedded previews and whatever follows the
// picture go. A photo whose orientation tag turns it keeps that tag alone,
// in an EXIF block of its own, so it still shows turned as the original.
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

// True when the markers of a JPEG's head, or the texts of a PNG's, hold
// more than a copy without metadata keeps: a clone copied while metadata
// was kept (or by an older Galvora) that still carries the photo's data.
bool carries_photo_metadata(const CapturedMetadata& meta);

}  // namespace galvora
