/*
 * Reports and counts script stops through a callback on the instruction machine.
 * skriptabbrueche_anmelden installs one that counts into the order. SkriptabbruecheZaehlen swaps
 * in a run's callback and puts the earlier one back when it ends.
 */
#include "generation/script_stops.h"

#include "generation/run_port.h"
#include "generation/run_state.h"
#include "script/engine.h"
#include "script/machine.h"

namespace galvora {

void skriptabbruch_melden(RunPort& port, int32_t& count, const std::string& funktion, int32_t code) {
    ZNS* engine = zns();
    std::string text = engine != nullptr ? engine->errs_last->als_text() : std::string();
    // When the engine holds no error text, the code stands in its place; code 7 gives "(7)".
    if (text.empty()) text = "(" + std::to_string(code) + ")";
    port.log_line("ZantoScript " + funktion + ": " + text);
    ++count;
}

void skriptabbrueche_anmelden() {
    maschine().abbruchmelder_setzen([](const std::string& funktion, int32_t code) {
        skriptabbruch_melden(run_port(), lauf_auftrag().skriptfehler_vorab, funktion, code);
    });
}

SkriptabbruecheZaehlen::SkriptabbruecheZaehlen(RunPort& port, int32_t& count)
    : previous_(maschine().abbruchmelder()) {
    // The lambda keeps port and count by reference, so both must outlive this object.
    maschine().abbruchmelder_setzen(
        [&port, &count](const std::string& funktion, int32_t code) { skriptabbruch_melden(port, count, funktion, code); });
}

SkriptabbruecheZaehlen::~SkriptabbruecheZaehlen() { maschine().abbruchmelder_setzen(std::move(previous_)); }

}  // namespace galvora
