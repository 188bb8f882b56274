#pragma once
// Small picture files made byte by byte in the tests, with the tags and
// blocks a camera or an editor leaves in them: TIFFs with any directory
// entries, PSDs with any image resources, and the TIFF structure of an EXIF
// block.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "image/picture_buffer.h"

namespace galvora::test {

// Numbers in a byte order of choice.
struct ByteOrder {
    bool big_endian = false;
    void put(std::string& out, uint32_t value, int bytes) const {
        for (int i = 0; i < bytes; ++i) {
            const int shift = big_endian ? 8 * (bytes - 1 - i) : 8 * i;
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    std::string number(uint32_t value, int bytes) const {
        std::string out;
        put(out, value, bytes);
        return out;
    }
};

// One directory entry: its tag, type, count and value bytes (in the byte
// order of the file it goes into).
struct TiffEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    std::string value;
};

inline TiffEntry short_entry(const ByteOrder& o, uint16_t tag, uint32_t value) {
    return {tag, 3, 1, o.number(value, 2)};
}
inline TiffEntry long_entry(const ByteOrder& o, uint16_t tag, uint32_t value) {
    return {tag, 4, 1, o.number(value, 4)};
}
inline TiffEntry text_entry(uint16_t tag, const std::string& text) {
    return {tag, 2, static_cast<uint32_t>(text.size() + 1), text + '\0'};
}

// A TIFF structure: the header, one directory of the entries (sorted by tag),
// their values that do not fit an entry, then `data` (whose offset in the
// structure the entries may need: data_at gives it before they are made).
inline size_t tiff_data_at(const std::vector<TiffEntry>& entries) {
    size_t end = 8 + 2 + entries.size() * 12 + 4;
    for (const TiffEntry& e : entries)
        if (e.value.size() > 4) end += e.value.size() + e.value.size() % 2;
    return end;
}
inline std::string tiff_structure(const ByteOrder& o, std::vector<TiffEntry> entries, const std::string& data = "") {
    std::sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
    std::string out = o.big_endian ? std::string("MM\0\x2A", 4) : std::string("II\x2A\0", 4);
    o.put(out, 8, 4);
    o.put(out, static_cast<uint32_t>(entries.size()), 2);
    std::string values;
    const size_t values_at = 8 + 2 + entries.size() * 12 + 4;
    for (const TiffEntry& e : entries) {
        o.put(out, e.tag, 2);
        o.put(out, e.type, 2);
        o.put(out, e.count, 4);
        if (e.value.size() <= 4) {
            out += e.value + std::string(4 - e.value.size(), '\0');
        } else {
            o.put(out, static_cast<uint32_t>(values_at + values.size()), 4);
            values += e.value;
            if (values.size() % 2 != 0) values += '\0';
        }
    }
    o.put(out, 0, 4);
    return out + values + data;
}

// The TIFF structure of an EXIF block with the orientation tag and the
// private entries a camera leaves (an Artist, a GPS directory with a
// latitude).
inline std::string camera_exif(uint16_t orientation, bool big_endian = true) {
    const ByteOrder o{big_endian};
    std::vector<TiffEntry> entries = {text_entry(315, "Ann Example")};
    if (orientation != 0) entries.push_back(short_entry(o, 274, orientation));
    entries.push_back(long_entry(o, 34853, 0));  // the GPS directory, placed below
    const size_t gps = tiff_data_at(entries);
    entries.back() = long_entry(o, 34853, static_cast<uint32_t>(gps));
    std::string directory;
    o.put(directory, 1, 2);
    o.put(directory, 1, 2);  // GPSLatitudeRef
    o.put(directory, 2, 2);
    o.put(directory, 2, 4);
    directory += std::string("N\0\0\0", 4);
    o.put(directory, 0, 4);
    return tiff_structure(o, entries, directory);
}

// An uncompressed 8-bit RGB TIFF of picture in `strips` strips, with its
// orientation tag (none for 0) and the extra entries.
inline std::string tiff_file(const PictureBuffer& picture, uint16_t orientation, std::vector<TiffEntry> extra = {},
                             bool big_endian = false, uint32_t strips = 1) {
    const ByteOrder o{big_endian};
    const uint32_t w = static_cast<uint32_t>(picture.width()), h = static_cast<uint32_t>(picture.height());
    const uint32_t rows = (h + strips - 1) / strips;
    std::vector<TiffEntry> entries = {long_entry(o, 256, w), long_entry(o, 257, h),
                                      {258, 3, 3, o.number(8, 2) + o.number(8, 2) + o.number(8, 2)},
                                      short_entry(o, 259, 1), short_entry(o, 262, 2), short_entry(o, 277, 3),
                                      long_entry(o, 278, rows), short_entry(o, 284, 1)};
    if (orientation != 0) entries.push_back(short_entry(o, 274, orientation));
    for (TiffEntry& e : extra) entries.push_back(std::move(e));
    // Offsets and counts, sized first so that the data's place is known.
    entries.push_back({273, 4, strips, std::string(size_t{strips} * 4, '\0')});
    entries.push_back({279, 4, strips, std::string(size_t{strips} * 4, '\0')});
    const size_t data_at = tiff_data_at(entries);
    std::string offsets, counts;
    for (uint32_t s = 0; s < strips; ++s) {
        const uint32_t first = s * rows, n = std::min(rows, h - std::min(h, first));
        o.put(offsets, static_cast<uint32_t>(data_at + size_t{first} * w * 3), 4);
        o.put(counts, n * w * 3, 4);
    }
    entries[entries.size() - 2].value = offsets;
    entries.back().value = counts;
    return tiff_structure(o, entries,
                         std::string(reinterpret_cast<const char*>(picture.data()), picture.size_bytes()));
}

// One image resource of a PSD: its number, name and data.
struct PsdResource {
    uint16_t id = 0;
    std::string name;
    std::string data;
};

// An 8-bit RGB PSD of picture, raw channels, with the resources given and
// an empty layer section.
inline std::string psd_file(const PictureBuffer& picture, const std::vector<PsdResource>& resources) {
    const ByteOrder o{true};
    std::string out = "8BPS";
    o.put(out, 1, 2);
    out += std::string(6, '\0');
    o.put(out, 3, 2);
    o.put(out, static_cast<uint32_t>(picture.height()), 4);
    o.put(out, static_cast<uint32_t>(picture.width()), 4);
    o.put(out, 8, 2);
    o.put(out, 3, 2);
    o.put(out, 0, 4);  // colour mode data
    std::string list;
    for (const PsdResource& r : resources) {
        list += "8BIM";
        o.put(list, r.id, 2);
        list += static_cast<char>(r.name.size());
        list += r.name;
        if ((r.name.size() + 1) % 2 != 0) list += '\0';
        o.put(list, static_cast<uint32_t>(r.data.size()), 4);
        list += r.data;
        if (r.data.size() % 2 != 0) list += '\0';
    }
    o.put(out, static_cast<uint32_t>(list.size()), 4);
    out += list;
    o.put(out, 0, 4);  // layers and masks
    o.put(out, 0, 2);  // raw channels
    for (int c = 0; c < 3; ++c)
        for (int32_t y = 0; y < picture.height(); ++y)
            for (int32_t x = 0; x < picture.width(); ++x) out += static_cast<char>(picture.pixel(x, y)[c]);
    return out;
}

}  // namespace galvora::test
