#pragma once
// What making the run's pictures leaves for their pages (picture_making.h):
// per picture, whether its clone and thumbnail were written, the facts it
// wrote into its record and the script globals its making changed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/function_table.h"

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
    bool clone_erstellt = false;
    bool thumb_erstellt = false;
    Bildfakten fakten;
    // The script's global variables the making changed (the "_clone" hook,
    // text stamps that run a script), with the values it left: given to the
    // variables again in the picture's turn, so its page reads what the
    // hooks kept for it.
    ZNSGlobaleVariableArray::Stand globale;
};

struct Bildherstellung {
    struct Verzeichnis {
        std::string cloneordner;  // as made, or empty without clones
        std::string thumbordner;  // as made, or empty without thumbnails
        std::vector<Bildergebnis> bilder;  // one per picture that stays, in order
    };
    // One per directory record, as far as the making came.
    std::vector<Verzeichnis> verzeichnisse;
    // The directory (1-based) whose clone or thumbnail folder could not be
    // made (its message was shown): the run stops when it gets there. 0: none.
    size_t angehalten_bei = 0;
};

}  // namespace galvora
