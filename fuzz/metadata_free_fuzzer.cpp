// libFuzzer target: the copies of a picture file without its metadata, of
// every kind, and the orientation readers (a TIFF structure, an XMP
// packet). Whatever a rewrite gives rewrites to itself; the sanitizers
// watch every read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/orientation.h"
#include "picture/metadata_free_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace galvora;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    using Rewrite = std::optional<std::string> (*)(std::string_view);
    for (const Rewrite rewrite : {jpeg_without_metadata, png_without_metadata, tiff_without_metadata,
                                  gif_without_metadata, psd_without_metadata, tga_without_metadata}) {
        const std::optional<std::string> copy = rewrite(file);
        if (copy && rewrite(*copy) != copy) __builtin_trap();
    }
    const int32_t tiff = tiff_structure_orientation(file);
    const int32_t xmp = xmp_orientation(file);
    if (tiff < 0 || tiff > 8 || xmp < 0 || xmp > 8) __builtin_trap();
    return 0;
}
