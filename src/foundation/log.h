#pragma once
// The optional plain-text log and a millisecond stop watch.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace galvora {

class LogClass {
public:
    // Why CreateLogfile left a file alone.
    enum class Refusal {
        none,
        hidden,       // the file or a folder on its way is hidden
        not_a_log,    // an existing file that is no log of this program
        link,         // the name is a symbolic link (pointing anywhere or nowhere)
        not_a_file,   // a folder, a FIFO, a device or a socket
        second_name,  // a file with a second name (a hard link)
    };

    ~LogClass();
    // Opens the log, emptied. Its folder must be there; it is opened first,
    // and what is judged is the folder the kernel reached, links on its way
    // resolved: a file that is hidden or lies in a hidden folder (below the
    // home, or anywhere outside it) is not made. The file itself is opened
    // without following a link and without blocking, and only a regular file
    // with one name, or a new one, is taken; an existing file that is not
    // empty is replaced only when it is a log this program wrote (its first
    // line a dated line of the log). Otherwise false, and Refused() says why,
    // or Error() gives the system's error number. The program's own log
    // folder (beside the program or the user's state folder) does not count
    // as hidden.
    bool CreateLogfile(const std::string& name);
    Refusal Refused() const { return refused_; }
    // The system's error number of an open that failed (0 after a refusal).
    int Error() const { return error_; }
    void CloseLogfile();
    const std::string& LogFile() const { return file_name_; }
    bool WriteLog(std::string_view text);

private:
    std::string file_name_;
    int fd_ = -1;
    Refusal refused_ = Refusal::none;
    int error_ = 0;
};

// The program-wide log exists only when the command line asked for one.
LogClass* global_log();
void set_global_log(std::unique_ptr<LogClass> log);
// Writes a line when the program-wide log exists.
void log_line(std::string_view text);

class CStopWatch {
public:
    CStopWatch();
    // A watch that started at the given moment.
    explicit CStopWatch(std::chrono::steady_clock::time_point started) : start_(started) {}
    int32_t Elapsed() const;  // milliseconds since creation or reset, at most INT32_MAX
    int32_t MinimumResolution() const { return 1; }
    int32_t MaximumResolution() const { return 1000000; }
    void reset();

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace galvora
