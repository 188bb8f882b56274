#pragma once
// The photo's data of a picture of another kind (a TIFF, a camera RAW file,
// a Photoshop file, a PNG), as a JPEG clone made from it carries it while
// "Keep Exif/IPTC information and comments" is on.
#include "image/captured_metadata.h"

namespace galvora {

// The JPEG markers of what a picture's head captured. Its EXIF (the TIFF
// structure of a TIFF or camera RAW file, or the EXIF block of a PNG or
// PSD) becomes an APP1 segment: the description, the camera, the date, the
// photographer and the copyright of its first directory, with its EXIF and
// GPS directories. A TIFF's XMP becomes an APP1 segment and its IPTC an
// APP13 segment. What makes the original's pixels (its sizes, strips and
// colours, further pages, previews) and the camera maker's own notes, whose
// offsets point into the original, stay out; so does a value too long for
// its segment, the longest first. A structure that cannot be walked gives
// what was found before the fault, or nothing.
CapturedMetadata jpeg_markers_of(const CapturedMetadata& head);

}  // namespace galvora
