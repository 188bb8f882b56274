#include "picture/file_facts.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/bounded_read.h"
#include "foundation/file_helpers.h"
#include "foundation/ole_date.h"
#include "foundation/text_codec.h"

namespace galvora {
namespace fs = std::filesystem;

ErrorInfo file_error(const std::error_code& ec, const char* description) {
    const long number = error_number_from_system(ec);
    return ErrorInfo{number != 0 ? number : 75, "DoIt", description};
}


bool query_file_facts(const std::string& path, FileFacts& facts, ErrorInfo& error) {
    // One look at the file: a picture's making asks for several files' facts.
    struct stat st {};
    const int err = ::stat(path.c_str(), &st) == 0 ? 0 : errno;
    // A folder of that name is no picture file either.
    if (err != 0 || !S_ISREG(st.st_mode)) {
        const bool missing = err == 0 || err == ENOENT || err == ENOTDIR;
        error = file_error(missing ? std::make_error_code(std::errc::no_such_file_or_directory)
                                   : std::error_code(err, std::generic_category()),
                           "FileDateTime");
        return false;
    }
    // Whole seconds: the clone's date is set in whole seconds, so a finer
    // original date would make every kept clone look older than its original.
    facts.date = ole_from_time_t(st.st_mtim.tv_sec);
    facts.bytes = static_cast<int64_t>(st.st_size);
    const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    facts.identity = FileIdentity{st.st_dev, st.st_ino, facts.bytes, ns(st.st_mtim), ns(st.st_ctim)};
    return true;
}

RewrittenCopy copy_file_rewritten(const std::string& source, const std::string& target, const CopyRewrite& rewrite,
                                  ErrorInfo& error, std::optional<std::time_t> modified) {
    // An original is copied whole only when it is a regular file of a size a
    // picture can have.
    std::error_code read_ec;
    auto bytes = read_file_bounded(fs::path(source), kCopiedPictureLimit, read_ec);
    if (!bytes) {
        error = file_error(read_ec ? read_ec : std::make_error_code(std::errc::io_error), "FileCopy");
        return RewrittenCopy::failed;
    }
    if (rewrite) {
        std::optional<std::string> rewritten = rewrite(*bytes);
        if (!rewritten) return RewrittenCopy::not_rewritten;
        *bytes = std::move(*rewritten);
    }
    std::error_code ec;
    if (!write_file_atomic(fs::path(target), *bytes, ec, nullptr, modified)) {
        error = file_error(ec ? ec : std::make_error_code(std::errc::io_error), "FileCopy");
        error.system_error = ec ? ec.value() : EIO;  // the target's file system refused it
        return RewrittenCopy::failed;
    }
    return RewrittenCopy::written;
}

bool copy_file_whole(const std::string& source, const std::string& target, ErrorInfo& error,
                     std::optional<std::time_t> modified) {
    return copy_file_rewritten(source, target, nullptr, error, modified) == RewrittenCopy::written;
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace galvora
