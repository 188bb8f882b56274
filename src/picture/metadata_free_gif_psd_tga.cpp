// GIF, PSD and TGA files without what they tell of the picture's making: a
// GIF keeps its frames, their timing and its looping, and loses its
// comments, XMP and other application blocks; a PSD keeps its composite,
// the picture it shows, with the resources that say how it is read, and
// loses its layers (hidden ones with their names among them), extra
// channels, EXIF (but for the orientation), XMP, IPTC, thumbnail, captions
// and paths; a TGA keeps its picture and loses its identification field and
// the extension area with the author's name and comments.
#include <cstddef>
#include <cstdint>
#include <string>

#include "image/orientation.h"
#include "picture/metadata_free_copy.h"

namespace galvora {

namespace {

uint8_t byte_at(std::string_view s, size_t at) { return static_cast<uint8_t>(s[at]); }

uint32_t be16(std::string_view s, size_t at) { return (uint32_t{byte_at(s, at)} << 8) | byte_at(s, at + 1); }
uint32_t be32(std::string_view s, size_t at) { return (be16(s, at) << 16) | be16(s, at + 2); }
uint32_t le16(std::string_view s, size_t at) { return uint32_t{byte_at(s, at)} | (uint32_t{byte_at(s, at + 1)} << 8); }

void put_be16(std::string& out, uint32_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}
void put_be32(std::string& out, uint32_t value) {
    put_be16(out, value >> 16);
    put_be16(out, value & 0xFFFF);
}

// The end of a GIF's chain of sub-blocks that starts at `at` (after its
// terminating zero); npos when the file ends first.
size_t end_of_sub_blocks(std::string_view file, size_t at) {
    while (at < file.size()) {
        const size_t length = byte_at(file, at);
        if (length == 0) return at + 1;
        if (length > file.size() - at - 1) return std::string_view::npos;
        at += 1 + length;
    }
    return std::string_view::npos;
}

// A PSD's image resources that say how its composite is read and shown:
// resolution, background colour, the colour profile (and that there is
// none), the clear colour of an indexed picture, version information (which
// says the composite is the whole picture), pixel aspect ratio. Those of
// layers and of extra channels go with them.
bool kept_resource(uint32_t id) {
    switch (id) {
        case 1005: case 1010: case 1039: case 1041: case 1047: case 1057: case 1064:
            return true;
        default: return false;
    }
}

// The channels of a PSD's composite that make the picture by its colour
// mode: three of RGB and Lab, four of CMYK, every one of a multichannel
// picture, else one.
uint32_t colour_channels(uint32_t mode, uint32_t channels) {
    switch (mode) {
        case 3: case 9: return 3;
        case 4: return 4;
        case 7: return channels;
        default: return 1;
    }
}

}  // namespace

bool resource_signature(std::string_view sig) {
    return sig == "8BIM" || sig == "MeSa" || sig == "PHUT" || sig == "AgHg" || sig == "DCSR";
}

std::optional<std::string> gif_without_metadata(std::string_view file) {
    if (file.size() < 13 || (!file.starts_with("GIF87a") && !file.starts_with("GIF89a"))) return std::nullopt;
    size_t at = 13;
    const uint8_t screen = byte_at(file, 10);
    if (screen & 0x80) at += size_t{3} << ((screen & 7) + 1);  // the global colour table
    if (at > file.size()) return std::nullopt;
    std::string out(file.substr(0, at));
    bool image_seen = false;
    while (at < file.size()) {
        const uint8_t kind = byte_at(file, at);
        if (kind == 0x3B) {  // the trailer: what follows it is no part of the picture
            if (!image_seen) return std::nullopt;
            out += '\x3B';
            return out;
        }
        if (kind == 0x2C) {  // an image: descriptor, colour table, code size, data
            if (file.size() - at < 11) return std::nullopt;
            const uint8_t packed = byte_at(file, at + 9);
            size_t data = at + 10;
            if (packed & 0x80) data += size_t{3} << ((packed & 7) + 1);
            if (data >= file.size()) return std::nullopt;
            const size_t end = end_of_sub_blocks(file, data + 1);
            if (end == std::string_view::npos) return std::nullopt;
            out += file.substr(at, end - at);
            at = end;
            image_seen = true;
            continue;
        }
        if (kind != 0x21 || file.size() - at < 2) return std::nullopt;
        const uint8_t label = byte_at(file, at + 1);
        const size_t end = end_of_sub_blocks(file, at + 2);
        if (end == std::string_view::npos) return std::nullopt;
        // A frame's timing, disposal and clear colour: one block of four
        // bytes. The looping: its eleven bytes of name, one block of three.
        // The colour profile: its name, then its blocks.
        bool keep = label == 0xF9 && end - at == 8 && byte_at(file, at + 2) == 4;
        if (label == 0xFF && byte_at(file, at + 2) == 11 && end - at >= 15) {
            const std::string_view name = file.substr(at + 3, 11);
            if (name == "ICCRGBG1012") keep = true;
            if ((name == "NETSCAPE2.0" || name == "ANIMEXTS1.0") && end - at == 19 && byte_at(file, at + 14) == 3)
                keep = true;
        }
        // Comments, plain text that no viewer draws, other applications'
        // blocks (XMP among them) and extensions of unknown kinds go.
        if (keep) out += file.substr(at, end - at);
        at = end;
    }
    return std::nullopt;
}

std::optional<std::string> psd_without_metadata(std::string_view file) {
    // The header, then the colour mode data.
    if (file.size() < 30 || !file.starts_with("8BPS") || be16(file, 4) != 1) return std::nullopt;
    const uint32_t channels = be16(file, 12), height = be32(file, 14), width = be32(file, 18);
    const uint32_t depth = be16(file, 22), mode = be16(file, 24);
    const uint32_t kept_channels = colour_channels(mode, channels);
    if (width == 0 || height == 0 || channels == 0 || channels < kept_channels ||
        (depth != 1 && depth != 8 && depth != 16 && depth != 32))
        return std::nullopt;
    const uint32_t mode_bytes = be32(file, 26);
    if (mode_bytes > file.size() - 30 || file.size() - 30 - mode_bytes < 4) return std::nullopt;
    size_t at = 30 + size_t{mode_bytes};
    std::string out(file.substr(0, 12));
    put_be16(out, kept_channels);
    out += file.substr(14, at - 14);
    const uint32_t resource_bytes = be32(file, at);
    at += 4;
    if (resource_bytes > file.size() - at) return std::nullopt;
    const size_t resources_end = at + resource_bytes;

    // Each resource: a signature, its number, a name (a length byte and the
    // text, padded to an even count), the data's length and the data (padded
    // too). The names go with the rest: the kept ones get an empty name.
    std::string resources;
    while (at < resources_end) {
        if (resources_end - at < 12) return std::nullopt;
        const std::string_view sig = file.substr(at, 4);
        if (!resource_signature(sig)) return std::nullopt;
        const uint32_t id = be16(file, at + 4);
        const size_t name_bytes = size_t{byte_at(file, at + 6)} + 1;
        size_t data = at + 6 + name_bytes + name_bytes % 2;
        if (data > resources_end || resources_end - data < 4) return std::nullopt;
        const uint32_t size = be32(file, data);
        data += 4;
        if (size > resources_end - data) return std::nullopt;
        const std::string_view content = file.substr(data, size);
        at = data + size + size % 2;
        if (at > resources_end) return std::nullopt;
        if (sig != "8BIM") continue;
        std::string kept;
        if (id == 1058) {
            // The EXIF block turns the picture: its orientation alone stays.
            const int32_t orientation = tiff_structure_orientation(content);
            if (orientation > 1) kept = orientation_exif_block(orientation);
        } else if (kept_resource(id)) {
            kept = std::string(content);
        }
        if (kept.empty()) continue;
        resources += "8BIM";
        put_be16(resources, id);
        resources += std::string("\0\0", 2);  // an empty name
        put_be32(resources, static_cast<uint32_t>(kept.size()));
        resources += kept;
        if (kept.size() % 2 != 0) resources += '\0';
    }
    put_be32(out, static_cast<uint32_t>(resources.size()));
    out += resources;

    // The layers and masks: none in the copy. A negative count of layers
    // says that the composite's first extra channel is its transparency,
    // which a file without layers cannot say: such a picture is made from
    // its pixels instead.
    if (file.size() - resources_end < 4) return std::nullopt;
    const uint32_t layer_bytes = be32(file, resources_end);
    if (layer_bytes > file.size() - resources_end - 4) return std::nullopt;
    if (layer_bytes >= 6 && be32(file, resources_end + 4) >= 2 &&
        static_cast<int16_t>(be16(file, resources_end + 8)) < 0)
        return std::nullopt;
    at = resources_end + 4 + layer_bytes;
    put_be32(out, 0);

    // The composite: its colour channels, raw or packed row by row (a table
    // of each row's packed length first, for every channel); extra channels
    // (saved selections, spot colours) and whatever follows them go.
    if (file.size() - at < 2) return std::nullopt;
    const uint32_t compression = be16(file, at);
    at += 2;
    const uint64_t row_bytes = depth == 1 ? (uint64_t{width} + 7) / 8 : uint64_t{width} * (depth / 8);
    const uint64_t kept_rows = uint64_t{kept_channels} * height;
    uint64_t table = 0, data = 0;
    if (compression == 0) {
        data = kept_rows * row_bytes;
    } else if (compression == 1) {
        const uint64_t all_rows = uint64_t{channels} * height;
        if (all_rows * 2 > file.size() - at) return std::nullopt;
        table = all_rows * 2;
        for (uint64_t row = 0; row < kept_rows; ++row) data += be16(file, static_cast<size_t>(at + row * 2));
    } else {
        return std::nullopt;  // compressed as a whole: its channels cannot be told apart
    }
    if (data > file.size() - at - table) return std::nullopt;
    put_be16(out, compression);
    out += file.substr(at, static_cast<size_t>(kept_rows * (compression == 1 ? 2 : 0)));
    out += file.substr(static_cast<size_t>(at + table), static_cast<size_t>(data));
    return out;
}

std::optional<std::string> tga_without_metadata(std::string_view file) {
    if (file.size() < 18) return std::nullopt;
    const uint8_t id_length = byte_at(file, 0), map_type = byte_at(file, 1), image_type = byte_at(file, 2);
    const uint32_t map_length = le16(file, 5), map_bits = byte_at(file, 7);
    const uint32_t width = le16(file, 12), height = le16(file, 14), depth = byte_at(file, 16);
    if (map_type > 1 || width == 0 || height == 0) return std::nullopt;
    if (image_type != 1 && image_type != 2 && image_type != 3 && image_type != 9 && image_type != 10 &&
        image_type != 11)
        return std::nullopt;
    if (depth == 0 || depth > 32 || (map_type == 1 && (map_bits == 0 || map_bits > 32))) return std::nullopt;
    const uint64_t map_bytes = map_type == 1 ? uint64_t{map_length} * ((map_bits + 7) / 8) : 0;
    const uint64_t pixel_bytes = (depth + 7) / 8;
    const uint64_t pixels = uint64_t{width} * height;
    uint64_t at = 18 + uint64_t{id_length} + map_bytes;
    if (at > file.size()) return std::nullopt;
    const uint64_t data = at;
    if (image_type < 9) {
        at += pixels * pixel_bytes;
    } else {
        // Packets of one pixel repeated or of pixels as they are, which may
        // run on from one row into the next.
        for (uint64_t done = 0; done < pixels;) {
            if (at >= file.size()) return std::nullopt;
            const uint8_t head = byte_at(file, static_cast<size_t>(at));
            const uint64_t count = (head & 0x7F) + 1u;
            at += 1 + (head & 0x80 ? pixel_bytes : count * pixel_bytes);
            done += count;
        }
    }
    if (at > file.size()) return std::nullopt;
    std::string out(file.substr(0, 18));
    out[0] = 0;  // no identification field
    out += file.substr(18 + id_length, static_cast<size_t>(map_bytes));
    out += file.substr(static_cast<size_t>(data), static_cast<size_t>(at - data));
    // The version 2 footer, naming no extension or developer area.
    out += std::string(8, '\0');
    out += std::string("TRUEVISION-XFILE.\0", 18);
    return out;
}

}  // namespace galvora
