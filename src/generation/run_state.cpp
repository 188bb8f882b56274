/*
 * Holds the run's process-wide singletons: the order the start routine fills, the last run's
 * result, and a pointer to the running Laufzustand. A mutex guards that pointer so another thread
 * can read the run's progress while LaufzustandSichtbar sets and clears it. laufergebnis_aus
 * copies a finished run's counts and flags into the result that laufergebnis_setzen stores.
 */
#include "generation/run_state.h"

#include <mutex>

namespace galvora {

LaufAuftrag& lauf_auftrag() {
    static LaufAuftrag auftrag;
    return auftrag;
}

namespace {

// The run laufzustand() shows; the lock keeps it from ending while a
// watcher reads it.
std::mutex& sichtbar_sperre() {
    static std::mutex lock;
    return lock;
}

const Laufzustand*& sichtbarer_lauf() {
    static const Laufzustand* run = nullptr;
    return run;
}

Laufergebnis& letztes_ergebnis() {
    static Laufergebnis ergebnis;
    return ergebnis;
}

}  // namespace

Laufstand laufzustand() {
    const std::lock_guard<std::mutex> hold(sichtbar_sperre());
    const Laufzustand* run = sichtbarer_lauf();
    // Between runs no state is registered, so a watcher gets the idle default: inactive, picture
    // 0.
    if (run == nullptr) return {};
    return {run->aktiv, run->BildNummerGesamt};
}

LaufzustandSichtbar::LaufzustandSichtbar(const Laufzustand& run) {
    const std::lock_guard<std::mutex> hold(sichtbar_sperre());
    sichtbarer_lauf() = &run;
}

LaufzustandSichtbar::~LaufzustandSichtbar() {
    const std::lock_guard<std::mutex> hold(sichtbar_sperre());
    sichtbarer_lauf() = nullptr;
}

const Laufergebnis& laufergebnis() { return letztes_ergebnis(); }

void laufergebnis_setzen(Laufergebnis ergebnis) { letztes_ergebnis() = std::move(ergebnis); }

Laufergebnis laufergebnis_aus(const Laufzustand& run) {
    Laufergebnis e;
    e.BilderGesamt = run.BilderGesamt;
    e.Clonezaehler = run.Clonezaehler;
    e.Thumbzaehler = run.Thumbzaehler;
    e.Seitenzaehler = run.Seitenzaehler;
    e.FehlerhafteBilder = run.FehlerhafteBilder;
    e.UngezeigteBilder = run.UngezeigteBilder;
    e.Skriptfehler = run.Skriptfehler;
    e.Schreibfehler = run.Schreibfehler;
    e.Papierkorbfehler = run.Papierkorbfehler;
    e.Browserseite = run.Browserseite;
    e.abgeschlossen = run.abgeschlossen;
    e.angehalten = run.angehalten;
    e.gescheitert = run.gescheitert;
    e.basis_weg = run.basis_weg;
    e.grund = run.grund;
    return e;
}

std::string seitennummer_text(int32_t number, const std::string& mask) {
    // The number is widened to 64 bits before it is negated, so the smallest int32 still has a
    // magnitude. For example, -5 with mask "000" gives "-005", and 7 with mask "00" gives "07".
    std::string digits = std::to_string(number < 0 ? -static_cast<int64_t>(number) : number);
    if (digits.size() < mask.size()) digits.insert(0, mask.size() - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

}  // namespace galvora
