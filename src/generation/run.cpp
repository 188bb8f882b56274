/*
 * Keeps the program-wide later phases and builds a run from its order, port, picture maker and
 * phases.
 */
#include "generation/run.h"

namespace galvora {

Laufabschnitte& laufabschnitte() {
    static Laufabschnitte abschnitte;
    return abschnitte;
}

// The record is made from the order and port already bound above.
Lauf::Lauf(LaufAuftrag& auftrag, RunPort& port, RunPictureFactory bildfabrik, Laufabschnitte abschnitte)
    : auftrag(auftrag),
      port(port),
      bildfabrik(std::move(bildfabrik)),
      abschnitte(std::move(abschnitte)),
      aufzeichnung(auftrag, port) {}

std::shared_ptr<RunPicture> Lauf::neues_bild() const { return bildfabrik(); }

}  // namespace galvora
