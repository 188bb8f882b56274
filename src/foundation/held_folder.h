#pragma once
// A folder held open from the moment it is taken, so that it can be told at
// any time whether its name still leads to it: a folder moved away, removed
// or put aside for another keeps its descriptor here, while its name leads
// elsewhere or nowhere. Held, its identity (device and inode) is no other
// folder's for as long as this lives.
#include <string>

#include "platform/descriptor.h"

namespace galvora {

class HeldFolder {
public:
    HeldFolder() = default;
    // Takes the folder `path` names now (through the links on its way);
    // none is held when it cannot be opened as a folder.
    explicit HeldFolder(const std::string& path);

    bool held() const { return fd_.ok(); }
    // The folder's descriptor, opened for reading (-1 when none is held).
    int fd() const { return fd_.get(); }
    // True while the name it was taken by leads to this very folder; false
    // when the name leads nowhere or to anything else, and when none is held.
    bool unter_seinem_namen() const;

private:
    std::string path_;
    Descriptor fd_;
};

}  // namespace galvora
