#include "generation/output_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "generation/run_port.h"
#include "generation/run_texts.h"

namespace galvora {

namespace {

// The output roots this program holds the lock of, by device and inode,
// with how many holders hold each.
struct GehalteneWurzeln {
    std::mutex mutex;
    std::map<std::pair<dev_t, ino_t>, int> roots;
};

GehalteneWurzeln& gehaltene_wurzeln() {
    static GehalteneWurzeln held;
    return held;
}

}  // namespace

Ausgabesperre::~Ausgabesperre() {
    if (wurzel_) {
        GehalteneWurzeln& held = gehaltene_wurzeln();
        const std::lock_guard lock(held.mutex);
        if (--held.roots[*wurzel_] <= 0) held.roots.erase(*wurzel_);
    }
    if (fd_ >= 0) ::close(fd_);  // closing the folder gives up its lock
}

bool Ausgabesperre::nehmen(const std::string& root, RunPort& port) {
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return true;
    }
    const std::pair<dev_t, ino_t> key{st.st_dev, st.st_ino};
    GehalteneWurzeln& held = gehaltene_wurzeln();
    {
        // Held already by this program (the scan before the run took it for
        // the run): a lock of its own would wait for itself.
        const std::lock_guard lock(held.mutex);
        if (const auto found = held.roots.find(key); found != held.roots.end()) {
            ++found->second;
            wurzel_ = key;
            ::close(fd);
            return true;
        }
    }
    bool gemeldet = false;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return true;
        }
        if (!gemeldet) {
            port.log_line(lauftext("InfOutputLocked", {root}));
            gemeldet = true;
        }
        port.process_events();
        if (CancelRequested) {
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    fd_ = fd;
    const std::lock_guard lock(held.mutex);
    ++held.roots[key];
    wurzel_ = key;
    return true;
}

}  // namespace galvora
