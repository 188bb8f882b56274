#include "picture/exif_orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/metadata_free_copy.h"

namespace galvora {

namespace {

constexpr uint8_t kApp1 = 0xE1, kApp2 = 0xE2, kApp13 = 0xED;
constexpr std::string_view kExifHeader("Exif\0\0", 6);
constexpr std::string_view kMpfHeader("MPF\0", 4);
constexpr std::string_view kPhotoshopHeader("Photoshop 3.0\0", 14);
// The longest payload a JPEG segment holds.
constexpr size_t kMaxPayload = 65533;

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

void drop_exif_preview(CapturedMetadata& meta) {
    for (auto& [code, payload] : meta.jpeg_markers) {
        if (code != kApp1 || !std::string_view(payload).starts_with(kExifHeader)) continue;
        std::string tiff = payload.substr(kExifHeader.size());
        drop_second_directory(tiff);
        payload = std::string(kExifHeader) + tiff;
        return;  // only the first EXIF segment counts
    }
}

bool photoshop_segment(const std::pair<uint8_t, std::string>& marker) {
    return marker.first == kApp13 && std::string_view(marker.second).starts_with(kPhotoshopHeader);
}

// The image resources of Photoshop's segments, which one resource may span,
// without the thumbnails: each resource is its signature ("8BIM" or
// another of resource_signature), its number, its name (a
// length byte and the bytes, padded to an even length) and its data (a
// length of four bytes, big-endian, and the bytes, padded to an even
// length). What cannot be walked whole stays out.
std::string resources_without_thumbnails(std::string_view all) {
    std::string kept;
    size_t at = 0;
    const auto number = [&](size_t from, size_t length) {
        uint32_t value = 0;
        for (size_t i = 0; i < length; ++i) value = (value << 8) | static_cast<uint8_t>(all[from + i]);
        return value;
    };
    while (all.size() - at >= 4 + 2 + 2 + 4 && resource_signature(all.substr(at, 4))) {
        const uint32_t id = number(at + 4, 2);
        const size_t name = 1 + static_cast<uint8_t>(all[at + 6]);
        const size_t size_at = at + 6 + name + name % 2;
        if (size_at > all.size() || all.size() - size_at < 4) break;
        const uint64_t size = number(size_at, 4);
        const uint64_t end = size_at + 4 + size + size % 2;
        if (end > all.size()) break;
        if (id != 0x040C && id != 0x0409) kept += all.substr(at, static_cast<size_t>(end - at));
        at = static_cast<size_t>(end);
    }
    return kept;
}

void drop_photoshop_thumbnails(CapturedMetadata& meta) {
    auto& markers = meta.jpeg_markers;
    const auto first = std::find_if(markers.begin(), markers.end(), photoshop_segment);
    if (first == markers.end()) return;
    std::string all;
    for (const auto& marker : markers)
        if (photoshop_segment(marker)) all += std::string_view(marker.second).substr(kPhotoshopHeader.size());
    const std::string kept = resources_without_thumbnails(all);
    // In the place of the first, as many segments as the resources left need.
    std::vector<std::pair<uint8_t, std::string>> segments;
    const size_t room = kMaxPayload - kPhotoshopHeader.size();
    for (size_t at = 0; at < kept.size(); at += room)
        segments.emplace_back(kApp13, std::string(kPhotoshopHeader) + kept.substr(at, room));
    const auto place = first - markers.begin();
    std::erase_if(markers, photoshop_segment);
    markers.insert(markers.begin() + place, segments.begin(), segments.end());
}

}  // namespace

void drop_previews(CapturedMetadata& meta) {
    drop_exif_preview(meta);
    std::erase_if(meta.jpeg_markers, [](const std::pair<uint8_t, std::string>& marker) {
        return marker.first == kApp2 && std::string_view(marker.second).starts_with(kMpfHeader);
    });
    drop_photoshop_thumbnails(meta);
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
