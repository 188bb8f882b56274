// A TIFF's first page written anew with the tags that make its picture and
// nothing else: its strips or tiles byte for byte, so that it decodes to the
// very pixels of the original, in the original's byte order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/metadata_free_copy.h"

namespace galvora {

namespace {

constexpr uint16_t kStripOffsets = 273, kStripByteCounts = 279, kTileOffsets = 324, kTileByteCounts = 325;
constexpr uint16_t kCompression = 259;
constexpr uint16_t kOldJpeg = 6;  // its tables lie at offsets of tags of their own
constexpr uint16_t kTypeShort = 3, kTypeLong = 4;
// More entries than any picture's directory needs: a hostile count is refused.
constexpr uint32_t kMaxEntries = 4096;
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

// Bytes of one value of a field type; 0 for a type TIFF does not define.
uint32_t type_size(uint16_t type) {
    switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: case 13: return 4;
        case 5: case 10: case 12: return 8;
        default: return 0;
    }
}

class Numbers {
public:
    explicit Numbers(bool big_endian) : big_endian_(big_endian) {}
    uint32_t read(std::string_view bytes, size_t at, size_t length) const {
        uint32_t value = 0;
        for (size_t i = 0; i < length; ++i)
            value = (value << 8) | static_cast<uint8_t>(bytes[at + (big_endian_ ? i : length - 1 - i)]);
        return value;
    }
    void put(std::string& out, uint32_t value, size_t length) const {
        for (size_t i = 0; i < length; ++i) {
            const size_t shift = 8 * (big_endian_ ? length - 1 - i : i);
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    }

private:
    bool big_endian_;
};

struct Entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    std::string value;  // count values of the type, in the file's byte order
};

}  // namespace

std::optional<std::string> tiff_without_metadata(std::string_view file) {
    if (file.size() < 8) return std::nullopt;
    const bool big_endian = file.substr(0, 2) == "MM";
    if (!big_endian && file.substr(0, 2) != "II") return std::nullopt;
    const Numbers n(big_endian);
    // A BigTIFF (43) has other directories: it is made from its pixels.
    if (n.read(file, 2, 2) != 42) return std::nullopt;
    const uint32_t ifd = n.read(file, 4, 4);
    if (ifd < 8 || ifd > file.size() || file.size() - ifd < 2) return std::nullopt;
    const uint32_t count = n.read(file, ifd, 2);
    if (count == 0 || count > kMaxEntries || (file.size() - ifd - 2) / 12 < count) return std::nullopt;

    // The kept values together are no larger than the file: a hostile
    // directory naming the whole file again and again costs nothing.
    std::vector<Entry> entries;
    uint64_t value_bytes = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = ifd + 2 + static_cast<size_t>(i) * 12;
        Entry e;
        e.tag = static_cast<uint16_t>(n.read(file, at, 2));
        if (!picture_tag(e.tag)) continue;
        e.type = static_cast<uint16_t>(n.read(file, at + 2, 2));
        e.count = n.read(file, at + 4, 4);
        const uint64_t bytes = uint64_t{type_size(e.type)} * e.count;
        if (type_size(e.type) == 0 || e.count == 0) return std::nullopt;
        value_bytes += bytes;
        if (value_bytes > file.size()) return std::nullopt;
        if (bytes <= 4) {
            e.value = std::string(file.substr(at + 8, static_cast<size_t>(bytes)));
        } else {
            const uint32_t offset = n.read(file, at + 8, 4);
            if (offset > file.size() || bytes > file.size() - offset) return std::nullopt;
            e.value = std::string(file.substr(offset, static_cast<size_t>(bytes)));
        }
        entries.push_back(std::move(e));
    }
    // The entries go in the order of their tags, as readers expect; a tag
    // given twice leaves its picture in doubt.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].tag == entries[i - 1].tag) return std::nullopt;

    const auto find = [&](uint16_t tag) -> Entry* {
        for (Entry& e : entries)
            if (e.tag == tag) return &e;
        return nullptr;
    };
    const auto one_number = [&](const Entry& e, uint32_t i) {
        return e.type == kTypeShort ? n.read(e.value, size_t{i} * 2, 2) : n.read(e.value, size_t{i} * 4, 4);
    };
    if (const Entry* compression = find(kCompression);
        compression != nullptr && (compression->type != kTypeShort || one_number(*compression, 0) == kOldJpeg))
        return std::nullopt;
    if (find(256) == nullptr || find(257) == nullptr) return std::nullopt;
    Entry* offsets = find(kStripOffsets);
    const Entry* counts = find(kStripByteCounts);
    if ((offsets != nullptr) == (find(kTileOffsets) != nullptr)) return std::nullopt;  // strips or tiles, one of them
    if (offsets == nullptr) {
        offsets = find(kTileOffsets);
        counts = find(kTileByteCounts);
    }
    if (counts == nullptr || offsets->count != counts->count || offsets->count > kMaxPieces) return std::nullopt;
    for (const Entry* e : {static_cast<const Entry*>(offsets), counts})
        if (e->type != kTypeShort && e->type != kTypeLong) return std::nullopt;

    // Where each strip or tile lies, and its length: all within the file.
    std::vector<std::string_view> pieces(offsets->count);
    for (uint32_t i = 0; i < offsets->count; ++i) {
        const uint32_t from = one_number(*offsets, i), length = one_number(*counts, i);
        if (from > file.size() || length > file.size() - from) return std::nullopt;
        pieces[i] = file.substr(from, length);
    }

    // The file anew: the header, the directory, the values that do not fit
    // an entry (each at an even offset), then the picture's data.
    offsets->type = kTypeLong;
    offsets->value.assign(size_t{offsets->count} * 4, '\0');  // the new offsets, once known
    std::vector<size_t> value_at(entries.size(), 0);
    uint64_t end = 8 + 2 + entries.size() * 12 + 4;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value.size() <= 4) continue;
        end += end % 2;
        value_at[i] = static_cast<size_t>(end);
        end += entries[i].value.size();
    }
    std::string new_offsets;
    for (const std::string_view piece : pieces) {
        if (end > UINT32_MAX) return std::nullopt;
        n.put(new_offsets, static_cast<uint32_t>(end), 4);
        end += piece.size();
    }
    if (end > UINT32_MAX) return std::nullopt;
    offsets->value = new_offsets;

    std::string out(file.substr(0, 4));
    n.put(out, 8, 4);
    n.put(out, static_cast<uint32_t>(entries.size()), 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        n.put(out, e.tag, 2);
        n.put(out, e.type, 2);
        n.put(out, e.count, 4);
        if (e.value.size() <= 4) {
            out += e.value;
            out.append(4 - e.value.size(), '\0');
        } else {
            n.put(out, static_cast<uint32_t>(value_at[i]), 4);
        }
    }
    n.put(out, 0, 4);  // no further page
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value.size() <= 4) continue;
        out.append(value_at[i] - out.size(), '\0');
        out += entries[i].value;
    }
    out.reserve(static_cast<size_t>(end));
    for (const std::string_view piece : pieces) out += piece;
    return out;
}

}  // namespace galvora
