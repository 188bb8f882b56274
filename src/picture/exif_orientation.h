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

// Takes the previews of the photo as it was taken out of the markers: a
// clone made from the photo's pixels is turned, resized, stamped or framed,
// and a file manager or viewer would show the preview for the clone. They
// are the camera's preview in the first EXIF segment (its second directory,
// with the small picture it names), the multi-picture index (an APP2 "MPF"
// segment, whose pictures follow the original's end, past the clone's), and
// the thumbnail resources of Photoshop's APP13 segments (0x040C, and 0x0409
// of older versions), whose other resources (the IPTC among them) stay, as
// far as they can be walked whole.
void drop_previews(CapturedMetadata& meta);

// The markers of a photo stood upright: an orientation of 2 to 8 becomes 1,
// any other value (one that turns nothing) stays as it is.
void show_upright(CapturedMetadata& meta);

}  // namespace galvora
