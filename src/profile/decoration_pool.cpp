#include "profile/decoration_pool.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

#include "foundation/bounded_read.h"
#include "foundation/error.h"
#include "foundation/file_helpers.h"
#include "foundation/messages.h"
#include "foundation/output_file.h"
#include "foundation/read_gate.h"
#include "image/picture_io.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

// A folder read for its pictures stops listing here (it is then too large
// for a decoration set); no decoration set comes near it.
constexpr size_t kMostEntriesListed = 20000;
constexpr int kMostCopiesOfAName = 1000;

std::error_code system_error(int number) { return {number, std::generic_category()}; }

struct ClosedAtEnd {
    FILE* f;
    ~ClosedAtEnd() {
        if (f != nullptr) std::fclose(f);
    }
};

// True when the open file is a picture the program can read; else false
// with the reader's error number.
bool ist_bild(FILE* file, long& error_number) {
    try {
        int32_t width = 0;
        int32_t height = 0;
        GetImageDims(geoeffnet_als(file), 0, width, height);
        return true;
    } catch (const GalvoraError& e) {
        error_number = e.number();
        return false;
    }
}

// The permissions of the open file or folder; nullopt when they cannot be told.
std::optional<mode_t> permissions_of(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return st.st_mode & 07777;
}

// True when the file or folder at `place` (not followed when a link) allows
// others nothing that `source`, the permissions of what it copies, does not.
bool no_wider_than(const std::string& place, mode_t source) {
    struct stat st {};
    return ::lstat(place.c_str(), &st) == 0 && (st.st_mode & 0077 & ~source) == 0;
}

// Whether the file at `place` is a copy of the open file that serves: the
// same bytes, and readable by others no more than the source.
bool copy_serves(FILE* source, const std::string& place) {
    const std::optional<mode_t> mode = permissions_of(fileno(source));
    return mode && no_wider_than(place, *mode) && same_file_contents(geoeffnet_als(source), place);
}

// Copies the open file into a new file at target, in one step, with the
// permissions a copy gets from its source (copy_permissions).
bool copy_into(FILE* source, const std::string& target, std::error_code& ec) {
    std::rewind(source);
    const std::optional<mode_t> mode = permissions_of(fileno(source));
    if (!mode) {
        ec = system_error(errno);
        return false;
    }
    OutputFile out(target);
    if (!out.is_open()) {
        ec = system_error(out.error());
        return false;
    }
    if (::fchmod(fileno(out.file()), copy_permissions(*mode)) != 0) {
        ec = system_error(errno);
        return false;
    }
    std::vector<char> piece(size_t{1} << 16);
    for (size_t n; (n = std::fread(piece.data(), 1, piece.size(), source)) > 0;) {
        if (std::fwrite(piece.data(), 1, n, out.file()) != n) {
            ec = std::make_error_code(std::errc::io_error);
            return false;
        }
    }
    if (std::ferror(source) != 0) {
        ec = std::make_error_code(std::errc::io_error);
        return false;
    }
    if (!out.commit()) {
        ec = system_error(out.error() != 0 ? out.error() : EIO);
        return false;
    }
    return true;
}

// The name a copy takes in the pool: the original's, without leading dots.
std::string pool_name(const fs::path& original, const char* fallback) {
    std::string name = original.filename().string();
    while (versteckter_name(name)) name.erase(0, 1);
    return name.empty() ? fallback : name;
}

// The place of a copy in the pool: the name, else "stem-2.ext", "stem-3.ext"
// and so on (a folder keeps its whole name as the stem). A place that is
// taken serves when `serves` says it holds the very copy (`taken` then set);
// otherwise the first free place is returned. Empty with EEXIST when none is
// left.
std::string pool_place(const std::string& pool, const std::string& name, bool folder,
                       const std::function<bool(const std::string&)>& serves, bool& taken, std::error_code& ec) {
    const fs::path plain(name);
    const std::string stem = folder ? name : plain.stem().string();
    const std::string extension = folder ? std::string() : plain.extension().string();
    for (int n = 1; n <= kMostCopiesOfAName; ++n) {
        const std::string numbered = n == 1 ? name : stem + "-" + std::to_string(n) + extension;
        const std::string place = (fs::path(pool) / numbered).string();
        std::error_code exists_ec;
        if (fs::symlink_status(place, exists_ec).type() == fs::file_type::not_found) {
            taken = false;
            return place;
        }
        if (serves(place)) {
            taken = true;
            return place;
        }
    }
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

// Opens the entry `name` of the folder open as `folder_fd` when it is a
// regular file, never through a link and never blocking on a special file.
FILE* open_entry(int folder_fd, const std::string& name, std::error_code& ec) {
    const int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        ec = system_error(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        ec = system_error(EACCES);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ec = system_error(errno);
        ::close(fd);
    }
    return file;
}

// The regular, not hidden files of an open folder, sorted by name, with
// their sizes; nullopt with ec when the folder cannot be listed or lists
// more than the bound.
struct Entry {
    std::string name;
    uintmax_t size = 0;
};
std::optional<std::vector<Entry>> regular_files(int folder_fd, std::error_code& ec) {
    const int listing_fd = ::dup(folder_fd);
    DIR* listing = listing_fd >= 0 ? ::fdopendir(listing_fd) : nullptr;
    if (listing == nullptr) {
        ec = system_error(errno);
        if (listing_fd >= 0) ::close(listing_fd);
        return std::nullopt;
    }
    std::vector<Entry> files;
    size_t listed = 0;
    for (;;) {
        // readdir tells the end from an error only by errno.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) break;
        if (++listed > kMostEntriesListed) {
            ::closedir(listing);
            ec = system_error(EFBIG);
            return std::nullopt;
        }
        const std::string name = entry->d_name;
        struct stat st {};
        if (versteckter_name(name) || ::fstatat(folder_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        files.push_back({name, static_cast<uintmax_t>(st.st_size)});
    }
    const int listing_error = errno;
    ::closedir(listing);
    if (listing_error != 0) {
        ec = system_error(listing_error);
        return std::nullopt;
    }
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return files;
}

// The permissions of a folder's copy in the pool: the owner's are whole,
// others keep at most the source folder's reading and entering.
mode_t folder_copy_permissions(mode_t source) { return (source & 0755) | 0700; }

// Whether the pool folder at `place` holds just the pictures `names` of the
// folder open as `source_fd`, byte for byte, and it and its pictures allow
// others no more than the source folder and its pictures do.
bool holds_just(const std::string& place, int source_fd, const std::vector<std::string>& names) {
    const std::optional<mode_t> folder_mode = permissions_of(source_fd);
    if (!folder_mode || !no_wider_than(place, *folder_mode)) return false;
    const int place_fd = ::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (place_fd < 0) return false;
    std::error_code ec;
    const auto there = regular_files(place_fd, ec);
    ::close(place_fd);
    if (!there || there->size() != names.size()) return false;
    for (size_t i = 0; i < names.size(); ++i) {
        if ((*there)[i].name != names[i]) return false;
        FILE* source = open_entry(source_fd, names[i], ec);
        if (source == nullptr) return false;
        ClosedAtEnd closed{source};
        if (!copy_serves(source, (fs::path(place) / names[i]).string())) return false;
    }
    return true;
}

// Puts the folder made whole at `made` in its place, never over anything
// there; a file system without that kind of rename gets the place made
// first (the folder just made, empty, is what the rename replaces).
bool move_into_place(const std::string& made, const std::string& place, std::error_code& ec) {
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, place.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        ec = system_error(errno);
        return false;
    }
    if (::mkdir(place.c_str(), 0700) != 0 || ::rename(made.c_str(), place.c_str()) != 0) {
        ec = system_error(errno);
        return false;
    }
    return true;
}

}  // namespace

std::string effektbild_in_den_dekopool(const std::string& file, long& error_number) {
    error_number = 0;
    std::error_code ec;
    const auto failed = [&] {
        error_number = error_number_from_system(ec);
        return std::string();
    };
    FILE* source = open_regular_file(file, ec);
    if (source == nullptr) return failed();
    ClosedAtEnd closed{source};
    if (!ist_bild(source, error_number)) return {};
    const std::string pool = eigener_dekopool();
    fs::create_directories(pool, ec);
    if (ec) return failed();
    bool taken = false;
    const std::string place = pool_place(
        pool, pool_name(file, "picture"), false,
        [source](const std::string& there) { return copy_serves(source, there); }, taken, ec);
    if (place.empty()) return failed();
    if (taken) return place;
    return copy_into(source, place, ec) ? place : failed();
}

std::string dekoordner_in_den_dekopool(const std::string& folder, long& error_number) {
    error_number = 0;
    std::error_code ec;
    const auto failed = [&] {
        error_number = error_number_from_system(ec);
        return std::string();
    };
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) {
        ec = system_error(errno);
        return failed();
    }
    struct ClosedFd {
        int fd;
        ~ClosedFd() { ::close(fd); }
    } closed_folder{folder_fd};

    // The pictures first: what is not a picture stays behind.
    const auto files = regular_files(folder_fd, ec);
    if (!files) {
        if (ec.value() != EFBIG) return failed();
        error_number = kPoolFolderTooLarge;
        return {};
    }
    std::vector<std::string> pictures;
    uintmax_t bytes = 0;
    for (const Entry& entry : *files) {
        FILE* file = open_entry(folder_fd, entry.name, ec);
        if (file == nullptr) continue;
        ClosedAtEnd closed{file};
        long not_read = 0;
        if (!ist_bild(file, not_read)) continue;
        bytes += entry.size;
        pictures.push_back(entry.name);
        if (pictures.size() > kMostPoolFolderPictures || bytes > kMostPoolFolderBytes) {
            error_number = kPoolFolderTooLarge;
            return {};
        }
    }
    ec.clear();
    if (pictures.empty()) return {};

    const std::string pool = eigener_dekopool();
    fs::create_directories(pool, ec);
    if (ec) return failed();
    std::error_code resolve_ec;
    const fs::path real = fs::weakly_canonical(fs::absolute(folder, resolve_ec), resolve_ec);
    bool taken = false;
    const std::string place = pool_place(
        pool, pool_name(real.empty() ? fs::path(folder) : real, "deco"), true,
        [&](const std::string& there) { return holds_just(there, folder_fd, pictures); }, taken, ec);
    if (place.empty()) return failed();
    if (taken) return place;

    // Made under a hidden name, which neither the read area nor another
    // choice takes, and put in its place whole.
    std::string pattern = (fs::path(pool) / ("." + fs::path(place).filename().string() + ".part-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ec = system_error(errno);
        return failed();
    }
    const std::string made = pattern;
    const auto give_up = [&] {
        std::error_code remove_ec;
        fs::remove_all(made, remove_ec);
        return failed();
    };
    for (const std::string& name : pictures) {
        FILE* file = open_entry(folder_fd, name, ec);
        if (file == nullptr) return give_up();
        ClosedAtEnd closed{file};
        if (!copy_into(file, (fs::path(made) / name).string(), ec)) return give_up();
    }
    const std::optional<mode_t> folder_mode = permissions_of(folder_fd);
    if (!folder_mode || ::chmod(made.c_str(), folder_copy_permissions(*folder_mode)) != 0 ||
        !move_into_place(made, place, ec)) {
        if (!ec) ec = system_error(errno);
        return give_up();
    }
    return place;
}

bool dekoquelle_im_pool(const std::string& source, fs::path& resolved) {
    for (const fs::path& part : fs::path(source))
        if (part == "..") return false;
    std::error_code ec;
    resolved = fs::canonical(source, ec);
    if (ec || !fs::is_directory(resolved, ec)) return false;
    for (const std::string& pool : dekopools())
        if (offen_unter(resolved.string(), pool)) return true;
    return false;
}

bool ist_dekopool(const std::string& folder) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(folder, ec);
    if (ec) return false;
    for (const std::string& pool : dekopools()) {
        std::error_code pool_ec;
        if (fs::weakly_canonical(pool, pool_ec) == resolved && !pool_ec) return true;
    }
    return false;
}

std::string in_den_eigenen_dekopool(const std::string& chosen, Poolgut what) {
    long error = 0;
    const bool folder = what == Poolgut::dekoordner;
    const std::string copy =
        folder ? dekoordner_in_den_dekopool(chosen, error) : effektbild_in_den_dekopool(chosen, error);
    if (copy.empty()) {
        if (folder && error == 0) {
            meldung(program_title(), MB_ICON_EXCLAMATION, "ErrDecoSourceNoPictures", {chosen});
        } else if (folder && error == kPoolFolderTooLarge) {
            meldung(program_title(), MB_ICON_EXCLAMATION, "ErrDecoSourceTooLarge",
                    {chosen, std::to_string(kMostPoolFolderPictures), std::to_string(kMostPoolFolderBytes >> 20)});
        } else {
            meldung(program_title(), MB_ICON_EXCLAMATION, folder ? "ErrDecoSourceCopy" : "ErrEffectPictureCopy",
                    {chosen, eigener_dekopool(), std::to_string(error)});
        }
        return {};
    }
    meldung(program_title(), MB_ICON_INFORMATION, folder ? "MsgDecoSourceCopied" : "MsgEffectPictureCopied",
            {chosen, copy});
    return copy;
}

}  // namespace galvora
