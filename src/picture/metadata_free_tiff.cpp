// A TIFF's first page written anew with the tags that make its picture and
// nothing else: its strips or tiles byte for byte, so that it decodes to the
// very pixels of the original, in the original's byte order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/metadata_free_copy.h"
#include "picture/tiff_directory.h"

namespace galvora {

namespace {

constexpr uint16_t kStripOffsets = 273, kStripByteCounts = 279, kTileOffsets = 324, kTileByteCounts = 325;
constexpr uint16_t kCompression = 259;
constexpr uint16_t kOldJpeg = 6;  // its tables lie at offsets of tags of their own
constexpr uint16_t kTypeShort = 3, kTypeLong = 4;
// More strips or tiles than a picture within the pixel limit is made of.
constexpr uint32_t kMaxPieces = uint32_t{1} << 22;

// The tags of the picture itself: its size, samples, compression, layout,
// colours and their profile, resolution and orientation. The rest (the
// camera, the photographer, dates, descriptions, EXIF, GPS, XMP, IPTC,
// Photoshop's data, further pages and reduced copies) goes.
bool picture_tag(uint16_t tag) {
    static constexpr uint16_t kKept[] = {
        254, 255, 256, 257, 258, 259, 262, 263, 264, 265, 266, 273, 274, 277, 278, 279, 280, 281, 282,
        283, 284, 290, 291, 292, 293, 296, 301, 317, 318, 319, 320, 321, 322, 323, 324, 325, 332, 333,
        334, 336, 338, 339, 340, 341, 342, 347, 529, 530, 531, 532, 34675};
    return std::binary_search(std::begin(kKept), std::end(kKept), tag);
}

}  // namespace

std::optional<std::string> tiff_without_metadata(std::string_view file) {
    const std::optional<TiffHeader> header = read_tiff_header(file);
    if (!header) return std::nullopt;
    const TiffNumbers& n = header->numbers;
    // The kept values together are no larger than the file: a hostile
    // directory naming the whole file again and again costs nothing.
    uint64_t budget = file.size();
    std::optional<std::vector<TiffField>> read =
        read_tiff_directory(file, n, header->first_directory, picture_tag, FaultyEntry::refuses_directory, budget);
    if (!read) return std::nullopt;
    std::vector<TiffField>& entries = *read;
    // The entries go in the order of their tags, as readers expect; a tag
    // given twice leaves its picture in doubt.
    std::stable_sort(entries.begin(), entries.end(), [](const TiffField& a, const TiffField& b) { return a.tag < b.tag; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].tag == entries[i - 1].tag) return std::nullopt;

    const auto find = [&](uint16_t tag) -> TiffField* {
        for (TiffField& e : entries)
            if (e.tag == tag) return &e;
        return nullptr;
    };
    const auto one_number = [&](const TiffField& e, uint32_t i) {
        return e.type == kTypeShort ? n.read(e.value, size_t{i} * 2, 2) : n.read(e.value, size_t{i} * 4, 4);
    };
    if (const TiffField* compression = find(kCompression);
        compression != nullptr && (compression->type != kTypeShort || one_number(*compression, 0) == kOldJpeg))
        return std::nullopt;
    if (find(256) == nullptr || find(257) == nullptr) return std::nullopt;
    TiffField* offsets = find(kStripOffsets);
    const TiffField* counts = find(kStripByteCounts);
    if ((offsets != nullptr) == (find(kTileOffsets) != nullptr)) return std::nullopt;  // strips or tiles, one of them
    if (offsets == nullptr) {
        offsets = find(kTileOffsets);
        counts = find(kTileByteCounts);
    }
    if (counts == nullptr || offsets->count != counts->count || offsets->count > kMaxPieces) return std::nullopt;
    for (const TiffField* e : {static_cast<const TiffField*>(offsets), counts})
        if (e->type != kTypeShort && e->type != kTypeLong) return std::nullopt;

    // Where each strip or tile lies, and its length: all within the file.
    std::vector<std::string_view> pieces(offsets->count);
    for (uint32_t i = 0; i < offsets->count; ++i) {
        const uint32_t from = one_number(*offsets, i), length = one_number(*counts, i);
        if (from > file.size() || length > file.size() - from) return std::nullopt;
        pieces[i] = file.substr(from, length);
    }

    // The file anew: the header, the directory with the values that do not
    // fit an entry, then the picture's data.
    offsets->type = kTypeLong;
    offsets->value.assign(size_t{offsets->count} * 4, '\0');  // the new offsets, once known
    uint64_t end = 8 + tiff_directory_bytes(entries);
    std::string new_offsets;
    for (const std::string_view piece : pieces) {
        if (end > UINT32_MAX) return std::nullopt;
        n.put(new_offsets, static_cast<uint32_t>(end), 4);
        end += piece.size();
    }
    if (end > UINT32_MAX) return std::nullopt;
    offsets->value = new_offsets;

    std::string out(file.substr(0, 4));
    out.reserve(static_cast<size_t>(end));
    n.put(out, 8, 4);
    append_tiff_directory(out, n, entries, 0);  // no further page
    for (const std::string_view piece : pieces) out += piece;
    return out;
}

}  // namespace galvora
