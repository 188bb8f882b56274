#pragma once
// CMYK JPEGs made in the test, through libjpeg.
#include <jpeglib.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace galvora::test {

// Writes a width x height CMYK JPEG whose inks ink(x, y) gives (0 no ink,
// 255 full ink). `adobe`: with Adobe's marker, the samples stored inverted
// as files with that marker hold them; otherwise without the marker, the
// inks as they are. False when the file cannot be made.
inline bool write_cmyk_jpeg(const std::string& path, int width, int height,
                            const std::function<std::array<JSAMPLE, 4>(int x, int y)>& ink, bool adobe) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            const std::array<JSAMPLE, 4> inks = ink(x, static_cast<int>(cinfo.next_scanline));
            for (int c = 0; c < 4; ++c)
                row[static_cast<size_t>(x) * 4 + c] = static_cast<JSAMPLE>(adobe ? 255 - inks[c] : inks[c]);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

}  // namespace galvora::test
