// galvora-metafile: plays one vector WMF through libwmf for the program. The
// program starts it (wmf_renderer.cpp) for each such metafile, because
// libwmf trusts the files it plays: a damaged record can make it loop for
// ever, ask for huge blocks or crash, which here ends this process alone.
//
//   galvora-metafile size|draw  <metafile >result
//
// The metafile comes on stdin; on stdout go its size in pixels at 96 dots
// per inch (two 32-bit numbers in the machine's order) and, for "draw", the
// drawing as a PNG. Status 0 when libwmf read (and drew) it, else 1.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/owncodecs/wmf_player.h"

namespace {

// The processor time libwmf gets for one file: a drawing that takes longer
// is taken for one that never ends. At its end the system stops the reader
// (SIGXCPU), which the program then tells from a reader that failed; a
// second later, had it not stopped, for certain.
constexpr rlim_t kCpuSeconds = 20;

bool read_all(int fd, std::vector<uint8_t>& out) {
    uint8_t block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.insert(out.end(), block, block + n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const rlimit cpu{kCpuSeconds, kCpuSeconds + 1};
    // No core file of a hostile drawing's crash lands in the current folder.
    const rlimit no_core{0, 0};
    if (::setrlimit(RLIMIT_CPU, &cpu) != 0 || ::setrlimit(RLIMIT_CORE, &no_core) != 0) return 1;
    if (argc != 2 || (std::strcmp(argv[1], "size") != 0 && std::strcmp(argv[1], "draw") != 0)) return 2;
    const bool draw = std::strcmp(argv[1], "draw") == 0;
    std::vector<uint8_t> file;
    galvora::WmfDrawing drawing;
    bool ok = read_all(STDIN_FILENO, file) && galvora::wmf_abspielen(file, draw, drawing);
    if (ok) {
        const int32_t size[2] = {drawing.width, drawing.height};
        ok = galvora::write_all(STDOUT_FILENO, size, sizeof size) &&
             galvora::write_all(STDOUT_FILENO, drawing.png.data(), drawing.png.size());
    }
    // What libwmf keeps of a damaged file is the process's, gone with it.
    ::_exit(ok ? 0 : 1);
}
