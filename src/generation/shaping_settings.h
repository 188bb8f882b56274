#pragma once
// What shapes the clones and the thumbnails of a run, as one fingerprint
// each, and the judgement the picture objects ask while the run lasts: the
// clones or thumbnails of an output folder that its record says were made
// with other settings are made anew, also when they are newer than their
// originals and of the right size; those made by a reading that gave
// another look, where the picture's look is one a read changes.
#include <string>

namespace galvora {

class CCloneEffekte;
struct Lauf;

struct Herstellungsmerkmale {
    // The clone settings, what a clone carries of the photo's data while it
    // is kept, the effect list (without the effects' names) with
    // the content of its stamp and frame pictures, whether frames and stamps
    // are drawn in proportion to a clone that is not enlarged (enlarging off
    // and a frame or stamp in the list), and the script modules when they
    // define a "_clone" hook.
    std::string clones;
    // The script modules, where the making of a clone runs a script (a
    // "_clone" hook, a text stamp with script in it) that may call into
    // them; nothing otherwise. Kept apart from `clones`, so that a record
    // of a version that did not keep it still finds its clones up to date
    // while the settings are the same.
    std::string klonskripte;
    // The thumbnail settings.
    std::string thumbnails;
    // How a picture's look is read (image/picture_io.h, reading_look), for
    // clones and thumbnails alike. A record of a version that did not keep
    // it names files made by a reading that gave another look: the files of
    // the pictures whose look a read changes are made anew, once.
    std::string aussehen;
};
// From the working settings, the list and the script engine as the run has them.
Herstellungsmerkmale herstellungsmerkmale(const CCloneEffekte& effects);

// While it lives, the picture objects ask the run's record of each folder
// whether its clones and thumbnails were made with the run's settings.
class HerstellungspruefungAktiv {
public:
    HerstellungspruefungAktiv(Lauf& lauf, const CCloneEffekte& effects);
    ~HerstellungspruefungAktiv();
    HerstellungspruefungAktiv(const HerstellungspruefungAktiv&) = delete;
    HerstellungspruefungAktiv& operator=(const HerstellungspruefungAktiv&) = delete;
};

}  // namespace galvora
