#include "generation/run_state.h"

namespace galvora {

LaufAuftrag& lauf_auftrag() {
    static LaufAuftrag auftrag;
    return auftrag;
}

namespace {

const Laufzustand*& sichtbarer_lauf() {
    static const Laufzustand* run = nullptr;
    return run;
}

Laufergebnis& letztes_ergebnis() {
    static Laufergebnis ergebnis;
    return ergebnis;
}

}  // namespace

const Laufzustand& laufzustand() {
    static const Laufzustand idle;
    const Laufzustand* run = sichtbarer_lauf();
    return run != nullptr ? *run : idle;
}

LaufzustandSichtbar::LaufzustandSichtbar(const Laufzustand& run) { sichtbarer_lauf() = &run; }
LaufzustandSichtbar::~LaufzustandSichtbar() { sichtbarer_lauf() = nullptr; }

const Laufergebnis& laufergebnis() { return letztes_ergebnis(); }

void laufergebnis_setzen(Laufergebnis ergebnis) { letztes_ergebnis() = std::move(ergebnis); }

Laufergebnis laufergebnis_aus(const Laufzustand& run) {
    Laufergebnis e;
    e.BilderGesamt = run.BilderGesamt;
    e.Clonezaehler = run.Clonezaehler;
    e.Thumbzaehler = run.Thumbzaehler;
    e.Seitenzaehler = run.Seitenzaehler;
    e.FehlerhafteBilder = run.FehlerhafteBilder;
    e.Skriptfehler = run.Skriptfehler;
    e.Schreibfehler = run.Schreibfehler;
    e.Papierkorbfehler = run.Papierkorbfehler;
    e.Browserseite = run.Browserseite;
    e.abgeschlossen = run.abgeschlossen;
    e.angehalten = run.angehalten;
    return e;
}

std::string seitennummer_text(int32_t number, const std::string& mask) {
    std::string digits = std::to_string(number < 0 ? -static_cast<int64_t>(number) : number);
    if (digits.size() < mask.size()) digits.insert(0, mask.size() - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

}  // namespace galvora
