#include "generation/page_commit.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include "foundation/file_helpers.h"
#include "foundation/messages.h"
#include "foundation/output_file.h"
#include "generation/loop_steps.h"
#include "generation/page_file.h"
#include "generation/run.h"
#include "generation/run_port.h"

namespace galvora {

namespace {

SeitendateiFehler seitenfehler(int system_error, const std::string& page_path) {
    const std::error_code ec(system_error != 0 ? system_error : EIO, std::generic_category());
    return SeitendateiFehler(ec, page_path);
}

// The side files of pages that do not take their places go with them; where
// the gallery went away with the base folder, through the folder the run
// holds, since their names lead nowhere now.
void seiten_verwerfen(Lauf& lauf, std::vector<Seitenrueckhalt::Seite>& held) {
    if (!lauf.zustand.basis_weg) return;
    for (Seitenrueckhalt::Seite& page : held)
        if (page.file) page.file->discard_beneath(lauf.basis.fd(), lauf.auftrag.basisverzeichnis);
}

}  // namespace

void seitenfehler_melden(Lauf& lauf, const SeitendateiFehler& error, const std::string& page_kind_text) {
    // A page whose folder went away with the base folder is not named on its own.
    if (basis_verloren(lauf)) return;
    ++lauf.zustand.Schreibfehler;
    // Where the page stops the run, it is what made it fail.
    const int system_error = error.info().system_error;
    lauf.zustand.grund.setzen({"RunFailedPage", {anzeigepfad(error.seitenpfad())}, system_error != 0 ? system_error : EIO});
    schreibfehler_protokollieren(lauf.port, error.info().system_error, error.seitenpfad());
    meldung(program_title(), MB_ICON_EXCLAMATION, "ErrHTMLCreateFile",
            {std::to_string(error.number()), page_kind_text, anzeigepfad(error.seitenpfad()),
             schreibgrund(error.info().system_error)});
}

bool seite_oeffnen(Lauf& lauf, Seitendatei& page, const std::string& page_path, const std::string& page_kind_text) {
    try {
        page.oeffnen(page_path, page_kind_text, &lauf.seiten);
        return true;
    } catch (const SeitendateiFehler& e) {
        seitenfehler_melden(lauf, e, page_kind_text);
        return false;
    }
}

void seite_uebernehmen(Lauf& lauf, Seitendatei& page) {
    // A cancel that cut a template short (an interrupt stops the script
    // running) leaves the page incomplete: it never replaces the page there.
    if (CancelRequested) {
        page.verwerfen();
        return;
    }
    // A page held back is counted when it takes its place; a page found
    // with the very text it has is kept as it is and counts as no file made.
    const bool held = lauf.seiten.aktiv;
    const std::string path = page.pfad();
    if (page.uebernehmen()) ++lauf.zustand.Seitenzaehler;
    if (!held) lauf.seiten.eingesetzt.insert(path);
}

bool seite_uebernehmen(Lauf& lauf, Seitendatei& page, const std::string& page_kind_text) {
    try {
        seite_uebernehmen(lauf, page);
        return true;
    } catch (const SeitendateiFehler& e) {
        seitenfehler_melden(lauf, e, page_kind_text);
        return false;
    }
}

SeitenZurueckhalten::SeitenZurueckhalten(Lauf& lauf) : lauf_(lauf) {
    lauf_.seiten.seiten.clear();
    lauf_.seiten.aktiv = true;
}

SeitenZurueckhalten::~SeitenZurueckhalten() {
    try {
        zurueckgehaltene_seiten_abschliessen(lauf_, lauf_.zustand.Schreibfehler == 0);
    } catch (const std::exception&) {
        lauf_.seiten.seiten.clear();  // their side files go with them
    }
    lauf_.seiten.aktiv = false;
}

void zurueckgehaltene_seiten_abschliessen(Lauf& lauf, bool einsetzen) {
    // Taken out first: whatever happens below, nothing stays held.
    std::vector<Seitenrueckhalt::Seite> held = std::move(lauf.seiten.seiten);
    lauf.seiten.seiten.clear();
    if (!einsetzen) {
        seiten_verwerfen(lauf, held);
        return;
    }
    // Asked for every page before any moves, so that a page refused its
    // place does not leave the gallery half old and half new. A refusal
    // may be the first sign that the base folder went away.
    for (const Seitenrueckhalt::Seite& page : held) {
        if (const int refused = replace_guard_check(page.page_path, page.file->temp_path(), GuardStep::ask);
            refused != 0) {
            seitenfehler_melden(lauf, seitenfehler(refused, page.page_path), page.page_kind_text);
            seiten_verwerfen(lauf, held);
            return;
        }
    }
    for (Seitenrueckhalt::Seite& page : held) {
        // Once the base folder is known to be gone, no further page takes
        // its place: their side files go below.
        if (lauf.zustand.basis_weg) break;
        bool replaced = false;
        const bool ok = page.file->commit_if_changed(replaced);
        const int error = page.file->error();
        if (!ok) {
            seitenfehler_melden(lauf, seitenfehler(error, page.page_path), page.page_kind_text);
            if (lauf.zustand.basis_weg) break;
        }
        page.file.reset();  // done with: its folder's descriptor goes now, not after thousands more
        if (!ok) continue;
        if (replaced) ++lauf.zustand.Seitenzaehler;
        lauf.seiten.eingesetzt.insert(page.page_path);
    }
    seiten_verwerfen(lauf, held);
}

}  // namespace galvora
