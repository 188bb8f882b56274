#pragma once
// Keeps two runs from writing into one output root at the same time: both
// would write the same pages, pictures and side files, and each would leave
// the other's work half replaced. The lock is the output root folder itself
// (an advisory lock on the folder, so it names no file of its own and leaves
// nothing behind); it goes with the process, also when the process is killed.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>

namespace galvora {

class RunPort;

class Ausgabesperre {
public:
    Ausgabesperre() = default;
    ~Ausgabesperre();
    Ausgabesperre(const Ausgabesperre&) = delete;
    Ausgabesperre& operator=(const Ausgabesperre&) = delete;

    // Takes the lock of `root`. While another run holds it, this one says so
    // once in the run's log (`port`) and waits, letting the window system
    // process its messages, until the other run ends; false when a cancel (the stop
    // button, an interrupt) ended the wait. A folder that cannot be locked
    // (missing, or on a file system without locks) is written without one.
    // A root this program holds the lock of already (the scan before a run
    // takes it for the run, whose phases write from then on) is taken at
    // once; the holders end in the reverse order they took it.
    bool nehmen(const std::string& root, RunPort& port);

private:
    int fd_ = -1;
    std::optional<std::pair<dev_t, ino_t>> wurzel_;  // the root held, by device and inode
};

}  // namespace galvora
