#include "foundation/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "foundation/beneath_root.h"
#include "foundation/stop_check.h"

namespace galvora {

namespace {

constexpr size_t kPiece = size_t{1} << 20;

}  // namespace

FILE* open_regular_file(const std::filesystem::path& path, std::error_code& ec) {
    ec.clear();
    const int fd = open_in_read_root(path.string(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        ec = std::error_code(errno, std::generic_category());
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ec = std::error_code(S_ISDIR(st.st_mode) ? EISDIR : EACCES, std::generic_category());
        ::close(fd);
        return nullptr;
    }
    // A regular file never blocks; later reads go the ordinary way.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) {
        ec = std::error_code(errno, std::generic_category());
        ::close(fd);
    }
    return f;
}

std::optional<std::string> read_file_bounded(const std::filesystem::path& path, size_t limit, std::error_code& ec) {
    FILE* f = open_regular_file(path, ec);
    if (f == nullptr) return std::nullopt;
    std::optional<std::string> data = read_stream_bounded(f, limit, ec);
    std::fclose(f);
    return data;
}

std::optional<std::string> read_stream_bounded(FILE* f, size_t limit, std::error_code& ec) {
    ec.clear();
    auto fail = [&](int err) -> std::optional<std::string> {
        ec = std::error_code(err, std::generic_category());
        return std::nullopt;
    };
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0) return fail(errno);
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > limit) return fail(EFBIG);
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    // A file that grows while it is read (or reports no size) is still held
    // to the limit. The first piece is the size the file reports and a byte
    // more to see its end, so that a small file (a folder's record) is read
    // without a large buffer filled first.
    size_t piece = std::min(kPiece, static_cast<size_t>(st.st_size) + 1);
    for (;;) {
        if (stop_requested()) return fail(EINTR);
        const size_t room = limit - data.size();
        const size_t want = room < piece ? room + 1 : piece;
        const size_t old = data.size();
        data.resize(old + want);
        const size_t got = std::fread(data.data() + old, 1, want, f);
        data.resize(old + got);
        if (data.size() > limit) return fail(EFBIG);
        if (got < want) break;
        piece = kPiece;
    }
    if (std::ferror(f) != 0) return fail(EIO);
    return data;
}

}  // namespace galvora
