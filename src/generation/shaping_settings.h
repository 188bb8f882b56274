#pragma once
// What shapes the clones and the thumbnails of a run, as one fingerprint
// each, and the judgement the picture objects ask while the run lasts: the
// clones or thumbnails of an output folder that its record says were made
// with other settings are made anew, also when they are newer than their
// originals and of the right size.
#include <string>

namespace galvora {

class CCloneEffekte;
struct Lauf;

struct Herstellungsmerkmale {
    // The clone settings, the effect list (without the effects' names) with
    // the content of its stamp and frame pictures, and the script modules
    // when they define a "_clone" hook.
    std::string clones;
    // The thumbnail settings.
    std::string thumbnails;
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
