#include "foundation/output_file.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "foundation/beneath_root.h"
#include "foundation/worker_threads.h"
#include "platform/descriptor.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

constexpr char kTempPrefix[] = ".galvora-";
constexpr char kTempSuffix[] = ".tmp";
constexpr size_t kTempRandom = 6;  // random letters between prefix and suffix

// The temporary files this program has open or holds back for their place
// (by device and inode): a clean-up of a folder never takes them for the
// leftovers of a killed run. Worker threads make files too.
struct LiveTemporaries {
    std::mutex mutex;
    std::set<std::pair<dev_t, ino_t>> files;
};

LiveTemporaries& live_temporaries() {
    static LiveTemporaries live;
    return live;
}

// A temporary that is in its place or gone is no longer one of ours.
void forget_live(const std::pair<dev_t, ino_t>& id) {
    LiveTemporaries& all = live_temporaries();
    const std::lock_guard lock(all.mutex);
    all.files.erase(id);
}

ReplaceGuard& replace_guard() {
    static ReplaceGuard guard;
    return guard;
}

std::mutex& root_mutex() {
    static std::mutex m;
    return m;
}

std::string& output_root_path() {
    static std::string root;
    return root;
}

// Walks rel below dir_fd one folder at a time, never through a link and
// never up: for kernels without openat2.
int walk_beneath(int dir_fd, const std::string& rel) {
    int fd = ::fcntl(dir_fd, F_DUPFD_CLOEXEC, 0);
    size_t start = 0;
    while (fd >= 0 && start < rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        const std::string part = rel.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            ::close(fd);
            errno = EXDEV;
            return -1;
        }
        const int next = ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int err = errno;
        ::close(fd);
        fd = next;
        errno = err;
    }
    return fd;
}

}  // namespace

// The folder part of a path, "." for a bare name.
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file-name part of a path.
std::string name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string set_output_root(const std::string& root) {
    std::lock_guard<std::mutex> lock(root_mutex());
    std::string before = std::exchange(output_root_path(), root);
    while (output_root_path().size() > 1 && output_root_path().back() == '/') output_root_path().pop_back();
    return before;
}

namespace {

// The folder `rel` below the folder open as `root_fd` ("" the root itself,
// opened anew), as the kernel resolves it beneath the root: no link,
// dangling or not, and no ".." leads out of it.
int folder_beneath(int root_fd, const std::string& rel) {
    if (rel.empty()) return ::fcntl(root_fd, F_DUPFD_CLOEXEC, 0);
    int fd = open_beneath(root_fd, rel, O_PATH | O_DIRECTORY | O_CLOEXEC, RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS);
    if (fd < 0 && errno == ENOSYS) fd = walk_beneath(root_fd, rel);
    return fd;
}

}  // namespace

int open_folder_for_writing(const std::string& folder) {
    std::string root;
    {
        std::lock_guard<std::mutex> lock(root_mutex());
        root = output_root_path();
    }
    std::string rel;
    if (!relative_below(root, folder, rel)) return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // The root itself is the folder the user (or the profile) chose; below
    // it the kernel resolves the path.
    const int root_fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root_fd < 0 || rel.empty()) return root_fd;
    const int fd = folder_beneath(root_fd, rel);
    const int err = errno;
    ::close(root_fd);
    errno = err;
    return fd;
}

namespace {

// Puts a copy of the file at path, in the folder open as `dir_fd`, in its
// place, through an OutputFile: the copy is a file this program wrote, and
// the guard decides what becomes of the file it replaces.
bool copy_into_place(int dir_fd, const std::string& path, std::error_code& ec) {
    const int in = ::openat(dir_fd, name_of(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int open_err = errno;
    if (in < 0) {
        ec = std::error_code(open_err, std::generic_category());
        return false;
    }
    OutputFile out(path);
    bool ok = out.is_open();
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = std::fwrite(buffer, 1, static_cast<size_t>(n), out.file()) == static_cast<size_t>(n);
    }
    const int err = errno;
    ::close(in);
    if (ok && out.commit()) return true;
    ec = std::error_code(out.error() != 0 ? out.error() : err != 0 ? err : EIO, std::generic_category());
    return false;
}

}  // namespace

bool append_to_file(const std::string& path, std::string_view bytes, std::error_code& ec) {
    ec.clear();
    // The folder as the kernel reaches it beneath the output root: the
    // guard judges the file in it, and the bytes go to the file found there.
    const Descriptor dir(open_folder_for_writing(folder_of(path)));
    if (!dir.ok()) {
        ec = std::error_code(errno, std::generic_category());
        return false;
    }
    // Asked like a replacement: the file as it will be is the target itself.
    GuardAct act;
    act.dir_fd = dir.get();
    int refused = replace_guard_check(path, path, GuardStep::append, &act);
    if (refused == EAGAIN) {
        if (!copy_into_place(dir.get(), path, ec)) return false;
        act = GuardAct{};
        act.dir_fd = dir.get();
        refused = replace_guard_check(path, path, GuardStep::append, &act);
    }
    if (refused != 0) {
        ec = std::error_code(refused, std::generic_category());
        return false;
    }
    const std::string name = name_of(path);
    // The file itself is never a link: one that leads elsewhere is not
    // followed. Where the guard judged nothing there, the file is made now
    // or not at all.
    int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_CREAT;
    if (act.judged && !act.seen) flags |= O_EXCL;
    const int fd = ::openat(dir.get(), name.c_str(), flags, 0666);
    const int open_err = errno;
    struct stat st {};
    const bool opened = fd >= 0 && ::fstat(fd, &st) == 0;
    // What is open is what the guard judged, or nothing is written: a file
    // saved in its place meanwhile (or one made where there was none) stays
    // as it is.
    if (act.judged && (fd < 0 ? open_err == EEXIST : !opened || (act.seen && FileSeen::of(st) != *act.seen))) {
        if (fd >= 0) ::close(fd);
        replace_guard_check(path, path, GuardStep::changed, &act);
        ec = std::error_code(kChangedMeanwhile, std::generic_category());
        return false;
    }
    if (fd < 0) {
        ec = std::error_code(open_err, std::generic_category());
        return false;
    }
    // Nor is a file with a second name appended to: the bytes would reach
    // the file under its other name as well.
    if (!opened || st.st_nlink > 1) {
        ::close(fd);
        ec = std::error_code(EPERM, std::generic_category());
        return false;
    }
    size_t done = 0;
    int write_err = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            write_err = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The file is there now, and may have changed, whatever went wrong: the
    // guard is told which file got the bytes.
    struct stat after {};
    act.seen.reset();
    if (::fstat(fd, &after) == 0) act.seen = FileSeen::of(after);
    if (::close(fd) != 0 && write_err == 0) write_err = errno;
    replace_guard_check(path, path, GuardStep::appended, &act);
    if (write_err != 0) {
        ec = std::error_code(write_err, std::generic_category());
        return false;
    }
    return true;
}

ReplaceGuard set_replace_guard(ReplaceGuard guard) { return std::exchange(replace_guard(), std::move(guard)); }

bool von_aufzeichnung_gedeckt(const std::string& folder) {
    struct stat st {};
    return ::lstat((folder + "/" + kOutputRecordName).c_str(), &st) == 0 || errno != ENOENT;
}

FileSeen FileSeen::of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

int replace_guard_check(const std::string& target, const std::string& new_file, GuardStep step, GuardAct* act) {
    const ReplaceGuard& guard = replace_guard();
    if (guard) return guard(target, new_file, step, act);
    // No record begun to ask: a folder a record covers takes nothing.
    if (step == GuardStep::appended || step == GuardStep::changed) return 0;
    return von_aufzeichnung_gedeckt(folder_of(target)) ? EPERM : 0;
}

mode_t copy_permissions(mode_t source) { return (source & 0644) | 0600; }

namespace {

// True when the regular files open as `a` and `b` hold the same bytes.
bool same_bytes(int a, int b, struct stat& a_st) {
    struct stat b_st {};
    if (::fstat(a, &a_st) != 0 || ::fstat(b, &b_st) != 0 || !S_ISREG(a_st.st_mode) || !S_ISREG(b_st.st_mode) ||
        a_st.st_size != b_st.st_size)
        return false;
    char buf_a[65536];
    char buf_b[65536];
    for (;;) {
        const ssize_t na = ::read(a, buf_a, sizeof buf_a);
        if (na < 0 && errno == EINTR) continue;
        if (na < 0) return false;
        size_t nb = 0;
        while (nb < static_cast<size_t>(na)) {
            const ssize_t n = ::read(b, buf_b + nb, static_cast<size_t>(na) - nb);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            nb += static_cast<size_t>(n);
        }
        if (na == 0) {
            char extra = 0;
            return ::read(b, &extra, 1) == 0;
        }
        if (std::memcmp(buf_a, buf_b, static_cast<size_t>(na)) != 0) return false;
    }
}

bool same_contents_at(int dir_a, const std::string& a, int dir_b, const std::string& b, int no_follow,
                      FileSeen* seen) {
    const Descriptor fa(::openat(dir_a, a.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | no_follow));
    const Descriptor fb(::openat(dir_b, b.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | no_follow));
    struct stat st {};
    if (!fa.ok() || !fb.ok() || !same_bytes(fa.get(), fb.get(), st)) return false;
    if (seen != nullptr) *seen = FileSeen::of(st);
    return true;
}

}  // namespace

bool same_file_contents(const std::string& a, const std::string& b) {
    return same_contents_at(AT_FDCWD, a, AT_FDCWD, b, 0, nullptr);
}

bool same_contents_in(int dir_fd, const std::string& name, const std::string& other, FileSeen* seen) {
    return same_contents_at(dir_fd, name, dir_fd, other, O_NOFOLLOW, seen);
}

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The name of the temporary whose inode is `inode`: six letters drawn from
// it, so that a temporary a killed run left tells itself as the program's.
std::string own_temporary_name(ino_t inode) {
    // splitmix64: neighbouring inodes get names far apart.
    uint64_t x = static_cast<uint64_t>(inode) + 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    std::string name = kTempPrefix;
    for (size_t i = 0; i < kTempRandom; ++i) {
        name += kLetters[x % (sizeof kLetters - 1)];
        x /= sizeof kLetters - 1;
    }
    return name + kTempSuffix;
}

// A temporary's name drawn at random, as a new temporary first gets.
std::string drawn_temporary_name() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::string drawn = kTempPrefix;
    for (size_t i = 0; i < kTempRandom; ++i) drawn += kLetters[random() % (sizeof kLetters - 1)];
    return drawn + kTempSuffix;
}

// Puts the file `parked` back at `name` in the folder open as `dir_fd`,
// never over a file there.
void put_back(int dir_fd, const std::string& parked, const std::string& name) {
    if (::renameat2(dir_fd, parked.c_str(), dir_fd, name.c_str(), RENAME_NOREPLACE) == 0) return;
    // Its name taken again meanwhile: it keeps a drawn name beside it, which
    // no run tells as a temporary of its own (the next one sends the file
    // whole to the trash, named), never one drawn from its inode.
    for (int attempt = 0; attempt < 100; ++attempt)
        if (::renameat2(dir_fd, parked.c_str(), dir_fd, drawn_temporary_name().c_str(), RENAME_NOREPLACE) == 0 ||
            errno != EEXIST)
            return;
}

}  // namespace

int remove_judged(int dir_fd, const std::string& name, const FileSeen& seen) {
    struct stat st {};
    const std::string parked = own_temporary_name(seen.inode);
    if (::renameat2(dir_fd, name.c_str(), dir_fd, parked.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != EEXIST) return errno;
        // A file system that cannot rename so (or the name taken by a
        // leftover): the file is looked at right before.
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || FileSeen::of(st) != seen)
            return kChangedMeanwhile;
        return ::unlinkat(dir_fd, name.c_str(), 0) == 0 ? 0 : errno;
    }
    if (::fstatat(dir_fd, parked.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && FileSeen::of(st) == seen)
        return ::unlinkat(dir_fd, parked.c_str(), 0) == 0 ? 0 : errno;
    // Another file: back to its name, never over one saved there since.
    put_back(dir_fd, parked, name);
    return kChangedMeanwhile;
}

bool is_temporary_name(const std::string& name) {
    const size_t prefix = sizeof kTempPrefix - 1;
    const size_t suffix = sizeof kTempSuffix - 1;
    if (name.size() != prefix + kTempRandom + suffix) return false;
    return name.compare(0, prefix, kTempPrefix) == 0 && name.compare(name.size() - suffix, suffix, kTempSuffix) == 0;
}

int remove_stale_temporaries(const std::string& folder, std::vector<std::string>* others) {
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.ok() ? remove_stale_temporaries_in(dir.get(), others) : 0;
}

int remove_stale_temporaries_in(int dir_fd, std::vector<std::string>* others) {
    std::vector<std::string> stale;
    for (const std::string& name : names_in(dir_fd).value_or(std::vector<std::string>{}))
        if (is_temporary_name(name)) stale.push_back(name);
    int removed = 0;
    // Looked at and removed under the lock a new temporary is made under:
    // one this program writes meanwhile on another thread is either not
    // there yet or already known as live.
    LiveTemporaries& live = live_temporaries();
    const std::lock_guard lock(live.mutex);
    for (const std::string& name : stale) {
        // A folder of that name is someone else's, and not even named.
        struct stat st {};
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
        // One of ours, still being written or held back for its place.
        if (live.files.count({st.st_dev, st.st_ino}) != 0) continue;
        // Only named like one of ours: someone else's file, which stays.
        if (!S_ISREG(st.st_mode) || name != own_temporary_name(st.st_ino)) {
            if (others != nullptr) others->push_back(name);
            continue;
        }
        if (::unlinkat(dir_fd, name.c_str(), 0) == 0) ++removed;
    }
    return removed;
}

int make_temporary(int dir_fd, std::string& name, std::pair<dev_t, ino_t>& id) {
    // Made in the folder opened by the caller, never through a link; the
    // mode of a new file follows the umask.
    // Made and noted as live in one step under the lock that a clean-up of
    // stale temporaries takes too: a clean-up on another thread never finds
    // this file before it is known as live.
    LiveTemporaries& live = live_temporaries();
    const std::lock_guard lock(live.mutex);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::string drawn = drawn_temporary_name();
        fd = ::openat(dir_fd, drawn.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) name = drawn;
        else if (errno != EEXIST) break;
    }
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        live.files.insert({st.st_dev, st.st_ino});
        id = {st.st_dev, st.st_ino};
        // Named after its inode, so a run that is killed leaves a temporary
        // the next run can tell as the program's own. Never over another
        // file: where the name is taken (or the file system cannot rename
        // so), the drawn name stays, and such a leftover is not told as the
        // program's.
        const std::string own = own_temporary_name(st.st_ino);
        if (::renameat2(dir_fd, name.c_str(), dir_fd, own.c_str(), RENAME_NOREPLACE) == 0) name = own;
    }
    return fd;
}

void forget_temporary(const std::pair<dev_t, ino_t>& id) { forget_live(id); }

OutputFile::OutputFile(const std::string& target_path, bool sync_each_file)
    : target_(target_path), sync_each_file_(sync_each_file) {
    if (target_path.empty() || target_path.back() == '/') {
        error_ = ENOENT;
        return;
    }
    // Work done ahead of its turn writes into a folder that the run makes
    // in an earlier turn only then.
    if (TurnGate* gate = current_turn_gate()) {
        std::error_code ec;
        if (!fs::is_directory(fs::path(target_path).parent_path(), ec) && !gate->wait_for_turn()) {
            error_ = ECANCELED;
            return;
        }
    }
    // Asked before anything is made in the folder, and again (with the
    // finished file) before the file takes its place.
    if (const int refused = replace_guard_check(target_path, "", GuardStep::open); refused != 0) {
        error_ = refused;
        return;
    }
    const std::string folder = folder_of(target_path);
    dir_fd_ = open_folder_for_writing(folder);
    if (dir_fd_ < 0) {
        error_ = errno;
        return;
    }
    target_name_ = name_of(target_path);
    std::pair<dev_t, ino_t> id{0, 0};
    const int fd = make_temporary(dir_fd_, temp_name_, id);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    if (id.second != 0) temp_id_ = id;
    file_ = fdopen(fd, "wb");
    if (!file_) {
        error_ = errno;
        ::close(fd);
        ::unlinkat(dir_fd_, temp_name_.c_str(), 0);
        return;
    }
    temp_path_ = folder + "/" + temp_name_;
}

OutputFile::~OutputFile() {
    if (!committed_) discard();
    if (temp_id_) forget_live(*temp_id_);
    if (dir_fd_ >= 0) ::close(dir_fd_);
}

// The folder's descriptor, opened again (by the same rules) for a file that
// gave it up while it waited for its place.
int OutputFile::folder_fd() {
    if (dir_fd_ < 0 && !target_.empty()) dir_fd_ = open_folder_for_writing(folder_of(target_));
    return dir_fd_;
}

void OutputFile::remove_temporary() {
    // Only the temporary itself: a file another program saved in the
    // target's place, put back there, never goes under its name. A folder
    // whose name leads nowhere now (moved away with its gallery) keeps the
    // file: its name stays known, for discard_beneath.
    struct stat st {};
    if (!temp_name_.empty()) {
        if (folder_fd() < 0) {
            stranded_name_ = temp_name_;
        } else if (!temp_id_ || (::fstatat(dir_fd_, temp_name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                                 std::make_pair(st.st_dev, st.st_ino) == *temp_id_)) {
            ::unlinkat(dir_fd_, temp_name_.c_str(), 0);
        }
    }
    temp_name_.clear();
    temp_path_.clear();
}

// Flushes and closes the temporary file; every step is checked, so a full
// disk seen only when the last buffer goes out still counts.
bool OutputFile::finish() {
    if (closed_) return !temp_path_.empty();  // closed before, still waiting for its place
    if (!file_) return false;
    errno = 0;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    if (ok && modified_) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {*modified_, 0}};
        ok = ::futimens(fileno(file_), times) == 0;
    }
    ok = ok && (!sync_each_file_ || fsync(fileno(file_)) == 0);
    if (!ok) error_ = errno ? errno : EIO;
    errno = 0;
    if (std::fclose(file_) != 0 && ok) {
        error_ = errno ? errno : EIO;
        ok = false;
    }
    file_ = nullptr;
    // Work done ahead of its turn puts its file in place (or compares it with
    // the target) only in its turn, and not at all when that never comes.
    if (ok) {
        if (TurnGate* gate = current_turn_gate(); gate && !gate->wait_for_turn()) {
            ok = false;
            error_ = ECANCELED;
        }
    }
    if (!ok) remove_temporary();
    closed_ = true;
    return ok;
}

bool OutputFile::close(bool give_up) {
    const bool ok = finish();
    if (give_up) give_up_folder();
    return ok;
}

void OutputFile::give_up_folder() {
    // A run may hold thousands of closed pages until its end: none of them
    // keeps a descriptor open meanwhile.
    if (dir_fd_ >= 0) ::close(dir_fd_);
    dir_fd_ = -1;
}

bool OutputFile::replace_target() {
    GuardAct act;
    act.dir_fd = folder_fd();
    const int refused = replace_guard_check(target_, temp_path_, GuardStep::replace, &act);
    if (refused == kKeepTarget) {
        remove_temporary();
        committed_ = true;
        target_kept_ = true;
        return true;
    }
    // Within the one folder opened at the start: a link put in the way since
    // is replaced itself, never followed.
    const bool folder_open = folder_fd() >= 0;
    if (refused == 0 && folder_open && take_place(act)) {
        committed_ = true;
        return true;
    }
    if (refused != 0 || !folder_open) error_ = refused != 0 ? refused : errno;
    // Another file found in its place stays; the guard says so.
    if (refused == 0 && error_ == kChangedMeanwhile)
        replace_guard_check(target_, target_, GuardStep::changed, &act);
    remove_temporary();
    return false;
}

bool OutputFile::take_place(const GuardAct& act) {
    const char* temp = temp_name_.c_str();
    const char* target = target_name_.c_str();
    struct stat st {};
    auto changed = [&] {
        error_ = kChangedMeanwhile;
        return false;
    };
    auto failed = [&] {
        error_ = errno != 0 ? errno : EIO;
        return false;
    };
    // Without a guard's judgement the temporary takes the place, whatever is there.
    if (!act.judged) return ::renameat(dir_fd_, temp, dir_fd_, target) == 0 || failed();
    if (act.seen) {
        // Swapped in; what it displaced is judged as it lies under the
        // temporary's name: the file the guard let go is removed, any other
        // goes back to its name.
        if (::renameat2(dir_fd_, temp, dir_fd_, target, RENAME_EXCHANGE) == 0) {
            if (::fstatat(dir_fd_, temp, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
                FileSeen::of(st) == *act.seen) {
                ::unlinkat(dir_fd_, temp, 0);
                return true;
            }
            // Swapped back; where the new file left the place meanwhile, the
            // displaced one is put back there all the same.
            if (::renameat2(dir_fd_, temp, dir_fd_, target, RENAME_EXCHANGE) != 0) put_back(dir_fd_, temp, target);
            return changed();
        }
        // A file system that cannot swap: the file is looked at right before.
        if (errno == EINVAL) {
            if (::fstatat(dir_fd_, target, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
                FileSeen::of(st) != *act.seen)
                return changed();
            return ::renameat(dir_fd_, temp, dir_fd_, target) == 0 || failed();
        }
        if (errno != ENOENT) return failed();
        // The file the guard judged is gone: the place takes the new file
        // while nothing is there.
    }
    if (::renameat2(dir_fd_, temp, dir_fd_, target, RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return changed();
    if (errno != EINVAL) return failed();
    if (::fstatat(dir_fd_, target, &st, AT_SYMLINK_NOFOLLOW) == 0) return changed();
    return ::renameat(dir_fd_, temp, dir_fd_, target) == 0 || failed();
}

bool OutputFile::commit() {
    if (!finish()) return false;
    return replace_target();
}

bool OutputFile::commit_if_changed(bool& replaced) {
    replaced = false;
    if (!finish()) return false;
    GuardAct act;
    act.dir_fd = folder_fd();
    FileSeen seen;
    if (act.dir_fd >= 0 && same_contents_in(act.dir_fd, target_name_, temp_name_, &seen)) {
        // Kept as it is, with its time, but asked all the same: the guard
        // notes the file as the run's own output (the very file compared),
        // and a file the run may not replace is not taken for its own either.
        act.seen = seen;
        const int refused = replace_guard_check(target_, temp_path_, GuardStep::keep, &act);
        if (refused != kReplaceTarget) {
            remove_temporary();
            if (refused != 0) {
                error_ = refused;
                return false;
            }
            committed_ = true;
            return true;
        }
    }
    const bool ok = replace_target();
    replaced = ok && !target_kept_;
    return ok;
}

void OutputFile::discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    remove_temporary();
}

void OutputFile::discard_beneath(int root_fd, const std::string& root) {
    std::string rel;
    const std::string& name = temp_name_.empty() ? stranded_name_ : temp_name_;
    if (dir_fd_ < 0 && !committed_ && !name.empty() && temp_id_ && root_fd >= 0 &&
        relative_below(root, folder_of(target_), rel)) {
        const int fd = folder_beneath(root_fd, rel);
        // Only the very file this one made goes.
        struct stat st {};
        if (fd >= 0 && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            std::make_pair(st.st_dev, st.st_ino) == *temp_id_)
            ::unlinkat(fd, name.c_str(), 0);
        if (fd >= 0) ::close(fd);
        // Handled here: the folder is not looked for again by its old name.
        temp_name_.clear();
        stranded_name_.clear();
    }
    discard();
}

bool flush_file_system(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = flush_file_system(fd);
    if (fd >= 0) ::close(fd);
    return ok;
}

bool flush_file_system(int folder_fd) { return folder_fd >= 0 && ::syncfs(folder_fd) == 0; }

}  // namespace galvora
