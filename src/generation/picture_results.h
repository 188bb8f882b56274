#pragma once
// What making the run's pictures leaves for their pages (picture_making.h):
// whether they were made before the pages, and where the making stopped.
#include <cstddef>

namespace galvora {

struct Bildherstellung {
    // True when every picture is made before the pages are planned; false
    // when each is made in its turn, between the pages before and after it.
    bool vorab = false;
    // The directory (1-based) whose clone or thumbnail folder could not be
    // made (its message was shown): the run stops when it gets there. 0: none.
    size_t angehalten_bei = 0;
    // Made before the pages: the directory (1-based) in which a stop (the
    // stop button, Cancel in the "Image-Error" question) ended the making,
    // and how many of its pictures were made, the first ones of its list
    // once those that could not be made left it. The pictures after them,
    // and the directories after it, get no page. 0: the making was not
    // stopped.
    size_t gestoppt_in = 0;
    size_t gestoppt_nach = 0;
};

}  // namespace galvora
