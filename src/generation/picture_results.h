#pragma once
// What making the run's pictures leaves for their pages (picture_making.h):
// the folders made for each directory and, where the pictures are made before
// their pages, per picture whether its clone and thumbnail were written and
// the facts it wrote into its record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace galvora {

class ZNImageFile;

// The facts making a picture writes into its record.
struct Bildfakten {
    double ODatum = 0, CDatum = 0, TDatum = 0;
    int32_t OBytes = 0, ODimX = 0, ODimY = 0;
    int32_t CBytes = 0, CDimX = 0, CDimY = 0, CQualität = 0;
    int32_t TBytes = 0, TDimX = 0, TDimY = 0;

    static Bildfakten aus(const ZNImageFile& record);
    void eintragen(ZNImageFile& record) const;
};

// What making one picture left for its page.
struct Bildergebnis {
    Bildfakten fakten;
    bool clone_erstellt = false;
    bool thumb_erstellt = false;
};

struct Bildherstellung {
    struct Verzeichnis {
        std::string cloneordner;  // as made, or empty without clones
        std::string thumbordner;  // as made, or empty without thumbnails
        // Made before the pages: one per picture made, in order.
        std::vector<Bildergebnis> bilder;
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
