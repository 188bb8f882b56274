#pragma once
// The per-user base folders of the freedesktop.org base-directory rules.
// A variable that is unset, empty or not an absolute path is ignored and the
// usual default below the home folder is taken.
#include <filesystem>

namespace galvora {

// $HOME, or the home folder of the password database when HOME is unset,
// empty or no absolute path; /tmp when neither names one.
std::filesystem::path home_folder();
// The same for the checks that guard the home (its hidden folders, the home
// itself as an output): empty when neither names one. A service or a cron
// line that clears HOME still has the account's home guarded.
std::filesystem::path guarded_home_folder();
// $XDG_CONFIG_HOME, default ~/.config
std::filesystem::path xdg_config_home();
// $XDG_DATA_HOME, default ~/.local/share
std::filesystem::path xdg_data_home();
// $XDG_STATE_HOME, default ~/.local/state
std::filesystem::path xdg_state_home();
// The user's pictures folder where it exists: $XDG_PICTURES_DIR, else the
// desktop's list of user folders (user-dirs.dirs in $XDG_CONFIG_HOME), else
// ~/Pictures or ~/Bilder; empty when there is none. A list entry that names
// the home folder itself names no pictures folder.
std::filesystem::path pictures_folder();

}  // namespace galvora
