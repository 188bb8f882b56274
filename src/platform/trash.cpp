#include "platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "platform/descriptor.h"
#include "platform/local_time.h"
#include "platform/percent_encoding.h"
#include "platform/user_folders.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

constexpr char kInfoSuffix[] = ".trashinfo";
constexpr int kMostNumbers = 10000;

std::error_code last_error() { return std::error_code(errno, std::generic_category()); }

class TrashCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "trash"; }
    std::string message(int value) const override {
        return value == static_cast<int>(TrashError::not_private) ? "the trash is not the user's alone"
                                                                   : "trash error";
    }
};

std::string deletion_date() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    local_time(now, local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

// Opens the folder `name` below `parent` as one of the user's own, made with
// `mode` where it is missing, never through a link: a link or a folder of
// someone else's (with `private_only`, also one others have any access to)
// is none (TrashError::not_private), another kind of file none either
// (ENOTDIR).
Descriptor own_folder(int parent, const char* name, mode_t mode, bool private_only, std::error_code& ec) {
    if (::mkdirat(parent, name, mode) != 0 && errno != EEXIST) {
        ec = last_error();
        return Descriptor();
    }
    // Judged as it is opened, never through a link: a link (or a folder
    // swapped for one) is opened as the link itself, and told as one.
    struct stat st {};
    Descriptor fd(::openat(parent, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
        ec = last_error();
        return Descriptor();
    }
    if (S_ISLNK(st.st_mode)) {
        ec = TrashError::not_private;
        return Descriptor();
    }
    if (!S_ISDIR(st.st_mode)) {
        ec = std::error_code(ENOTDIR, std::generic_category());
        return Descriptor();
    }
    if (st.st_uid != ::geteuid() || (private_only && (st.st_mode & 077) != 0)) {
        ec = TrashError::not_private;
        return Descriptor();
    }
    return fd;
}

// A trash folder with its files/ and info/ folders, open.
struct Trash {
    Descriptor folder;
    Descriptor files;
    Descriptor info;
};

bool open_parts(Trash& trash, std::error_code& ec) {
    trash.files = own_folder(trash.folder.get(), "files", 0700, false, ec);
    if (!trash.files.ok()) return false;
    trash.info = own_folder(trash.folder.get(), "info", 0700, false, ec);
    return trash.info.ok();
}

// The mount an open descriptor lies on: its id where the kernel tells it
// (told apart also where two mounts show one file system, as a bind mount
// does), and its device.
struct Mount {
    uint64_t id = 0;
    dev_t device = 0;
};

bool mount_of(int fd, Mount& mount) {
    struct statx stx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_MNT_ID, &stx) != 0) return false;
    mount.id = (stx.stx_mask & STATX_MNT_ID) != 0 ? stx.stx_mnt_id : 0;
    mount.device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    return true;
}

bool same_mount(const Mount& a, const Mount& b) {
    return a.id != 0 && b.id != 0 ? a.id == b.id : a.device == b.device;
}

// A field of /proc/self/mountinfo with its escapes (\040 for a blank ...)
// taken back.
std::string unescaped(const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        const std::string digits = field.substr(i + 1, 3);
        if (field[i] == '\\' && digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
            text += static_cast<char>(std::stoi(digits, nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Where the mount `id` is mounted (empty where it is not known).
std::string mount_point(uint64_t id) {
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        uint64_t mount_id = 0;
        std::string parent, device, root, point;
        if (fields >> mount_id >> parent >> device >> root >> point && mount_id == id) return unescaped(point);
    }
    return std::string();
}

// The top folder of the mount `folder` (a path the kernel gave) lies on
// where the kernel does not tell mounts apart: the highest folder on its
// way of the same device.
std::string top_by_device(const std::string& folder, dev_t device) {
    fs::path current = folder;
    while (current.has_parent_path() && current.parent_path() != current) {
        const fs::path parent = current.parent_path();
        struct stat st {};
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device) break;
        current = parent;
    }
    return current.string();
}

// The trash of the mount's top folder `top`: $top/.Trash/$uid where .Trash
// is a real folder with the sticky bit, else $top/.Trash-$uid.
bool top_trash(int top, Trash& trash, fs::path& where, const std::string& top_path, std::error_code& ec) {
    const std::string uid = std::to_string(::getuid());
    struct stat st {};
    Descriptor shared(::openat(top, ".Trash", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (shared.ok() && ::fstat(shared.get(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0) {
        std::error_code shared_ec;
        trash.folder = own_folder(shared.get(), uid.c_str(), 0700, true, shared_ec);
        if (trash.folder.ok()) {
            where = fs::path(top_path) / ".Trash" / uid;
            return open_parts(trash, ec);
        }
    }
    const std::string own = ".Trash-" + uid;
    where = fs::path(top_path) / own;
    trash.folder = own_folder(top, own.c_str(), 0700, true, ec);
    return trash.folder.ok() && open_parts(trash, ec);
}

// The name the item gets in the trash at the `n`th try: its own, then with
// a number, its end cut (never inside a character) where the name, the
// number and ".trashinfo" would not fit into a file name.
std::string trash_name(const std::string& base, int n) {
    if (n == 1) return base;
    const std::string number = "." + std::to_string(n);
    const size_t room = NAME_MAX - std::strlen(kInfoSuffix) - number.size();
    size_t keep = std::min(base.size(), room);
    while (keep > 0 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
    return base.substr(0, keep) + number;
}

// Where an item comes from, as its info notes it: the place the folder held
// open is now, relative to the mount's top folder for a mount's trash.
struct Origin {
    int dir_fd;
    std::string name;
    std::string top;  // empty: the home trash, which notes the whole path

    std::string place() const {
        const std::string folder = descriptor_path(dir_fd);
        return folder.empty() || folder.front() != '/' ? std::string() : (fs::path(folder) / name).string();
    }
    std::string info(const std::string& place) const {
        std::string noted = place;
        if (!top.empty()) {
            const std::string relative = fs::path(place).lexically_relative(top).string();
            if (!relative.empty() && !relative.starts_with("..")) noted = relative;
        }
        return "[Trash Info]\nPath=" + percent_encode(noted, "~") + "\nDeletionDate=" + deletion_date() + "\n";
    }
};

bool write_info(int fd, const std::string& contents) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    const bool wrote_all = written == static_cast<ssize_t>(contents.size());
    return ::close(fd) == 0 && wrote_all;
}

// Reserves a name free in files/ and info/ with an exclusively made info
// file, then moves the item there; a name taken in either is passed over,
// and the info made for it goes again. The info names the place the item's
// folder is at the move: a folder moved meanwhile gets its info written
// anew.
bool move_into(Trash& trash, const Origin& origin, TrashMove& moved, std::error_code& ec) {
    const int dir_fd = origin.dir_fd;
    const std::string& name = origin.name;
    for (int n = 1; n < kMostNumbers; ++n) {
        const std::string target = trash_name(name, n);
        struct stat st {};
        if (::fstatat(trash.files.get(), target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT) {
            ec = last_error();
            return false;
        }
        const std::string place = origin.place();
        if (place.empty()) {
            ec = std::error_code(ENOENT, std::generic_category());
            return false;
        }
        const std::string info = target + kInfoSuffix;
        const int fd =
            ::openat(trash.info.get(), info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            ec = last_error();
            return false;
        }
        errno = 0;
        if (!write_info(fd, origin.info(place))) {
            ec = errno != 0 ? last_error() : std::error_code(EIO, std::generic_category());
            ::unlinkat(trash.info.get(), info.c_str(), 0);
            return false;
        }
        // Never over an item that came into files/ meanwhile.
        // A file system that cannot rename so: the name is looked at right
        // before, and one taken meanwhile is passed over as above.
        int result = ::renameat2(dir_fd, name.c_str(), trash.files.get(), target.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            if (::fstatat(trash.files.get(), target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                errno = EEXIST;
            } else if (errno == ENOENT) {
                result = ::renameat(dir_fd, name.c_str(), trash.files.get(), target.c_str());
            }
        }
        if (result != 0) {
            const int err = errno;
            ::unlinkat(trash.info.get(), info.c_str(), 0);
            if (err == EEXIST) continue;
            ec = std::error_code(err, std::generic_category());
            return false;
        }
        moved.place = place;
        if (const std::string now = origin.place(); !now.empty() && now != place) {
            const int again = ::openat(trash.info.get(), info.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
            if (again >= 0 && write_info(again, origin.info(now))) moved.place = now;
        }
        if (::fstatat(trash.files.get(), target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            moved.device = st.st_dev;
            moved.inode = st.st_ino;
        }
        return true;
    }
    ec = std::error_code(EEXIST, std::generic_category());
    return false;
}

}  // namespace

const std::error_category& trash_category() {
    static const TrashCategory category;
    return category;
}

std::error_code make_error_code(TrashError error) { return {static_cast<int>(error), trash_category()}; }

fs::path home_trash_folder() { return xdg_data_home() / "Trash"; }

bool move_to_trash(int dir_fd, const std::string& name, std::error_code& ec, TrashMove* moved) {
    ec.clear();
    TrashMove where;
    where.trash = home_trash_folder();
    struct Tell {
        TrashMove* moved;
        TrashMove& where;
        ~Tell() {
            if (moved != nullptr) *moved = where;
        }
    } tell{moved, where};
    // Where it came from is noted in a file of its name and ".trashinfo": a
    // name too long for that never goes to any trash.
    if (name.size() + std::strlen(kInfoSuffix) > NAME_MAX) {
        ec = std::error_code(ENAMETOOLONG, std::generic_category());
        return false;
    }
    struct stat item {};
    Mount item_mount;
    if (::fstatat(dir_fd, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0 || !mount_of(dir_fd, item_mount)) {
        ec = last_error();
        return false;
    }
    // The place the folder held open is now.
    const std::string folder = descriptor_path(dir_fd);
    if (folder.empty() || folder.front() != '/') {
        ec = std::error_code(ENOENT, std::generic_category());
        return false;
    }
    where.place = (fs::path(folder) / name).string();

    Trash trash;
    const fs::path data = where.trash.parent_path();
    std::error_code data_ec;
    fs::create_directories(data, data_ec);
    Descriptor data_fd(::open(data.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    Mount home_mount;
    if (data_fd.ok() && mount_of(data_fd.get(), home_mount) && same_mount(home_mount, item_mount)) {
        trash.folder = own_folder(data_fd.get(), "Trash", 0700, false, ec);
        return trash.folder.ok() && open_parts(trash, ec) && move_into(trash, Origin{dir_fd, name, {}}, where, ec);
    }
    // Another mount: the trash at its top, with a path relative to it.
    const std::string top_path =
        item_mount.id != 0 ? mount_point(item_mount.id) : top_by_device(folder, item_mount.device);
    Descriptor top(top_path.empty() ? -1 : ::open(top_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    Mount top_mount;
    if (!top.ok() || !mount_of(top.get(), top_mount) || !same_mount(top_mount, item_mount)) {
        // The mount's top is out of reach (another mount over it).
        where.trash = fs::path(top_path.empty() ? folder : top_path) / (".Trash-" + std::to_string(::getuid()));
        ec = std::error_code(EXDEV, std::generic_category());
        return false;
    }
    return top_trash(top.get(), trash, where.trash, top_path, ec) &&
           move_into(trash, Origin{dir_fd, name, top_path}, where, ec);
}

bool move_to_trash(const fs::path& item, std::error_code& ec, TrashMove* moved) {
    ec.clear();
    std::error_code abs_ec;
    fs::path full = fs::absolute(item, abs_ec).lexically_normal();
    if (abs_ec) {
        ec = abs_ec;
        return false;
    }
    if (!full.has_filename()) full = full.parent_path();
    const Descriptor folder(::open(full.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.ok()) {
        ec = last_error();
        if (moved != nullptr) moved->trash = home_trash_folder();
        return false;
    }
    return move_to_trash(folder.get(), full.filename().string(), ec, moved);
}

}  // namespace galvora
