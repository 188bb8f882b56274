#include "picture/exif_orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace galvora {

namespace {

constexpr uint8_t kApp1 = 0xE1;
constexpr std::string_view kExifHeader("Exif\0\0", 6);

// A number of the TIFF structure in its byte order; 0 where it would lie
// past the end.
uint32_t number_at(std::string_view tiff, size_t at, size_t length, bool big_endian) {
    if (at > tiff.size() || tiff.size() - at < length) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < length; ++i)
        value = (value << 8) | static_cast<uint8_t>(tiff[at + (big_endian ? i : length - 1 - i)]);
    return value;
}

void zero(std::string& bytes, size_t at, uint64_t length) {
    if (at >= bytes.size()) return;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::min<uint64_t>(length, bytes.size() - at), '\0');
}

// The TIFF structure without its second directory: the first one names no
// next, and the directory and the preview's bytes are zeros; a preview that
// ends the structure is cut off.
void drop_second_directory(std::string& tiff) {
    if (tiff.size() < 8 || (tiff.compare(0, 2, "MM") != 0 && tiff.compare(0, 2, "II") != 0)) return;
    const bool big_endian = tiff[0] == 'M';
    if (number_at(tiff, 2, 2, big_endian) != 42) return;
    const uint64_t first = number_at(tiff, 4, 4, big_endian);
    const uint64_t next_at = first + 2 + 12 * uint64_t{number_at(tiff, first, 2, big_endian)};
    if (next_at > tiff.size() || tiff.size() - next_at < 4) return;
    const uint64_t second = number_at(tiff, next_at, 4, big_endian);
    zero(tiff, next_at, 4);
    if (second == 0 || second > tiff.size() || tiff.size() - second < 2) return;
    const uint64_t entries = number_at(tiff, second, 2, big_endian);
    uint64_t preview = 0, preview_bytes = 0;
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t entry = second + 2 + 12 * i;
        if (entry + 12 > tiff.size()) break;
        const uint32_t tag = number_at(tiff, entry, 2, big_endian);
        const uint32_t type = number_at(tiff, entry + 2, 2, big_endian);
        const uint32_t count = number_at(tiff, entry + 4, 4, big_endian);
        if (count != 1 || (type != 3 && type != 4)) continue;
        const uint32_t value = number_at(tiff, entry + 8, type == 3 ? 2 : 4, big_endian);
        // The preview as a JPEG, or as one strip of pixels.
        if (tag == 0x0201 || tag == 0x0111) preview = value;
        if (tag == 0x0202 || tag == 0x0117) preview_bytes = value;
    }
    zero(tiff, second, 2 + 12 * entries + 4);
    if (preview == 0 || preview >= tiff.size()) return;
    zero(tiff, preview, preview_bytes);
    if (preview + preview_bytes >= tiff.size()) tiff.resize(preview);
}

}  // namespace

void drop_exif_preview(CapturedMetadata& meta) {
    for (auto& [code, payload] : meta.jpeg_markers) {
        if (code != kApp1 || !std::string_view(payload).starts_with(kExifHeader)) continue;
        std::string tiff = payload.substr(kExifHeader.size());
        drop_second_directory(tiff);
        payload = std::string(kExifHeader) + tiff;
        return;  // only the first EXIF segment counts
    }
}

void reset_orientation(CapturedMetadata& meta) {
    bool exif_seen = false, xmp_seen = false;
    for (auto& [code, payload] : meta.jpeg_markers) {
        if (code != kApp1) continue;
        if (!exif_seen && std::string_view(payload).starts_with(kExifHeader)) {
            exif_seen = true;
            const std::string_view tiff = std::string_view(payload).substr(kExifHeader.size());
            if (const std::optional<OrientationPlace> place = tiff_orientation_place(tiff)) {
                const size_t at = kExifHeader.size() + place->offset;
                payload[at] = static_cast<char>(place->big_endian ? 0 : 1);
                payload[at + 1] = static_cast<char>(place->big_endian ? 1 : 0);
            }
        } else if (!xmp_seen && std::string_view(payload).starts_with(kXmpSignature)) {
            xmp_seen = true;
            const std::string_view xmp = std::string_view(payload).substr(kXmpSignature.size());
            if (const std::optional<size_t> digit = xmp_orientation_place(xmp))
                payload[kXmpSignature.size() + *digit] = '1';
        }
    }
}

void show_upright(CapturedMetadata& meta) {
    if (jpeg_orientation(meta).value != 1) reset_orientation(meta);
}

}  // namespace galvora
