#pragma once
// Opening and reading files that may come from anyone: only regular files
// are read (checked on the open descriptor, so a FIFO, a device or a folder
// never blocks or floods a run), a whole-file read is refused before it
// starts when the file is larger than the caller can hold, and a long read
// gives way to an interrupt between its pieces.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/descriptor.h"

namespace galvora {

// The bound of files the program reads whole for itself (profiles, language,
// script and definition files, settings): far more than any of them holds.
inline constexpr size_t kComponentFileLimit = size_t{64} << 20;

// Opens path for reading without blocking (O_NONBLOCK, O_CLOEXEC), beneath
// its read root when it lies below one (beneath_root.h), and keeps it only
// when the descriptor is a regular file; otherwise nullptr with ec set (a
// folder EISDIR, any other kind EACCES, like a file one may not read; a way
// out of its read root EXDEV).
FILE* open_regular_file(const std::filesystem::path& path, std::error_code& ec);

// Reads a whole regular file of at most `limit` bytes. A file above the
// limit gives EFBIG before anything is read; a stop asked for between two
// pieces (stop_check.h) gives EINTR.
std::optional<std::string> read_file_bounded(const std::filesystem::path& path, size_t limit, std::error_code& ec);
// The same from a file opened by open_regular_file, from its start; the
// caller keeps and closes it.
std::optional<std::string> read_stream_bounded(FILE* file, size_t limit, std::error_code& ec);

}  // namespace galvora
