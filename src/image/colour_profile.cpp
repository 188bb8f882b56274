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

// Walks the markers before a JPEG's first scan: `app2` is given each APP2
// marker long enough to hold a profile chunk, by its payload's length, with
// the stream at the payload, and reads it or passes over it. False when the
// head ends early or `app2` says so.
template <typename App2>
bool walk_jpeg_head(FILE* in, App2 app2) {
    unsigned char head[4];
    if (std::fseek(in, 0, SEEK_SET) != 0 || std::fread(head, 1, 2, in) != 2 || head[0] != 0xFF || head[1] != 0xD8)
        return false;
    for (;;) {
        int c = std::fgetc(in);
        if (c != 0xFF) return false;
        while (c == 0xFF) c = std::fgetc(in);  // fill bytes
        if (c == EOF) return false;
        const auto marker = static_cast<uint8_t>(c);
        // The scan or the end: no profile comes after them.
        if (marker == 0xDA || marker == 0xD9) return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
        if (std::fread(head, 1, 2, in) != 2) return false;
        const size_t length = (static_cast<size_t>(head[0]) << 8) | head[1];
        if (length < 2) return false;
        if (marker == kApp2 && length >= 2 + kJpegIccSignature.size() + 2) {
            if (!app2(length - 2)) return false;
        } else if (std::fseek(in, static_cast<long>(length) - 2, SEEK_CUR) != 0) {
            return false;
        }
    }
}

// The APP2 markers before a JPEG's first scan.
std::string jpeg_file_profile(FILE* in) {
    std::vector<std::string> payloads;
    const bool whole = walk_jpeg_head(in, [&](size_t bytes) {
        if (payloads.size() >= 255) return false;
        std::string payload(bytes, '\0');
        if (std::fread(payload.data(), 1, payload.size(), in) != payload.size()) return false;
        payloads.push_back(std::move(payload));
        return true;
    });
    if (!whole) return {};
    return jpeg_icc_profile(std::vector<std::string_view>(payloads.begin(), payloads.end()));
}

// The bytes of the profile a JPEG's APP2 payload holds (after the signature
// and the chunk's numbers); none for a payload that is no profile chunk.
size_t profile_chunk_bytes(std::string_view payload_start, size_t payload_bytes) {
    return payload_start.starts_with(kJpegIccSignature) ? payload_bytes - kJpegIccSignature.size() - 2 : 0;
}

// The bytes of a JPEG's profile chunks, added up as the head gives them.
size_t jpeg_file_profile_size(FILE* in) {
    size_t total = 0;
    walk_jpeg_head(in, [&](size_t bytes) {
        char signature[kJpegIccSignature.size()];
        if (std::fread(signature, 1, sizeof signature, in) != sizeof signature) return false;
        total += profile_chunk_bytes(std::string_view(signature, sizeof signature), bytes);
        return std::fseek(in, static_cast<long>(bytes - sizeof signature), SEEK_CUR) == 0;
    });
    return total;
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

size_t embedded_colour_profile_size(FILE* in, int32_t type_code) {
    if (type_code == picture_type::jpeg) return jpeg_file_profile_size(in);
    return embedded_colour_profile(in, type_code).size();
}

size_t jpeg_colour_profile_size(const CapturedMetadata& meta) {
    size_t total = 0;
    for (const auto& [code, payload] : meta.jpeg_markers)
        if (code == kApp2 && payload.size() >= kJpegIccSignature.size() + 2)
            total += profile_chunk_bytes(payload, payload.size());
    return total;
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
