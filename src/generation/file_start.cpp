/*
 * Reads up to the classifier's prefix of a file, by path or by name inside an open folder without
 * following a link, and judges from those bytes whether it is a picture or binary data.
 */
#include "generation/file_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "image/picture_type.h"

namespace galvora {

std::optional<std::string> dateianfang(const std::string& path, int dir_fd) {
    FILE* f = nullptr;
    if (dir_fd < 0) {
        f = std::fopen(path.c_str(), "rb");
    } else if (const int fd = ::openat(dir_fd, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
        f = ::fdopen(fd, "rb");
        // If fdopen fails, nothing owns the descriptor, so it is closed here; once it succeeds,
        // fclose closes both.
        if (f == nullptr) ::close(fd);
    }
    if (f == nullptr) return std::nullopt;
    std::string bytes(kGuessPrefixBytes, '\0');
    // A file shorter than the prefix gives only the bytes read, and an empty file gives an empty
    // string.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

bool anfang_ist_binaer(std::string_view bytes) {
    // Longer input is cut so the test sees no more than dateianfang would read.
    if (bytes.size() > kGuessPrefixBytes) bytes = bytes.substr(0, kGuessPrefixBytes);
    return bytes.find('\0') != std::string_view::npos || guess_file_type(bytes) != guess_code::unknown ||
           bytes.substr(0, 4) == "8BPS";  // a layered picture, which the classifier leaves out
}

bool inhalt_ist_binaer(const std::string& path, int dir_fd) {
    // A file that cannot be opened is tested as if it were empty.
    return anfang_ist_binaer(dateianfang(path, dir_fd).value_or(std::string()));
}

}  // namespace galvora
