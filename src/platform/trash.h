#pragma once
// Moving files and folders into the user's trash, the way the desktop's file
// managers do it (freedesktop.org trash): the item goes to Trash/files under a
// free name and a Trash/info/<name>.trashinfo records where it came from, so it
// can be restored from the desktop.
//
// Which trash: the home trash ($XDG_DATA_HOME/Trash) takes what lies on the
// mount its folder is on; anything else goes to the trash of the mount it
// lies on (a bind mount of the home's own file system too: no rename crosses
// mounts), at the mount's top folder: $topdir/.Trash/$uid where
// $topdir/.Trash is a real folder (no link) with the sticky bit, else
// $topdir/.Trash-$uid. A trash folder is used only where it is a real folder
// the user owns (made when missing); one at a mount's top also only where
// nobody else has any access to it (made so), since another user may have
// made it first. Otherwise that trash is not used, and the item stays where
// it is (TrashError::not_private).
//
// The item is moved from the folder a caller holds open, by its name there:
// whatever path led to that folder may lead elsewhere by now (a folder on it
// swapped for a link), and the info names the place that folder is.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace galvora {

// The home trash, $XDG_DATA_HOME/Trash.
std::filesystem::path home_trash_folder();

// Why a trash did not take an item, beside the system's error numbers.
enum class TrashError {
    not_private = 1,  // the trash is a link, another user's, or open to others
};
const std::error_category& trash_category();
std::error_code make_error_code(TrashError error);

// Where an item went, or was to go.
struct TrashMove {
    // The trash folder (the home trash until another is known), so that a
    // failure can say where.
    std::filesystem::path trash;
    // The place the item came from, as the info notes it (the whole path):
    // where the folder held open is when the item leaves it.
    std::string place;
    // What was moved: its device and inode as it lies in the trash.
    dev_t device = 0;
    ino_t inode = 0;
};

// Moves `name` (a file, folder or link; links are moved, never followed) of
// the folder open as `dir_fd` (O_PATH will do) into its trash. False with
// `ec` set when it could not be moved; the item is then left where it was. A
// name the trash cannot note (with ".trashinfo" longer than a file name may
// be) fails with ENAMETOOLONG before any trash is looked at. A name taken in
// the trash gets a number, shortened where the name and its number would
// not fit.
bool move_to_trash(int dir_fd, const std::string& name, std::error_code& ec, TrashMove* moved = nullptr);

// The same for the item `item` names, from the folder its path leads to now.
bool move_to_trash(const std::filesystem::path& item, std::error_code& ec, TrashMove* moved = nullptr);

}  // namespace galvora

namespace std {
template <>
struct is_error_code_enum<galvora::TrashError> : true_type {};
}  // namespace std
