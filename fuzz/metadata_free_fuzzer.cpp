// libFuzzer target: the copies of a picture file without its metadata, of
// every kind, the orientation readers (a TIFF structure, an XMP packet) and
// the JPEG markers made of a TIFF structure. Whatever a rewrite gives
// rewrites to itself, every marker fits its segment and an EXIF marker holds
// a TIFF structure; the sanitizers watch every read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/orientation.h"
#include "picture/jpeg_markers_of.h"
#include "picture/metadata_free_copy.h"
#include "picture/tiff_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace galvora;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    using Rewrite = std::optional<std::string> (*)(std::string_view);
    for (const Rewrite rewrite : {jpeg_without_metadata, png_without_metadata, tiff_without_metadata,
                                  gif_without_metadata, psd_without_metadata, tga_without_metadata}) {
        const std::optional<std::string> copy = rewrite(file);
        if (copy && rewrite(*copy) != copy) __builtin_trap();
    }
    CapturedMetadata head;
    head.tiff_exif = std::string(file);
    for (const auto& [code, payload] : jpeg_markers_of(head).jpeg_markers) {
        if (payload.size() > 65533) __builtin_trap();
        if (payload.starts_with(std::string_view("Exif\0\0", 6)) && !read_tiff_header(std::string_view(payload).substr(6)))
            __builtin_trap();
    }
    const int32_t tiff = tiff_structure_orientation(file);
    const int32_t xmp = xmp_orientation(file);
    if (tiff < 0 || tiff > 8 || xmp < 0 || xmp > 8) __builtin_trap();
    return 0;
}
