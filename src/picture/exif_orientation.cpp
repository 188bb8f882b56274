#include "picture/exif_orientation.h"

#include <optional>
#include <string>
#include <string_view>

namespace galvora {

namespace {

constexpr uint8_t kApp1 = 0xE1;
constexpr std::string_view kExifHeader("Exif\0\0", 6);

}  // namespace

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
