#include "foundation/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/bounded_read.h"
#include "foundation/path_helpers.h"
#include "foundation/program_info.h"
#include "foundation/read_gate.h"
#include "platform/local_time.h"
#include "platform/terminal_text.h"
#include "platform/user_folders.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<LogClass>& global_log_slot() {
    static std::unique_ptr<LogClass> log;
    return log;
}

fs::path state_log_folder() { return xdg_state_home() / "galvora"; }

// Beside the program, unless the program lives in a folder the user cannot
// write to (an installed program): then the user's state folder.
fs::path log_folder() {
    const fs::path program = program_folder();
    if (::access(program.c_str(), W_OK) == 0) return program;
    const fs::path state = state_log_folder();
    std::error_code ec;
    fs::create_directories(state, ec);
    return state;
}

// The line every log begins with: a date and time as WriteLog writes them, a
// blank and the text, ended by CR LF.
bool beginnt_mit_logzeile(std::string_view bytes) {
    static constexpr std::string_view kStamp = "00.00.0000 00:00:00 ";
    if (bytes.size() <= kStamp.size()) return false;
    for (size_t i = 0; i < kStamp.size(); ++i) {
        const bool digit = bytes[i] >= '0' && bytes[i] <= '9';
        if (kStamp[i] == '0' ? !digit : bytes[i] != kStamp[i]) return false;
    }
    const size_t end = bytes.find('\n');
    return end != std::string_view::npos && end > kStamp.size() && bytes[end - 1] == '\r';
}

// The first bytes of the file open as fd, read through a descriptor of its
// own (the log is opened for writing only); nullopt when it cannot be read.
std::optional<std::string> first_bytes(int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int in = ::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0) return std::nullopt;
    std::string bytes(4096, '\0');
    ssize_t n;
    do {
        n = ::read(in, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    ::close(in);
    if (n < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(n));
    return bytes;
}

}  // namespace

LogClass::~LogClass() { CloseLogfile(); }

bool LogClass::CreateLogfile(const std::string& name) {
    // Only one file at a time: a second call closes the first.
    CloseLogfile();
    refused_ = Refusal::none;
    error_ = 0;
    if (name.empty()) {
        file_name_ = (log_folder() / "Galvora.log").string();
    } else if (pfadname_gueltig(name)) {
        file_name_ = name;
    } else {
        file_name_ = (log_folder() / name).string();
    }
    const auto refuse = [this](Refusal why) {
        refused_ = why;
        return false;
    };
    const auto failed = [this](int error) {
        error_ = error;
        return false;
    };
    // A switch must not make the log a file of the home's hidden folders
    // (the key list, the shell's start file, what the desktop starts).
    std::vector<std::string> roots{"/", program_folder().string(), state_log_folder().string()};
    if (const fs::path home = guarded_home_folder(); !home.empty()) roots.push_back(home.string());
    if (versteckt_unter(file_name_, roots)) return refuse(Refusal::hidden);
    const fs::path path(file_name_);
    const std::string entry = path.filename().string();
    if (entry.empty() || entry == "." || entry == "..") return refuse(Refusal::not_a_file);

    // The folder is opened first and judged as the kernel reached it, so the
    // check holds for the folder the file is made in, whatever links on the
    // way lead to or are swapped for.
    const int folder = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return failed(errno);
    struct ClosedAtEnd {
        int fd;
        ~ClosedAtEnd() { ::close(fd); }
    } folder_closed{folder};
    const std::string real_folder = descriptor_path(folder);
    if (real_folder.empty() || versteckt_unter((fs::path(real_folder) / entry).string(), roots))
        return refuse(Refusal::hidden);

    // A link is never followed, not even one that leads nowhere (the file
    // would be made where it points), and a special file is not opened at
    // all where it can be told beforehand.
    struct stat st {};
    if (::fstatat(folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return refuse(Refusal::link);
        if (!S_ISREG(st.st_mode)) return refuse(Refusal::not_a_file);
    } else if (errno != ENOENT) {
        return failed(errno);
    }
    // Opened without truncating: what is there is looked at first, on the
    // file actually opened, and emptied only when it may be replaced. Without
    // blocking: a FIFO put in the file's place meanwhile fails at once or is
    // refused below.
    const int fd = ::openat(folder, entry.c_str(),
                            O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (errno == ELOOP) return refuse(Refusal::link);
        if (errno == ENXIO) return refuse(Refusal::not_a_file);
        return failed(errno);
    }
    const auto close_and = [fd](bool result) {
        ::close(fd);
        return result;
    };
    if (::fstat(fd, &st) != 0) return close_and(failed(errno));
    if (!S_ISREG(st.st_mode)) return close_and(refuse(Refusal::not_a_file));
    // The text would reach another name of the file too.
    if (st.st_nlink > 1) return close_and(refuse(Refusal::second_name));
    if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return close_and(failed(errno));
    if (st.st_size > 0) {
        const std::optional<std::string> head = first_bytes(fd);
        if (!head || !beginnt_mit_logzeile(*head)) return close_and(refuse(Refusal::not_a_log));
    }
    if (::ftruncate(fd, 0) != 0) return close_and(failed(errno));
    fd_ = fd;
    return true;
}

void LogClass::CloseLogfile() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool LogClass::WriteLog(std::string_view text) {
    if (fd_ < 0) return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    local_time(now, local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M:%S", &local);
    std::string line(stamp);
    line += ' ';
    // Names from a picture tree or profile reach the log; their control
    // characters are shown escaped, so that viewing the log is safe too, and
    // so are their line breaks: each text is one line of the log, and no
    // name starts a line of its own (one that would look like the program's
    // with a time stamp of its own).
    line += einzeilig_maskiert(text);
    line += "\r\n";
    // One unbuffered write per line: the line is with the system when WriteLog
    // returns, so a crash of the program loses nothing that was logged.
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;  // a failing write is not reported
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

LogClass* global_log() { return global_log_slot().get(); }

void set_global_log(std::unique_ptr<LogClass> log) { global_log_slot() = std::move(log); }

void log_line(std::string_view text) {
    if (LogClass* log = global_log()) log->WriteLog(text);
}

CStopWatch::CStopWatch() : start_(std::chrono::steady_clock::now()) {}

int32_t CStopWatch::Elapsed() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    if (ms > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (ms < 0) return 0;
    return static_cast<int32_t>(ms);
}

void CStopWatch::reset() { start_ = std::chrono::steady_clock::now(); }

}  // namespace galvora
