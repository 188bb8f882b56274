/*
 * Finds a picture's orientation in its metadata and turns its pixels upright. In a TIFF structure,
 * the Orientation entry of the first directory is located. In an XMP packet, the tiff:Orientation
 * element or attribute is located under whatever prefix the packet binds to the TIFF namespace.
 * The *_place functions return where the value sits: the offset of the two-byte SHORT, or the
 * index of the single XMP digit. The value functions read it there and accept only 1..8.
 * jpeg_orientation tries the first EXIF APP1 segment and then the first XMP APP1 segment, and
 * orient_upright applies the matching flips and quarter turns.
 */
#include "image/orientation.h"

#include <string>

#include "image/pixel/transform.h"

namespace galvora {

namespace {

constexpr uint8_t kApp1 = 0xE1;
constexpr uint16_t kOrientationTag = 274;
constexpr uint16_t kTypeShort = 3;
// "Exif" and two zero bytes, then the TIFF structure.
constexpr std::string_view kExifHeader("Exif\0\0", 6);
constexpr std::string_view kTiffNamespace("http://ns.adobe.com/tiff/1.0/");

// Reads `length` bytes (at most 4) as an unsigned number. For example, the bytes 2A 00 give 42
// little-endian and 0x2A00 big-endian. Callers check the bounds beforehand.
uint32_t read_number(std::string_view bytes, size_t at, size_t length, bool big_endian) {
    uint32_t value = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(bytes[at + (big_endian ? i : length - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

// ':' counts as a name character so a prefix and its local name scan as one name; bytes from 0x80
// up let non-ASCII names through.
bool is_name_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || u >= 0x80;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t skip_spaces(std::string_view s, size_t at) {
    while (at < s.size() && is_space(s[at])) ++at;
    return at;
}

// The prefix the packet binds to the TIFF namespace (xmlns:p="…"); none
// when it binds none.
std::optional<std::string_view> tiff_prefix(std::string_view xmp) {
    // A match counts only inside quotes, with the same quote character on both sides. The scan
    // then walks back over spaces, '=' and spaces to the attribute name. For example,
    // xmlns:tiff="…" gives "tiff". A bare xmlns or a lone "xmlns:" binds no prefix and is skipped.
    for (size_t uri = xmp.find(kTiffNamespace); uri != std::string_view::npos;
         uri = xmp.find(kTiffNamespace, uri + 1)) {
        if (uri == 0 || (xmp[uri - 1] != '"' && xmp[uri - 1] != '\'')) continue;
        const size_t after = uri + kTiffNamespace.size();
        if (after >= xmp.size() || xmp[after] != xmp[uri - 1]) continue;
        size_t at = uri - 1;
        while (at > 0 && is_space(xmp[at - 1])) --at;
        if (at == 0 || xmp[at - 1] != '=') continue;
        --at;
        while (at > 0 && is_space(xmp[at - 1])) --at;
        const size_t name_end = at;
        while (at > 0 && is_name_char(xmp[at - 1])) --at;
        const std::string_view name = xmp.substr(at, name_end - at);
        if (!name.starts_with("xmlns:") || name.size() == 6) continue;
        return name.substr(6);
    }
    return std::nullopt;
}

// The one digit of a value that runs from `at` to the character `end`,
// spaces around it allowed.
std::optional<size_t> one_digit(std::string_view xmp, size_t at, char end) {
    at = skip_spaces(xmp, at);
    if (at >= xmp.size() || xmp[at] < '0' || xmp[at] > '9') return std::nullopt;
    const size_t digit = at;
    at = skip_spaces(xmp, at + 1);
    if (at >= xmp.size() || xmp[at] != end) return std::nullopt;
    return digit;
}

}  // namespace

std::optional<OrientationPlace> tiff_orientation_place(std::string_view tiff) {
    // Eight bytes are needed: the byte-order mark, the number 42 and the four-byte offset of the
    // first directory.
    if (tiff.size() < 8) return std::nullopt;
    bool big_endian = false;
    if (tiff.substr(0, 2) == "MM") {
        big_endian = true;
    } else if (tiff.substr(0, 2) != "II") {
        return std::nullopt;
    }
    if (read_number(tiff, 2, 2, big_endian) != 42) return std::nullopt;
    const uint32_t ifd = read_number(tiff, 4, 4, big_endian);
    // The bound is checked as a difference so that a large offset cannot wrap around; two bytes
    // must remain for the entry count.
    if (ifd > tiff.size() || tiff.size() - ifd < 2) return std::nullopt;
    const uint32_t entries = read_number(tiff, ifd, 2, big_endian);
    for (uint32_t i = 0; i < entries; ++i) {
        // Entries are 12 bytes each: tag, type, count and a four-byte value field. A single SHORT
        // lies in the first two bytes of that field, hence entry + 8.
        const size_t entry = static_cast<size_t>(ifd) + 2 + static_cast<size_t>(i) * 12;
        if (entry + 12 > tiff.size()) return std::nullopt;
        if (read_number(tiff, entry, 2, big_endian) != kOrientationTag) continue;
        // An Orientation entry with the wrong type or count ends the search with no place; later
        // entries are not tried.
        if (read_number(tiff, entry + 2, 2, big_endian) != kTypeShort ||
            read_number(tiff, entry + 4, 4, big_endian) != 1)
            return std::nullopt;
        return OrientationPlace{entry + 8, big_endian};
    }
    return std::nullopt;
}

uint32_t tiff_orientation_value(std::string_view tiff, const OrientationPlace& place) {
    // The place may be applied to a different buffer, so two bytes are checked again; 0 stands for
    // no value.
    if (place.offset > tiff.size() || tiff.size() - place.offset < 2) return 0;
    return read_number(tiff, place.offset, 2, place.big_endian);
}

int32_t tiff_structure_orientation(std::string_view tiff) {
    const std::optional<OrientationPlace> place = tiff_orientation_place(tiff);
    if (!place) return 0;
    const uint32_t value = tiff_orientation_value(tiff, *place);
    return value >= 1 && value <= 8 ? static_cast<int32_t>(value) : 0;
}

std::optional<size_t> xmp_orientation_place(std::string_view xmp) {
    const std::optional<std::string_view> prefix = tiff_prefix(xmp);
    if (!prefix) return std::nullopt;
    const std::string name = std::string(*prefix) + ":Orientation";
    // Only whole names count, so "xtiff:Orientation" and "tiff:OrientationX" are skipped.
    for (size_t at = xmp.find(name); at != std::string_view::npos; at = xmp.find(name, at + 1)) {
        if (at > 0 && is_name_char(xmp[at - 1])) continue;
        const size_t after = at + name.size();
        if (after < xmp.size() && is_name_char(xmp[after])) continue;
        // A '<' right before the name marks the element form; anything else is tried as an
        // attribute.
        if (at > 0 && xmp[at - 1] == '<') {
            // The element: <tiff:Orientation>6</tiff:Orientation>
            const size_t close = skip_spaces(xmp, after);
            if (close >= xmp.size() || xmp[close] != '>') continue;
            if (const std::optional<size_t> digit = one_digit(xmp, close + 1, '<')) return digit;
            continue;
        }
        // The attribute: tiff:Orientation="6"
        size_t next = skip_spaces(xmp, after);
        if (next >= xmp.size() || xmp[next] != '=') continue;
        next = skip_spaces(xmp, next + 1);
        if (next >= xmp.size() || (xmp[next] != '"' && xmp[next] != '\'')) continue;
        // The opening quote is passed as the end character, so the value must close with the same
        // quote.
        if (const std::optional<size_t> digit = one_digit(xmp, next + 1, xmp[next])) return digit;
    }
    return std::nullopt;
}

int32_t xmp_orientation(std::string_view xmp) {
    const std::optional<size_t> digit = xmp_orientation_place(xmp);
    if (!digit) return 0;
    const int32_t value = xmp[*digit] - '0';
    return value >= 1 && value <= 8 ? value : 0;
}

JpegOrientation jpeg_orientation(const CapturedMetadata& meta) {
    bool exif_seen = false;
    for (const auto& [code, payload] : meta.jpeg_markers) {
        // exif_seen makes later EXIF segments ignored even when the first one yields no valid
        // value.
        if (code != kApp1 || exif_seen || !std::string_view(payload).starts_with(kExifHeader)) continue;
        // Only the first EXIF segment counts, as for the metadata lists.
        exif_seen = true;
        const int32_t value = tiff_structure_orientation(std::string_view(payload).substr(kExifHeader.size()));
        if (value != 0) return JpegOrientation{value, false};
    }
    for (const auto& [code, payload] : meta.jpeg_markers) {
        if (code != kApp1 || !std::string_view(payload).starts_with(kXmpSignature)) continue;
        const int32_t value = xmp_orientation(std::string_view(payload).substr(kXmpSignature.size()));
        // The second member is set only for an XMP value other than 1.
        if (value != 0) return JpegOrientation{value, value != 1};
        // Only the first XMP segment is examined; if it yields nothing, the result is the default.
        break;
    }
    return {};
}

// Orientations 5 to 8 include a quarter turn, so width and height trade places.
bool orientation_swaps_sides(int32_t orientation) { return orientation >= 5 && orientation <= 8; }

void orient_upright(PictureBuffer& picture, int32_t orientation) {
    // rotate_quarter: 0 a quarter turn clockwise, 1 a half turn, 2 counter-clockwise.
    switch (orientation) {
        case 2: flip_horizontal(picture); break;
        case 3: rotate_quarter(picture, 1); break;
        case 4: flip_vertical(picture); break;
        // Orientation 5 becomes upright by a clockwise quarter turn followed by a horizontal flip.
        case 5:  // mirrored along the diagonal from top left to bottom right
            rotate_quarter(picture, 0);
            flip_horizontal(picture);
            break;
        case 6: rotate_quarter(picture, 0); break;
        case 7:  // mirrored along the other diagonal
            rotate_quarter(picture, 2);
            flip_horizontal(picture);
            break;
        case 8: rotate_quarter(picture, 2); break;
        // Orientation 1 and any value outside 2..8 leave the pixels unchanged.
        default: break;
    }
}

}  // namespace galvora
