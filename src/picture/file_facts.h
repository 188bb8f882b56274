#pragma once
// What a picture's processing asks of the file system: a file's date (whole
// seconds, as a date value) and length, and a plain copy that replaces its
// target only once complete.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/error.h"

namespace galvora {

// Which file a path reached and the state it was in: while these stay the
// same, so do the file's bytes (a write changes its times).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t bytes = -1;
    int64_t modified_ns = 0;
    int64_t changed_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FileFacts {
    double date = 0;     // last-write time, whole seconds, local date value
    int64_t bytes = 0;
    FileIdentity identity;
};

// The error record of a file step that failed with `ec`: number from the
// file system (75 when it gives none), source "DoIt", the given description.
ErrorInfo file_error(const std::error_code& ec, const char* description);

// False (and error set: number from the file system, source "DoIt",
// description "FileDateTime") when the file does not exist or cannot be
// examined.
bool query_file_facts(const std::string& path, FileFacts& facts, ErrorInfo& error);

// The largest original copied whole as its clone.
inline constexpr size_t kCopiedPictureLimit = size_t{2} << 30;

// Copies source to target through a temporary file renamed into place, with
// the last-write time `modified` (whole seconds) when given.
// False with the file system's error number, source "DoIt", description
// "FileCopy"; the target then stays as it was.
bool copy_file_whole(const std::string& source, const std::string& target, ErrorInfo& error,
                     std::optional<std::time_t> modified = std::nullopt);

// The same with the source's bytes rewritten on their way: `rewrite` gives
// the bytes the target gets, or none when it cannot rewrite these (then
// nothing is written, and the result says so).
enum class RewrittenCopy { written, not_rewritten, failed };
using CopyRewrite = std::function<std::optional<std::string>(std::string_view)>;
RewrittenCopy copy_file_rewritten(const std::string& source, const std::string& target, const CopyRewrite& rewrite,
                                  ErrorInfo& error, std::optional<std::time_t> modified = std::nullopt);

// True when both paths reach the same existing file (through links, too).
bool same_file(const std::string& a, const std::string& b);

}  // namespace galvora
