#pragma once
// One libwmf session over a metafile held in memory: its size in pixels at
// 96 dots per inch and, when asked, the drawing as a PNG. libwmf trusts the
// files it plays, so this runs only in the metafile reader, a process of its
// own (src/metafile_reader.cpp, started by wmf_renderer.cpp); beside it the
// write both ends of the reader's pipes use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace galvora {

struct WmfDrawing {
    int32_t width = 0;
    int32_t height = 0;
    std::string png;  // empty when the drawing was not asked for
};

// False when libwmf cannot read or draw the file.
bool wmf_abspielen(const std::vector<uint8_t>& file, bool draw, WmfDrawing& out);

// Writes all `size` bytes to `fd`, going on after a signal: the program
// hands the reader its file so, and the reader hands back what it found.
// False when the descriptor takes no more.
bool write_all(int fd, const void* data, size_t size);

}  // namespace galvora
