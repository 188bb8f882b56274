/*
 * Reads and writes TIFF directories in a structure's byte order. read_tiff_header gives the order
 * and first offset, and read_tiff_directory copies each kept entry's value out against a byte
 * budget shared across calls. For an even start, tiff_directory_bytes predicts exactly what
 * append_tiff_directory writes, so a caller can place data after the directory before writing it.
 */
#include "picture/tiff_directory.h"

namespace galvora {

namespace {

// More entries than any picture's directory needs: a hostile count is refused.
constexpr uint32_t kMaxEntries = 4096;

}  // namespace

// A size of 0 makes read_tiff_directory treat the entry as unsound, because its byte total is then
// 0.
uint32_t tiff_type_size(uint16_t type) {
    switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: case 13: return 4;
        case 5: case 10: case 12: return 8;
        default: return 0;
    }
}

// Builds the value most significant byte first, walking little-endian bytes from the end. Bytes 01
// 02 read little-endian give 0x0201.
uint32_t TiffNumbers::read(std::string_view bytes, size_t at, size_t length) const {
    uint32_t value = 0;
    for (size_t i = 0; i < length; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + (big_endian_ ? i : length - 1 - i)]);
    return value;
}

void TiffNumbers::put(std::string& out, uint32_t value, size_t length) const {
    for (size_t i = 0; i < length; ++i) {
        // Big-endian output writes the highest byte first, so 8 in 4 bytes becomes 00 00 00 08.
        const size_t shift = 8 * (big_endian_ ? length - 1 - i : i);
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

std::optional<TiffHeader> read_tiff_header(std::string_view tiff) {
    if (tiff.size() < 8) return std::nullopt;
    const bool big_endian = tiff.substr(0, 2) == "MM";
    if (!big_endian && tiff.substr(0, 2) != "II") return std::nullopt;
    const TiffNumbers n(big_endian);
    // A BigTIFF (43) has other directories.
    if (n.read(tiff, 2, 2) != 42) return std::nullopt;
    return TiffHeader{n, n.read(tiff, 4, 4)};
}

std::optional<std::vector<TiffField>> read_tiff_directory(std::string_view tiff, const TiffNumbers& n,
                                                          uint32_t offset, const std::function<bool(uint16_t)>& keep,
                                                          FaultyEntry faulty, uint64_t& budget) {
    // The directory may not start inside the 8-byte header and needs 2 bytes for its count.
    if (offset < 8 || offset > tiff.size() || tiff.size() - offset < 2) return std::nullopt;
    const uint32_t count = n.read(tiff, offset, 2);
    // Dividing rather than multiplying cannot overflow: 100 bytes after the count hold at most 8
    // entries of 12 bytes.
    if (count == 0 || count > kMaxEntries || (tiff.size() - offset - 2) / 12 < count) return std::nullopt;
    std::vector<TiffField> entries;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = offset + 2 + static_cast<size_t>(i) * 12;
        TiffField e;
        e.tag = static_cast<uint16_t>(n.read(tiff, at, 2));
        // Unkept tags are skipped before any check, so their faults never refuse the directory.
        if (!keep(e.tag)) continue;
        e.type = static_cast<uint16_t>(n.read(tiff, at + 2, 2));
        e.count = n.read(tiff, at + 4, 4);
        // The 64-bit product cannot overflow even for a count of 0xFFFFFFFF of an 8-byte type.
        const uint64_t bytes = uint64_t{tiff_type_size(e.type)} * e.count;
        bool sound = bytes > 0 && bytes <= budget;
        uint32_t from = static_cast<uint32_t>(at + 8);
        // Values of at most 4 bytes lie in the entry's own offset field at at + 8.
        if (sound && bytes > 4) {
            from = n.read(tiff, at + 8, 4);
            sound = from <= tiff.size() && bytes <= tiff.size() - from;
        }
        if (!sound) {
            if (faulty == FaultyEntry::refuses_directory) return std::nullopt;
            continue;
        }
        // budget is the caller's, so it keeps shrinking over later reads.
        budget -= bytes;
        e.value = std::string(tiff.substr(from, static_cast<size_t>(bytes)));
        entries.push_back(std::move(e));
    }
    return entries;
}

uint64_t tiff_directory_bytes(const std::vector<TiffField>& entries) {
    // Counts a 2-byte entry count, 12 bytes per entry and the 4-byte next-directory offset.
    uint64_t bytes = 2 + entries.size() * 12 + 4;
    for (const TiffField& e : entries) {
        if (e.value.size() <= 4) continue;
        // One entry gives 18 bytes; a 5-byte value makes 23, and the next long value first pads to
        // 24.
        bytes += bytes % 2 + e.value.size();
    }
    return bytes;
}

void append_tiff_directory(std::string& out, const TiffNumbers& n, const std::vector<TiffField>& entries,
                           uint32_t next) {
    const size_t start = out.size();
    // Where each value that does not fit its entry goes.
    std::vector<size_t> value_at(entries.size(), 0);
    // Uses the same layout as tiff_directory_bytes but with absolute offsets, so padding follows
    // the parity of start.
    uint64_t end = start + 2 + entries.size() * 12 + 4;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value.size() <= 4) continue;
        end += end % 2;
        value_at[i] = static_cast<size_t>(end);
        end += entries[i].value.size();
    }
    n.put(out, static_cast<uint32_t>(entries.size()), 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        const TiffField& e = entries[i];
        n.put(out, e.tag, 2);
        n.put(out, e.type, 2);
        n.put(out, e.count, 4);
        if (e.value.size() <= 4) {
            out += e.value;
            // Short values sit left-justified in the 4-byte field, padded with zeros.
            out.append(4 - e.value.size(), '\0');
        } else {
            n.put(out, static_cast<uint32_t>(value_at[i]), 4);
        }
    }
    n.put(out, next, 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value.size() <= 4) continue;
        // Zero-pads up to the offset computed above before appending the value.
        out.append(value_at[i] - out.size(), '\0');
        out += entries[i].value;
    }
}

}  // namespace galvora
