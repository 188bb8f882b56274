/*
 * Plays a metafile held in memory through libwmf's gd device: a scan finds the bounding box, the
 * size is taken at 96 dots per inch, and, when drawing is asked and the size passes the pixel
 * limit, the file is played again into a PNG gathered in a memory stream. write_all is the loop
 * that pushes a whole block through a descriptor.
 */
#include "image/owncodecs/wmf_player.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image/picture_buffer.h"

namespace galvora {

bool write_all(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        // A write cut short by a signal is tried again; a count of zero is taken as the descriptor
        // taking no more, so the loop cannot spin on it.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool wmf_abspielen(const std::vector<uint8_t>& file, bool draw, WmfDrawing& out) {
    wmfAPI_Options options;
    // Zeroed so that only the field chosen by WMF_OPT_FUNCTION carries a value.
    std::memset(&options, 0, sizeof options);
    options.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None || !api) return false;
    bool ok = false;
    // libwmf reads but does not change the bytes.
    if (wmf_mem_open(api, const_cast<unsigned char*>(file.data()), static_cast<long>(file.size())) == wmf_E_None) {
        wmfD_Rect bbox{};
        unsigned int w = 0, h = 0;
        // WmfDrawing keeps signed 32-bit sizes, so larger sides are refused; a zero side leaves
        // nothing to draw.
        if (wmf_scan(api, 0, &bbox) == wmf_E_None && wmf_display_size(api, &w, &h, 96, 96) == wmf_E_None &&
            w > 0 && h > 0 && w <= INT32_MAX && h <= INT32_MAX) {
            out.width = static_cast<int32_t>(w);
            out.height = static_cast<int32_t>(h);
            ok = true;
            // When drawing is not asked or the size is over the pixel limit, ok stays true and the
            // caller still gets the size with an empty png.
            if (draw && dimensions_allowed(w, h)) {
                char* bytes = nullptr;
                size_t length = 0;
                FILE* sink = open_memstream(&bytes, &length);
                ok = sink != nullptr;
                if (sink) {
                    wmf_gd_t* device = WMF_GD_GetData(api);
                    device->type = wmf_gd_png;
                    device->flags |= WMF_GD_OUTPUT_FILE;
                    device->file = sink;
                    device->width = w;
                    device->height = h;
                    device->bbox = bbox;
                    ok = wmf_play(api, 0, &bbox) == wmf_E_None;
                    wmf_mem_close(api);
                    wmf_api_destroy(api);
                    // Set to null so that the closing steps after this block skip the session
                    // already ended here.
                    api = nullptr;
                    // Closing the memory stream settles bytes and length, so they are read only
                    // after it; bytes is freed whether or not the play worked.
                    std::fclose(sink);
                    if (ok) out.png.assign(bytes, length);
                    std::free(bytes);
                }
            }
        }
        if (api) wmf_mem_close(api);
    }
    if (api) wmf_api_destroy(api);
    return ok;
}

}  // namespace galvora
