/*
 * Holds a folder open and tells whether its path still names it, by comparing the device and inode
 * of the held descriptor with a fresh stat of the path.
 */
#include "foundation/held_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace galvora {

HeldFolder::HeldFolder(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

bool HeldFolder::unter_seinem_namen() const {
    struct stat held {};
    struct stat named {};
    if (!fd_.ok() || ::fstat(fd_.get(), &held) != 0 || ::stat(path_.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace galvora
