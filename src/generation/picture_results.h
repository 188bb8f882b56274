#pragma once
// What making the run's pictures leaves for their pages (picture_making.h):
// the folders made for each directory and, where the pictures are made
// before their pages, how many of each directory's pictures were made.
#include <cstddef>
#include <string>
#include <vector>

namespace galvora {

struct Bildherstellung {
    struct Verzeichnis {
        std::string cloneordner;  // as made, or empty without clones
        std::string thumbordner;  // as made, or empty without thumbnails
        // Made before the pages: the directory's pictures made, the first
        // ones of its list once those that could not be made left it.
        size_t gemacht = 0;
    };
    // True when every picture is made before the pages are planned; false
    // when each is made in its turn, between the pages before and after it.
    bool vorab = false;
    // One per directory record whose folders were made, in order.
    std::vector<Verzeichnis> verzeichnisse;
    // The directory (1-based) whose clone or thumbnail folder could not be
    // made (its message was shown): the run stops when it gets there. 0: none.
    size_t angehalten_bei = 0;
    // Made before the pages: the directory (1-based) in which a stop (the
    // stop button, Cancel in the "Image-Error" question) ended the making;
    // its pictures after those made, and the directories after it, get no
    // page. 0: the making was not stopped.
    size_t gestoppt_in = 0;
};

}  // namespace galvora
