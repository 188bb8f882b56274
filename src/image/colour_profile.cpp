#include "image/colour_profile.h"

#include <string_view>
#include <utility>
#include <vector>

#include "image/codecs/jpeg_codec.h"
#include "image/codecs/png_codec.h"
#include "image/codecs/tiff_codec.h"
#include "image/owncodecs/psd_codec.h"
#include "image/picture_type.h"

namespace galvora {

namespace {

constexpr uint8_t kApp2 = 0xE2;

// The APP2 markers before a JPEG's first scan.
std::string jpeg_file_profile(FILE* in) {
    unsigned char head[4];
    if (std::fseek(in, 0, SEEK_SET) != 0 || std::fread(head, 1, 2, in) != 2 || head[0] != 0xFF || head[1] != 0xD8)
        return {};
    std::vector<std::string> payloads;
    for (;;) {
        int c = std::fgetc(in);
        if (c != 0xFF) return {};
        while (c == 0xFF) c = std::fgetc(in);  // fill bytes
        if (c == EOF) return {};
        const auto marker = static_cast<uint8_t>(c);
        // The scan or the end: no profile comes after them.
        if (marker == 0xDA || marker == 0xD9) break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
        if (std::fread(head, 1, 2, in) != 2) return {};
        const size_t length = (static_cast<size_t>(head[0]) << 8) | head[1];
        if (length < 2) return {};
        if (marker == kApp2 && length >= 2 + kJpegIccSignature.size() + 2) {
            if (payloads.size() >= 255) return {};
            std::string payload(length - 2, '\0');
            if (std::fread(payload.data(), 1, payload.size(), in) != payload.size()) return {};
            payloads.push_back(std::move(payload));
        } else if (std::fseek(in, static_cast<long>(length) - 2, SEEK_CUR) != 0) {
            return {};
        }
    }
    return jpeg_icc_profile(std::vector<std::string_view>(payloads.begin(), payloads.end()));
}

}  // namespace

std::string embedded_colour_profile(FILE* in, int32_t type_code) {
    try {
        switch (type_code) {
            case picture_type::jpeg: return jpeg_file_profile(in);
            case picture_type::png: return png_colour_profile(in, kMaxColourProfileBytes);
            case picture_type::tiff: return tiff_colour_profile(in, kMaxColourProfileBytes);
            case picture_type::psd: return psd_colour_profile(in, kMaxColourProfileBytes);
            default: return {};
        }
    } catch (...) {
        // A profile that cannot be read leaves the colours as they are.
        return {};
    }
}

std::string jpeg_colour_profile(const CapturedMetadata& meta) {
    std::vector<std::string_view> payloads;
    for (const auto& [code, payload] : meta.jpeg_markers)
        if (code == kApp2) payloads.emplace_back(payload);
    return jpeg_icc_profile(payloads);
}

void drop_colour_profile(CapturedMetadata& meta) {
    std::erase_if(meta.jpeg_markers, [](const auto& m) {
        return m.first == kApp2 && std::string_view(m.second).starts_with(kJpegIccSignature);
    });
}

}  // namespace galvora
