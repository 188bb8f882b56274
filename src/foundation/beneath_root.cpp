#include "foundation/beneath_root.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

#include "foundation/bounded_read.h"

namespace galvora {

// One read root: the folder as the run named it and, once it could be
// opened, its descriptor and the path the kernel gave it. The descriptor is
// set once (after the path) and then only read, from any thread.
struct ReadRoot {
    std::string path;
    std::string real;
    std::atomic<int> fd{-1};
};

struct ReadRoots::Set {
    std::vector<std::unique_ptr<ReadRoot>> roots;
    std::mutex opening;  // a root opened late (the output root, made by the run)

    ~Set() {
        for (const auto& root : roots)
            if (const int fd = root->fd.load(); fd >= 0) ::close(fd);
    }

    // The root's descriptor, opened now when it could not be before; -1 when
    // it still cannot be.
    int descriptor(ReadRoot& root) {
        if (const int fd = root.fd.load(std::memory_order_acquire); fd >= 0) return fd;
        const std::lock_guard lock(opening);
        if (const int fd = root.fd.load(std::memory_order_acquire); fd >= 0) return fd;
        const int fd = ::open(root.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
        root.real = descriptor_path(fd);
        root.fd.store(fd, std::memory_order_release);
        return fd;
    }
};

namespace {

std::mutex& set_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ReadRoots::Set>& set_slot() {
    static std::shared_ptr<ReadRoots::Set> set;
    return set;
}

std::shared_ptr<ReadRoots::Set> current_set() {
    const std::lock_guard lock(set_mutex());
    return set_slot();
}

// True when `real` is the folder `root` or lies below it.
bool at_or_below(const std::string& real, const std::string& root) {
    if (root.empty() || real.compare(0, root.size(), root) != 0) return false;
    return real.size() == root.size() || root.back() == '/' || real[root.size()] == '/';
}

}  // namespace

bool relative_below(const std::string& root, const std::string& path, std::string& rel) {
    if (root.empty() || path.compare(0, root.size(), root) != 0) return false;
    if (path.size() == root.size()) {
        rel.clear();
        return true;
    }
    if (root.back() != '/' && path[root.size()] != '/') return false;
    rel = path.substr(root.size());
    while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
    return true;
}

int open_beneath(int root_fd, const std::string& rel, int flags, unsigned long long resolve) {
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags);
    how.resolve = resolve;
    return static_cast<int>(::syscall(SYS_openat2, root_fd, rel.empty() ? "." : rel.c_str(), &how, sizeof how));
}

ReadRoots::ReadRoots(const std::vector<std::string>& folders) : previous_(current_set()) {
    auto set = std::make_shared<Set>();
    for (std::string folder : folders) {
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (folder.empty()) continue;
        bool known = false;
        for (const auto& root : set->roots) known = known || root->path == folder;
        if (known) continue;
        auto root = std::make_unique<ReadRoot>();
        root->path = folder;
        set->descriptor(*root);
        set->roots.push_back(std::move(root));
    }
    const std::lock_guard lock(set_mutex());
    set_slot() = std::move(set);
}

ReadRoots::~ReadRoots() {
    const std::lock_guard lock(set_mutex());
    set_slot() = std::move(previous_);
}

int open_in_read_root(const std::string& path, int flags) {
    const std::shared_ptr<ReadRoots::Set> set = current_set();
    // The innermost root the path names (as the run named the root, or as
    // the kernel resolved it once the root is open).
    ReadRoot* root = nullptr;
    std::string rel;
    size_t matched = 0;
    auto match = [&](ReadRoot& candidate, const std::string& name) {
        std::string below;
        if (name.size() <= matched || !relative_below(name, path, below)) return;
        root = &candidate;
        rel = std::move(below);
        matched = name.size();
    };
    if (set) {
        for (const auto& candidate : set->roots) {
            match(*candidate, candidate->path);
            if (candidate->fd.load(std::memory_order_acquire) >= 0) match(*candidate, candidate->real);
        }
    }
    const int root_fd = root != nullptr ? set->descriptor(*root) : -1;
    if (root_fd < 0) return ::open(path.c_str(), flags);
    int fd = open_beneath(root_fd, rel, flags, RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS);
    if (fd >= 0 || (errno != EXDEV && errno != ENOSYS)) return fd;
    // An absolute link (never followed beneath a root) or an older kernel:
    // the place the path leads to is taken without opening the file itself,
    // and the file there is opened only when it lies below the root.
    const int place = ::open(path.c_str(), O_PATH | O_CLOEXEC | (flags & O_NOFOLLOW));
    if (place < 0) return -1;
    if (!at_or_below(descriptor_path(place), root->real)) {
        ::close(place);
        errno = EXDEV;
        return -1;
    }
    if ((flags & O_PATH) != 0) return place;
    fd = ::open(("/proc/self/fd/" + std::to_string(place)).c_str(), flags);
    const int err = errno;
    ::close(place);
    errno = err;
    return fd;
}

}  // namespace galvora
