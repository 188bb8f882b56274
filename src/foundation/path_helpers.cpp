/*
 * Works on POSIX path text and on the folders it names: splitting and checking only read the text,
 * while verzeichnis_existiert, ohne_umwege and MakeFullDir ask the file system. Both dot-removing
 * functions cut the path with path_segments and rebuild it with joined, so a leading, doubled or
 * trailing slash survives. MakeFullDir walks from the root down, making or checking one folder per
 * slash and reporting through `reached` the folder it was at.
 */
#include "foundation/path_helpers.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/error.h"
#include "foundation/file_helpers.h"
#include "foundation/program_info.h"
#include "foundation/string_helpers.h"
#include "platform/user_folders.h"

namespace galvora {

// The last "/" separates the folders from the file name, and only the text after it is searched
// for the last ".", so a dot in a folder name never becomes an extension; ".bashrc" gives an empty
// name and extension "bashrc".
PathParts pfad_zerlegen(std::string_view path) {
    PathParts parts;
    std::string_view rest = path;
    const auto slash = rest.rfind('/');
    if (slash != std::string_view::npos) {
        std::string_view dir = rest.substr(0, slash);
        if (!dir.empty() && dir.front() == '/') dir.remove_prefix(1);
        parts.directory = std::string(dir);
        rest = rest.substr(slash + 1);
    }
    const auto dot = rest.rfind('.');
    if (dot != std::string_view::npos) {
        parts.name = std::string(rest.substr(0, dot));
        parts.extension = std::string(rest.substr(dot + 1));
    } else {
        parts.name = std::string(rest);
    }
    return parts;
}

bool dateiname_gueltig(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    if (name.front() == '$') return false;
    if (name == "." || name == "..") return false;
    if (utf8_length(name) > 255) return false;
    for (char c : name) {
        switch (c) {
            case '"': case '/': case '\\': case ':': case '|': case '<': case '>': case '*': case '?':
            case '\0':
                return false;
            default: break;
        }
    }
    return true;
}

bool pfadname_gueltig(std::string_view path) {
    if (path.empty() || utf8_length(path) > 255) return false;
    if (path.front() != '/') return false;
    for (char c : path) {
        switch (c) {
            case '"': case '|': case '<': case '>': case '*': case '?': case '\0':
                return false;
            default: break;
        }
    }
    return true;
}

bool verzeichnis_existiert(std::string_view path, int mode) {
    if (path.empty()) return false;
    std::error_code ec;
    const auto status = std::filesystem::status(std::filesystem::path(std::string(path)), ec);
    // A failed status query, a missing entry or a broken link counts as not there in every mode.
    if (ec || !std::filesystem::exists(status)) return false;
    const bool is_dir = std::filesystem::is_directory(status);
    if (mode == 1) return !is_dir;
    if (mode == 2) return is_dir;
    return true;
}

namespace {

// Every "/" starts a new piece, empty ones included: "/a/b/" gives "", "a", "b", "" and an empty
// path gives one empty piece.
std::vector<std::string_view> path_segments(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

std::string joined(const std::vector<std::string_view>& parts) {
    std::string path;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) path += '/';
        path += parts[i];
    }
    return path;
}

}  // namespace

std::string ohne_punktordner(std::string_view path) {
    std::vector<std::string_view> kept;
    const std::vector<std::string_view> parts = path_segments(path);
    for (size_t i = 0; i < parts.size(); ++i) {
        // The last part of "a/." is no file name: the path ends at "a".
        if (parts[i] == "." && (i + 1 < parts.size() || !kept.empty())) continue;
        kept.push_back(parts[i]);
    }
    // "/." keeps its root.
    if (kept.size() == 1 && kept[0].empty() && path.starts_with('/')) return "/";
    return joined(kept);
}

std::string ohne_umwege(std::string_view path) {
    std::vector<std::string_view> kept;
    for (std::string_view part : path_segments(path)) {
        // A leading "." stays, since nothing is kept yet when it comes; "./p.png" is left as it
        // is.
        if (part == "." && !kept.empty()) continue;
        // A ".." removes the name before it only when that name is real text and not the first
        // piece, so "/.." and "a/.." stay; lstat does not follow a link, so a link before ".." is
        // never removed. "/pics/base/../html" reaches ".." with "", "pics", "base" kept, finds
        // "/pics/base" a folder and pops "base".
        if (part == ".." && kept.size() > 1 && kept.back() != ".." && kept.back() != "." && !kept.back().empty()) {
            struct stat st {};
            if (::lstat(joined(kept).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                kept.pop_back();
                continue;
            }
        }
        kept.push_back(part);
    }
    // The root alone joins to an empty text, so it is given back as "/".
    if (kept.size() == 1 && kept[0].empty()) return "/";
    return joined(kept);
}

std::string MakeFullDir(std::string_view path, std::string* reached, std::string_view below) {
    const std::string trimmed(trim_blanks(path));
    if (reached != nullptr) *reached = trimmed;
    if (trimmed.empty() || trimmed.front() != '/') {
        throw GalvoraError(1001, "MakeFullDir", "No valid Pathname");
    }
    auto fail = [](int err) {
        const std::error_code ec(err, std::generic_category());
        throw GalvoraError(ErrorInfo{error_number_from_system(ec), "MakeFullDir", ec.message(), ec.value()});
    };
    // `below` itself, or a folder above it: found, never made.
    auto kept = [below](const std::string& dir) {
        // The character after the prefix must be "/" or the end, so with below "/data/pics" the
        // folder "/data" is kept but "/dat" is not.
        return !below.empty() && below.starts_with(dir) && (below.size() == dir.size() || below[dir.size()] == '/');
    };
    auto create = [reached, &fail, &kept](const std::string& dir) {
        if (reached != nullptr) *reached = dir;
        if (kept(dir)) {
            if (!verzeichnis_existiert(dir, 2)) fail(verzeichnis_existiert(dir, 1) ? ENOTDIR : ENOENT);
            return;
        }
        if (::mkdir(dir.c_str(), 0777) == 0) return;
        const int err = errno;
        // An existing folder is passed over; anything else must still end as a
        // folder, or the creation failed (access denied is not success).
        if (verzeichnis_existiert(dir, 2)) return;
        fail(err == EEXIST ? ENOTDIR : err);
    };
    // Searching from index 1 skips the root's own slash; each later slash ends one folder, so
    // "/data/pics/new" makes "/data" and "/data/pics" here and the last folder below.
    for (std::size_t pos = trimmed.find('/', 1); pos != std::string::npos; pos = trimmed.find('/', pos + 1)) {
        if (pos > 0 && trimmed[pos - 1] == '/') continue;  // "//" names no new folder
        create(trimmed.substr(0, pos));
    }
    // A trailing slash has already made its last folder in the loop, and "/" alone makes nothing,
    // leaving only the end check.
    if (trimmed.size() > 1 && trimmed.back() != '/') create(trimmed);
    if (!verzeichnis_existiert(trimmed, 2)) {
        if (reached != nullptr) *reached = trimmed;
        fail(ENOTDIR);
    }
    return trimmed;
}

std::string spezialordner_pfad(int folder_number) {
    // Only these two numbers have a folder; any other gives an empty text.
    switch (folder_number) {
        case 26: return (xdg_data_home() / "galvora").string();
        case 43: return program_folder().string();
        default: return {};
    }
}

}  // namespace galvora
