#include "image/owncodecs/wmf_renderer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/stop_check.h"
#include "image/codecs/png_codec.h"
#include "image/imaging_error.h"
#include "image/owncodecs/wmf_player.h"

extern char** environ;

namespace galvora {

namespace {

// libwmf trusts the files it plays: damaged records can make it loop for
// ever, ask for huge blocks or crash. It therefore plays a vector WMF in a
// program of its own, the metafile reader (src/metafile_reader.cpp), which
// limits its own processor time and hands back the size and a PNG through a
// pipe; the program only ever sees those bytes or a read error. The reader
// is started as a new program, never as a copy of this one: the program has
// threads, and a copy of a process with threads may do no more than start a
// program (a lock another thread held stays held in the copy). A reader that
// works is bounded by its processor time alone, however long a busy machine
// makes that on the clock; one that uses no processor time for
// kStillMilliseconds (stuck without working) is ended, and so is one whose
// run is stopped.
constexpr int kStillMilliseconds = 40'000;
// How often the wait looks for a stop.
constexpr int kStopLookMilliseconds = 100;
constexpr const char* kReaderName = "galvora-metafile";

// The reader: beside the program in a build, in <prefix>/libexec/galvora of
// an install.
const std::string& reader_program() {
    static const std::string found = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
        const fs::path beside = folder / kReaderName;
        if (fs::is_regular_file(beside, ec)) return beside.string();
        return (folder / ".." / "libexec" / "galvora" / kReaderName).lexically_normal().string();
    }();
    return found;
}

// The processor time a process has used so far, in nanoseconds; -1 when it
// cannot be read.
int64_t processor_time(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &used) != 0) return -1;
    return int64_t{used.tv_sec} * 1'000'000'000 + used.tv_nsec;
}

// The descriptors of one start of the reader, closed with it.
struct Descriptors {
    int file = -1;
    int from_reader = -1;
    int to_parent = -1;
    int nowhere = -1;
    ~Descriptors() {
        for (int fd : {file, from_reader, to_parent, nowhere})
            if (fd >= 0) ::close(fd);
    }
};

// The metafile in a file of memory of its own, which the reader gets as its
// standard input: it reads the whole file before it writes, and no pipe
// fills up between the two.
int file_in_memory(const std::vector<uint8_t>& file) {
    const int fd = ::memfd_create("galvora-metafile", MFD_CLOEXEC);
    if (fd < 0) return -1;
    if (!write_all(fd, file.data(), file.size()) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Starts the reader with the file on its standard input and the pipe's end
// on its standard output; nothing else of the program's is open in it, and
// what it might print goes nowhere (a hostile file's bytes never reach the
// program's terminal). It runs in a process group of its own, so that the
// terminal's Ctrl+C reaches the program, which ends the reader itself, and
// with every signal as a new program has it: the end of its processor time
// (SIGXCPU) ends it even where the program was started ignoring that.
pid_t start_reader(const Descriptors& fds, bool draw) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    posix_spawn_file_actions_adddup2(&actions, fds.file, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds.to_parent, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds.nowhere, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const std::string& program = reader_program();
    char* const argv[] = {const_cast<char*>(kReaderName), const_cast<char*>(draw ? "draw" : "size"), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// What the reader reports: the drawing's size, then (when asked) its PNG.
struct Drawing {
    int32_t width = 0;
    int32_t height = 0;
    std::string png;
};

// How the wait for the reader ended.
enum class Ende { finished, still, stopped };

Drawing run_reader(const std::vector<uint8_t>& file, bool draw) {
    Descriptors fds;
    int ends[2];
    fds.file = file_in_memory(file);
    fds.nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fds.file < 0 || fds.nowhere < 0 || ::pipe2(ends, O_CLOEXEC) != 0) throw ImagingFailure(ImagingFault::general);
    fds.from_reader = ends[0];
    fds.to_parent = ends[1];
    const pid_t pid = start_reader(fds, draw);
    if (pid < 0) throw ImagingFailure(ImagingFault::general);
    ::close(std::exchange(fds.to_parent, -1));

    std::string bytes;
    Ende ende = Ende::finished;
    const auto still = std::chrono::milliseconds(kStillMilliseconds);
    auto deadline = std::chrono::steady_clock::now() + still;
    int64_t used = processor_time(pid);
    char block[65536];
    for (;;) {
        if (stop_asked()) {
            ende = Ende::stopped;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // Worked meanwhile: it is given the same time again.
            const int64_t now_used = processor_time(pid);
            if (used < 0 || now_used <= used) {
                ende = Ende::still;
                break;
            }
            used = now_used;
            deadline = std::chrono::steady_clock::now() + still;
            continue;
        }
        pollfd p{fds.from_reader, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), kStopLookMilliseconds)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        const ssize_t n = ::read(fds.from_reader, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(block, static_cast<size_t>(n));
    }
    if (ende != Ende::finished) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (ende == Ende::stopped) throw ImagingFailure(ImagingFault::stopped);
    // Stuck, or past its processor time: the file takes too long to read,
    // whatever it holds.
    if (ende == Ende::still || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU))
        throw ImagingFailure(ImagingFault::timed_out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() < 8) throw ImagingFailure(ImagingFault::bad_data);
    Drawing d;
    std::memcpy(&d.width, bytes.data(), 4);
    std::memcpy(&d.height, bytes.data() + 4, 4);
    d.png = bytes.substr(8);
    return d;
}

}  // namespace

void wmf_render_size(const std::vector<uint8_t>& file, int32_t& width, int32_t& height) {
    const Drawing d = run_reader(file, false);
    width = d.width;
    height = d.height;
}

PictureBuffer wmf_render(const std::vector<uint8_t>& file) {
    Drawing d = run_reader(file, true);
    if (!dimensions_allowed(d.width, d.height)) throw ImagingFailure(ImagingFault::too_large);
    if (d.png.empty()) throw ImagingFailure(ImagingFault::bad_data);
    FILE* png = fmemopen(d.png.data(), d.png.size(), "rb");
    if (!png) throw ImagingFailure(ImagingFault::out_of_memory);
    try {
        // The drawing's colours as libwmf made them.
        AlphaPlane drawn;
        PictureBuffer out = png_read(png, nullptr, &drawn);
        std::fclose(png);
        return out;
    } catch (...) {
        std::fclose(png);
        throw;
    }
}

}  // namespace galvora
