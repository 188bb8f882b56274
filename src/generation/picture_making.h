#pragma once
// Making the run's pictures: every clone and thumbnail is made, in the order
// of the directory records and their pictures, before the run plans a page
// around them. A picture whose files could not be made, for whatever reason
// (its pixel data is damaged, an effect or the encoder failed, memory ran
// out), is named in the log, asked about in the window program ("Image-Error":
// OK leaves it out, Cancel stops the run) and leaves its directory and every
// count, as a picture the collection found unreadable: no page names it or
// links to it.
//
// The pages and their scripts then come in the order of the run that makes
// one picture after the other, each picture's page in its turn: the picture
// object stands for the picture made earlier (its record's facts, whether its
// clone and thumbnail were written, its metadata read again from the
// original on demand, what the scripts of its making left in their global
// variables), as if it had just made it. A picture's record is
// filled only in its turn, so a page that reads a later picture's record
// finds what it found before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/function_table.h"

namespace galvora {

class ZNImageFile;
struct Laufzustand;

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

// The making of the run in progress.
Bildherstellung& bildherstellung();

// Makes every picture of the run. Pictures that could not be made leave the
// run; when any did, the run's counts and page references are set anew.
// Stops early at a cancel (the stop button, Cancel in the "Image-Error"
// question: CancelRequested is set) and at a folder that cannot be made.
void bilder_machen(Laufzustand& run);

}  // namespace galvora
