#pragma once
// The orientation tag in a JPEG's captured markers, as a clone made from the
// photo carries them: the clone is written upright (image/orientation.h), so
// its markers say so, in the EXIF and in the XMP alike.
#include "image/captured_metadata.h"
#include "image/orientation.h"

namespace galvora {

// Sets the orientation of the markers to 1 (upright): the tag of the first
// EXIF segment and the property of the XMP packet; markers without them
// stay as they are.
void reset_orientation(CapturedMetadata& meta);

// Takes the camera's preview out of the first EXIF segment of the markers
// (its second directory, with the small picture it names): a clone made
// from the photo's pixels is turned, resized, stamped or framed, and a file
// manager would show the preview, as the photo was taken, for the clone.
void drop_exif_preview(CapturedMetadata& meta);

// The markers of a photo stood upright: an orientation of 2 to 8 becomes 1,
// any other value (one that turns nothing) stays as it is.
void show_upright(CapturedMetadata& meta);

}  // namespace galvora
