#pragma once
// Pixels of a picture made before its turn, from what its making reads
// before any script of it runs: the original decoded and resized to the
// clone (with the clone-effect items before the first stamp applied, where
// no "_clone" hook comes between), and the thumbnail resized from the
// original. Each keeps what it was made from, so that the making in the
// picture's turn takes it only where it would make the very same pixels
// itself, and otherwise makes them anew.
#include <cstdint>

#include "image/picture_buffer.h"
#include "picture/file_facts.h"
#include "picture/scale_factor.h"

namespace galvora {

struct PreparedPixels {
    // The original as it was read: which file in which state, stood which
    // way up, decoded to at least this size.
    struct Source {
        FileIdentity file;
        int32_t orientation = 1;
        PixelSize read_need;
        bool operator==(const Source&) const = default;
    };

    Source clone_source;
    PixelSize clone_size;    // resized to, before the items
    int32_t clone_filter = 0;
    long clone_items = 0;    // items of the clone-effect list applied since
    bool clone_turned = false;  // an item turned it a quarter
    PictureBuffer clone;     // empty: none made

    Source thumb_source;
    PixelSize thumb_size;
    PictureBuffer thumbnail;  // resized, before its box is filled; empty: none

    // The original's colour profile could not be used as it was read (its
    // colours are the stored ones).
    bool colour_profile_not_used = false;

    // The memory their blocks take.
    uint64_t bytes() const { return clone.block_bytes() + thumbnail.block_bytes(); }
};

}  // namespace galvora
