#pragma once
// The user's own decoration pool (decopool in the per-user data folder) and
// what goes into it. A profile may come from a stranger, so a run reads
// stamp and frame pictures and decoration sets only from the read area; what
// the user picks in the window is the user's word: a picture or a decoration
// folder from elsewhere is copied into their own pool, where the read area
// takes it, and the profile names the copy. Only pictures go into the pool,
// never a file of another kind, a hidden file or a file behind a link.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace galvora {

// Copies a picture the user chose (a stamp or frame picture from elsewhere)
// into their own decoration pool and returns the copy's path. The copy keeps
// the picture's permissions, never wider (copy_permissions): a private
// picture's copy stays private. A file of the same name and content there,
// readable by others no more than the picture, serves as it is; any other
// of that name keeps it, and the copy gets a number ("logo-2.png"). A leading
// dot is left off the name. Empty, with the error's number, when the file is
// no regular file or no picture, or cannot be copied.
std::string effektbild_in_den_dekopool(const std::string& file, long& error_number);

// Copies a decoration folder the user chose into their own decoration pool,
// under the folder's own name, and returns the copy's path: the regular
// picture files of the folder, without hidden ones and without following a
// link, at most kMostPoolFolderPictures of them and kMostPoolFolderBytes in
// all (a larger folder is no decoration set: kPoolFolderTooLarge, and
// nothing is copied). The copy and its pictures keep the permissions of the
// folder and of each picture, never wider. A folder of that name in the pool
// that holds just these pictures, byte for byte, and allows others no more
// than they do, serves as it is; any other keeps it, and the copy gets a
// number ("mydeco-2"). The copy
// is made under a hidden name and appears whole or not at all. Empty, with
// the error's number, when the folder cannot be read or copied; empty with
// error 0 when it holds no picture.
std::string dekoordner_in_den_dekopool(const std::string& folder, long& error_number);
inline constexpr size_t kMostPoolFolderPictures = 1000;
inline constexpr uintmax_t kMostPoolFolderBytes = uintmax_t{256} << 20;
inline constexpr long kPoolFolderTooLarge = -1;

// True when a decoration source (a path in the program's pool, as the
// profile's DECO_SOURCE resolves) is a folder in one of the decoration
// pools, the program's or the user's, without a ".." on its way and with
// every link resolved; `resolved` gets the folder to read. A run copies
// decoration only from such a folder.
bool dekoquelle_im_pool(const std::string& source, std::filesystem::path& resolved);
// True when `folder` is one of the decoration pools itself.
bool ist_dekopool(const std::string& folder);

// What the user picked in the window outside the read area, put where the
// read area takes it: copied into their own pool, with a notice that says
// where the copy lies and that the profile uses it. Returns the copy's path,
// or "" after the message of a copy that failed.
enum class Poolgut { effektbild, dekoordner };
std::string in_den_eigenen_dekopool(const std::string& chosen, Poolgut what);

}  // namespace galvora
