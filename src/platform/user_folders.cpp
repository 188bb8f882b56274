/*
 * Works out the user's own folders: the home from an absolute HOME, else from the password
 * database entry, with /tmp as the last resort in home_folder; each XDG folder from its variable
 * when that is absolute, else from a fixed path below the home; the pictures folder from a list of
 * candidates, taking the first existing folder that is not the home itself. Every default, and
 * "$HOME" in user-dirs.dirs, goes through home_folder, so an account without any home resolves
 * below /tmp.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace galvora {

namespace {

std::filesystem::path absolute_from_env(const char* name) {
    const char* value = std::getenv(name);
    // An unset, empty or relative value all give an empty path, which callers take as "not set":
    // "" fails the '/' test like "x/y".
    if (value == nullptr || *value != '/') return {};
    return std::filesystem::path(value);
}

std::filesystem::path xdg_folder(const char* variable, const char* below_home) {
    std::filesystem::path from_env = absolute_from_env(variable);
    if (!from_env.empty()) return from_env;
    return home_folder() / below_home;
}

// XDG_PICTURES_DIR of the desktop's list of user folders: a line
// XDG_PICTURES_DIR="$HOME/Bilder" or ="/absolute/path"; empty when there is none.
std::filesystem::path listed_pictures_folder() {
    std::ifstream list(xdg_config_home() / "user-dirs.dirs");
    const std::string name = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(list, line);) {
        // A prefix test: only the first line that starts with the name counts, so a later entry is
        // never read, and a line with leading blanks does not match.
        if (line.rfind(name, 0) != 0) continue;
        std::string value = line.substr(name.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // "$HOME/Bilder" becomes the home plus "/Bilder"; substr(5) keeps the slash.
        if (value.rfind("$HOME", 0) == 0) value = home_folder().string() + value.substr(5);
        if (value.empty() || value.front() != '/') return {};
        return std::filesystem::path(value);
    }
    return {};
}

}  // namespace

std::filesystem::path guarded_home_folder() {
    std::filesystem::path from_env = absolute_from_env("HOME");
    if (!from_env.empty()) return from_env;
    // No usable HOME (a service or a stripped environment): ask the password database.
    struct passwd pwd {};
    struct passwd* result = nullptr;
    // A database entry that does not fit this buffer makes the call fail, and the home is then
    // empty.
    std::string buffer(16384, '\0');
    if (::getpwuid_r(::getuid(), &pwd, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/') {
        return std::filesystem::path(result->pw_dir);
    }
    return {};
}

std::filesystem::path home_folder() {
    std::filesystem::path home = guarded_home_folder();
    return home.empty() ? std::filesystem::path("/tmp") : home;
}

std::filesystem::path xdg_config_home() { return xdg_folder("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path xdg_data_home() { return xdg_folder("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path xdg_state_home() { return xdg_folder("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path pictures_folder() {
    const std::filesystem::path home = home_folder();
    std::error_code ec;
    for (const std::filesystem::path& candidate : {absolute_from_env("XDG_PICTURES_DIR"), listed_pictures_folder(),
                                                   home / "Pictures", home / "Bilder"}) {
        // The home itself is skipped so that an entry of "$HOME" names no pictures folder; a
        // candidate that does not exist sets ec, is not equivalent, and is then rejected by
        // is_directory.
        if (candidate.empty() || std::filesystem::equivalent(candidate, home, ec)) continue;
        if (!std::filesystem::is_directory(candidate, ec)) continue;
        std::filesystem::path folder = candidate.lexically_normal();
        // "/home/u/Pictures/" normalises to a path with an empty filename; parent_path turns it
        // into "/home/u/Pictures".
        if (!folder.has_filename()) folder = folder.parent_path();
        return folder;
    }
    return {};
}

}  // namespace galvora
