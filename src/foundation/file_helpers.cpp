/*
 * Wraps std::filesystem and POSIX calls for the folder and file work of a run: it lists
 * sub-folders in a fixed order, renames a generated file over its target only when the bytes
 * changed, sets a file's write time, empties a folder after several refusal checks, and reports a
 * version only for the running program. When the replace step throws GalvoraError,
 * error_number_from_system turns the system error into the old numbering.
 */
#include "foundation/file_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/error.h"
#include "foundation/ole_date.h"
#include "foundation/output_file.h"
#include "foundation/program_info.h"
#include "foundation/string_helpers.h"
#include "platform/trash.h"

namespace galvora {

namespace fs = std::filesystem;

// Only the error value is read, not its category. For example ENOSPC and EDQUOT both give 61,
// EROFS gives 70, and any value not listed, such as ELOOP, falls to 75.
long error_number_from_system(const std::error_code& ec) {
    switch (ec.value()) {
        case ENOENT: return 53;
        case ENOTDIR: return 76;
        case EEXIST: return 58;
        case ENOSPC:
        case EDQUOT: return 61;
        case EACCES:
        case EPERM:
        case EROFS: return 70;
        default: return 75;
    }
}

std::vector<Verzeichnissatz> verzeichnis_einlesen(std::string_view folder) {
    std::vector<Verzeichnissatz> found;
    std::error_code ec;
    // A folder that cannot be opened returns the empty list at once.
    fs::directory_iterator it(fs::path(std::string(folder)), ec);
    if (ec) return found;
    // An error while stepping ends the loop but keeps the records found so far, and those are
    // still sorted.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        std::error_code type_ec;
        // If the type cannot be read, is_directory reports false and the entry is skipped.
        if (!entry.is_directory(type_ec)) continue;  // follows links to folders
        Verzeichnissatz record;
        record.name = entry.path().filename().string();
        if (record.name == "." || record.name == "..") continue;
        std::error_code time_ec;
        const auto written = fs::last_write_time(entry.path(), time_ec);
        // If the time cannot be read, the record keeps the time stamp it was built with.
        if (!time_ec) record.zeitstempel = ole_from_file_time(written);
        found.push_back(std::move(record));
    }
    std::sort(found.begin(), found.end(), [](const Verzeichnissatz& a, const Verzeichnissatz& b) {
        const int c = utf8_compare_nocase(a.name, b.name);
        // Names equal without regard to case fall back to byte order, so "ALPHA" comes before
        // "alpha" ('A' is 65, 'a' is 97) and the order never depends on the listing.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return found;
}

bool datei_uebernehmen_wenn_geaendert(std::string_view target, std::string_view new_file) {
    const fs::path target_path{std::string(target)};
    const fs::path new_path{std::string(new_file)};
    std::error_code ec;
    const bool target_exists = fs::exists(target_path, ec);
    // The byte comparison runs only when the target exists; a missing target goes straight to the
    // rename.
    if (!target_exists || !same_file_contents(target_path.string(), new_path.string())) {
        // rename() replaces the target in one step: a failure leaves the old file in place.
        const int refused = replace_guard_check(target_path.string(), new_path.string(), GuardStep::replace);
        if (refused == 0 && ::rename(new_path.c_str(), target_path.c_str()) == 0) return true;
        // This refusal leaves both the target and the error unreported: the new file is dropped
        // and the result is false, with no throw.
        if (refused == kKeepTarget) {
            fs::remove(new_path, ec);
            return false;
        }
        // Any other non-zero refusal is used as the errno value of the thrown error; otherwise the
        // errno left by the failed rename is used.
        const std::error_code rename_ec(refused != 0 ? refused : errno, std::generic_category());
        fs::remove(new_path, ec);
        throw GalvoraError(error_number_from_system(rename_ec), "datei_uebernehmen_wenn_geaendert",
                           rename_ec.message());
    }
    // Equal contents: the target is kept untouched, including its time, and the new copy is
    // discarded.
    fs::remove(new_path, ec);
    return false;
}

bool dateizeit_setzen(std::string_view file, double when) {
    const auto seconds = ole_to_time_t(when);
    // A date value that cannot be turned into seconds leaves the file untouched.
    if (!seconds) return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT keeps the access time; the write time gets whole seconds because the nanoseconds
    // are 0.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = *seconds;
    times[1].tv_nsec = 0;
    // Flags 0 follow a symbolic link, so a link's target gets the time. A relative name is
    // resolved against the current folder.
    return ::utimensat(AT_FDCWD, std::string(file).c_str(), times, 0) == 0;
}

bool verzeichnis_loeschen(std::string_view folder, int flags) {
    // An empty name would mean the current folder: never empty that by accident.
    if (folder.empty()) return false;
    const fs::path dir{std::string(folder)};
    std::error_code ec;
    // This also follows a link to a folder.
    if (!fs::is_directory(dir, ec)) return false;
    std::error_code canonical_ec;
    // If canonical fails it yields an empty path, which is not "/", so the checks go on.
    if (fs::canonical(dir, canonical_ec) == fs::path("/")) return false;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(it->path());
    }
    // The top-level entries are listed before anything is deleted, so a read error stops the call
    // with nothing removed.
    if (ec) return false;
    // Never into a gallery's folder behind its record's back.
    if (von_aufzeichnung_gedeckt(dir.string())) return false;
    // This scan does not follow links to folders, so a record behind a link does not block the
    // deletion.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == kOutputRecordName) return false;
    }
    if (ec) return false;
    bool all_gone = true;
    for (const fs::path& entry : entries) {
        std::error_code item_ec;
        // A failed entry does not stop the loop: the rest are still tried and the result turns
        // false.
        if ((flags & kDeleteToTrash) != 0) {
            if (!move_to_trash(entry, item_ec)) all_gone = false;
        } else {
            // remove_all does not follow symbolic links: a link is removed, never its target.
            fs::remove_all(entry, item_ec);
            if (item_ec) all_gone = false;
        }
    }
    return all_gone;
}

std::string dateiversion(std::string_view file) {
    // Linux programs and libraries carry no version resource; only this program
    // knows its own version.
    std::error_code ec;
    // equivalent compares the files themselves, so another path to the same program also matches.
    // A missing file sets ec and gives "NV".
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !file.empty() && fs::equivalent(fs::path(std::string(file)), self, ec) && !ec) {
        return std::to_string(program_major()) + "." + std::to_string(program_minor()) + ".0." +
               std::to_string(program_revision());
    }
    return "NV";
}

}  // namespace galvora
