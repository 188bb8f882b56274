#include "picture/metadata_free_copy.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "foundation/bounded_read.h"
#include "image/orientation.h"
#include "image/picture_type.h"
#include "picture/file_facts.h"

namespace galvora {

namespace {

constexpr uint8_t kApp0 = 0xE0, kApp1 = 0xE1, kApp2 = 0xE2, kApp14 = 0xEE, kApp15 = 0xEF;
constexpr uint8_t kCom = 0xFE, kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kTem = 0x01;
constexpr std::string_view kExifHeader("Exif\0\0", 6);
constexpr std::string_view kJfif("JFIF\0", 5);
// The JFIF header up to its thumbnail's width and height, which the copy
// sets to 0: a thumbnail there is a picture of the photo as it was taken.
constexpr size_t kJfifHead = 14;

uint8_t byte_at(std::string_view s, size_t at) { return static_cast<uint8_t>(s[at]); }

bool is_sof(uint8_t code) { return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC; }

// The segments of the picture itself: frames, tables, scans, restart
// intervals and line counts. Any other kind (reserved codes, extensions)
// may hold anything, so a file with one is not copied as it is.
bool is_picture_segment(uint8_t code) { return (code >= 0xC0 && code <= 0xCF) || (code >= 0xDA && code <= 0xDF); }

}  // namespace

std::string orientation_exif_block(int32_t orientation) {
    std::string tiff("MM\0\x2a\0\0\0\x08", 8);            // big-endian header, first directory at 8
    tiff += std::string("\0\x01", 2);                        // one entry
    tiff += std::string("\x01\x12\0\x03\0\0\0\x01", 8);      // tag 274, SHORT, one value
    tiff += static_cast<char>(0);
    tiff += static_cast<char>(orientation);
    tiff += std::string("\0\0" "\0\0\0\0", 6);               // value padding, no next directory
    return tiff;
}

namespace {

std::string jpeg_segment(uint8_t code, std::string_view payload) {
    const size_t length = payload.size() + 2;
    std::string segment{'\xff', static_cast<char>(code), static_cast<char>(length >> 8),
                        static_cast<char>(length & 0xFF)};
    segment += payload;
    return segment;
}

// The orientation tag of an EXIF block's TIFF structure; 1 without one.
int32_t orientation_of(std::string_view tiff) {
    const int32_t orientation = tiff_structure_orientation(tiff);
    return orientation != 0 ? orientation : 1;
}

// What takes the place of a JPEG's marker segment (APPn or COM) in the copy.
std::optional<std::string> kept_payload(uint8_t code, std::string_view payload) {
    if (code == kApp0 && payload.starts_with(kJfif) && payload.size() >= kJfifHead) {
        std::string head(payload.substr(0, kJfifHead));
        head[12] = head[13] = 0;
        return head;
    }
    // How the colours are to be read: the colour profile, and Adobe's
    // colour transform (whether the data is YCbCr or RGB, CMYK or YCCK).
    if (code == kApp2 && payload.starts_with(std::string_view("ICC_PROFILE\0", 12))) return std::string(payload);
    if (code == kApp14 && payload.starts_with("Adobe")) return std::string(payload);
    return std::nullopt;
}

// The compressed data after a scan's header, up to the next marker that is
// neither a stuffed 0xFF 0x00 nor a restart marker; npos when the file ends
// before one.
size_t end_of_scan(std::string_view file, size_t at) {
    while (at < file.size()) {
        const size_t ff = file.find('\xff', at);
        if (ff == std::string_view::npos || ff + 1 >= file.size()) return std::string_view::npos;
        const uint8_t next = byte_at(file, ff + 1);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at = ff + 2;
        } else if (next == 0xFF) {
            at = ff + 1;  // a fill byte before the marker
        } else {
            return ff;
        }
    }
    return std::string_view::npos;
}

uint32_t be32(std::string_view s, size_t at) {
    return (uint32_t{byte_at(s, at)} << 24) | (uint32_t{byte_at(s, at + 1)} << 16) |
           (uint32_t{byte_at(s, at + 2)} << 8) | uint32_t{byte_at(s, at + 3)};
}

void put_be32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t crc32_of(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) crc = table[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string png_chunk(std::string_view type, std::string_view data) {
    std::string chunk;
    put_be32(chunk, static_cast<uint32_t>(data.size()));
    const size_t typed = chunk.size();
    chunk += type;
    chunk += data;
    const uint32_t crc = crc32_of(std::string_view(chunk).substr(typed));
    put_be32(chunk, crc);
    return chunk;
}

// The ancillary chunks that say how the picture looks or moves, and nothing
// of who took it, where or when.
bool png_chunk_kept(std::string_view type) {
    for (std::string_view kept : {"IHDR", "PLTE", "IDAT", "IEND", "tRNS", "cHRM", "gAMA", "iCCP", "sBIT", "sRGB",
                                  "cICP", "mDCV", "mDCv", "cLLI", "cLLi", "bKGD", "hIST", "pHYs", "sPLT", "acTL",
                                  "fcTL", "fdAT"})
        if (type == kept) return true;
    return false;
}

}  // namespace

std::optional<std::string> jpeg_without_metadata(std::string_view file) {
    if (file.size() < 4 || byte_at(file, 0) != 0xFF || byte_at(file, 1) != kSoi) return std::nullopt;
    std::string out("\xff\xd8", 2);
    bool exif_seen = false, frame_seen = false, scan_seen = false;
    size_t at = 2;
    for (;;) {
        if (at >= file.size() || byte_at(file, at) != 0xFF) return std::nullopt;
        while (at < file.size() && byte_at(file, at) == 0xFF) ++at;
        if (at >= file.size()) return std::nullopt;
        const uint8_t code = byte_at(file, at++);
        if (code == kEoi) {
            // Whatever follows the picture (a camera's preview pictures with
            // their own EXIF) stays behind.
            if (!frame_seen || !scan_seen) return std::nullopt;
            out += "\xff\xd9";
            return out;
        }
        if (code == kTem || (code >= 0xD0 && code <= 0xD7)) {
            out += '\xff';
            out += static_cast<char>(code);
            continue;
        }
        if (code == 0x00 || code == kSoi || at + 2 > file.size()) return std::nullopt;
        const size_t length = (size_t{byte_at(file, at)} << 8) | byte_at(file, at + 1);
        if (length < 2 || length > file.size() - at) return std::nullopt;
        const std::string_view payload = file.substr(at + 2, length - 2);
        const std::string_view segment = file.substr(at - 2, length + 2);
        at += length;
        if ((code >= kApp0 && code <= kApp15) || code == kCom) {
            if (code == kApp1 && !exif_seen && payload.starts_with(kExifHeader)) {
                // The first EXIF block turns the photo; its tag alone stays.
                exif_seen = true;
                const int32_t orientation = orientation_of(payload.substr(kExifHeader.size()));
                if (orientation != 1)
                    out += jpeg_segment(kApp1, std::string(kExifHeader) + orientation_exif_block(orientation));
            } else if (const std::optional<std::string> kept = kept_payload(code, payload)) {
                out += jpeg_segment(code, *kept);
            }
            continue;
        }
        if (!is_picture_segment(code)) return std::nullopt;
        out += segment;
        if (is_sof(code)) frame_seen = true;
        if (code == kSos) {
            if (!frame_seen) return std::nullopt;
            scan_seen = true;
            const size_t end = end_of_scan(file, at);
            if (end == std::string_view::npos) return std::nullopt;
            out += file.substr(at, end - at);
            at = end;
        }
    }
}

std::optional<std::string> png_without_metadata(std::string_view file) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (!file.starts_with(kSignature)) return std::nullopt;
    std::string out(kSignature);
    bool exif_seen = false, data_seen = false;
    size_t at = kSignature.size();
    for (bool first = true;; first = false) {
        if (file.size() - at < 12) return std::nullopt;
        const uint32_t length = be32(file, at);
        if (length > 0x7FFFFFFFu || length > file.size() - at - 12) return std::nullopt;
        const std::string_view type = file.substr(at + 4, 4);
        const std::string_view data = file.substr(at + 8, length);
        const std::string_view chunk = file.substr(at, size_t{length} + 12);
        at += chunk.size();
        if (first != (type == "IHDR")) return std::nullopt;
        if (type == "eXIf") {
            if (exif_seen) continue;
            exif_seen = true;
            const int32_t orientation = orientation_of(data);
            if (orientation != 1) out += png_chunk("eXIf", orientation_exif_block(orientation));
            continue;
        }
        if (!png_chunk_kept(type)) {
            // A critical chunk this program does not know may be part of
            // the picture: such a file is not copied as it is.
            if ((byte_at(type, 0) & 0x20) == 0) return std::nullopt;
            continue;
        }
        out += chunk;
        if (type == "IDAT") data_seen = true;
        if (type == "IEND") return data_seen ? std::optional<std::string>(std::move(out)) : std::nullopt;
    }
}

bool carries_photo_metadata(const CapturedMetadata& meta) {
    if (!meta.png_texts.empty()) return true;
    for (const auto& [code, payload] : meta.jpeg_markers) {
        if (code == kApp1 && payload.starts_with(kExifHeader)) {
            const int32_t orientation = orientation_of(std::string_view(payload).substr(kExifHeader.size()));
            if (orientation == 1 || payload != std::string(kExifHeader) + orientation_exif_block(orientation))
                return true;
            continue;
        }
        const std::optional<std::string> kept = kept_payload(code, payload);
        if (!kept || *kept != payload) return true;
    }
    return false;
}

std::function<std::optional<std::string>(std::string_view)> metadata_free_rewrite(int32_t type) {
    switch (type) {
        case picture_type::jpeg: return jpeg_without_metadata;
        case picture_type::png: return png_without_metadata;
        case picture_type::tiff: return tiff_without_metadata;
        case picture_type::gif: return gif_without_metadata;
        case picture_type::psd: return psd_without_metadata;
        case picture_type::tga: return tga_without_metadata;
        case picture_type::camera_raw: return [](std::string_view) { return std::optional<std::string>(); };
        default: return nullptr;
    }
}

bool copy_tells_more(const std::string& path, int32_t type) {
    if (type != picture_type::tiff && type != picture_type::gif && type != picture_type::psd &&
        type != picture_type::tga)
        return false;
    std::error_code ec;
    const std::optional<std::string> bytes = read_file_bounded(path, kCopiedPictureLimit, ec);
    if (!bytes) return false;
    const std::optional<std::string> copy = metadata_free_rewrite(type)(*bytes);
    return !copy || *copy != *bytes;
}

}  // namespace galvora
