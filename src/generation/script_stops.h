#pragma once
// Script runs that a limit stopped (too many instructions, calls nested too
// deep, the script memory used up) or a cancel cut short: the page part or
// hook result they should have made is missing. Each is reported in the run's
// log (stderr and the log file in batch mode) and counted for the run's exit
// status.
#include <cstdint>
#include <functional>
#include <string>

namespace galvora {

class RunPort;

// Reports the stop of a run of `funktion` with the machine's code through
// `port`; the error variables hold its text. `count` is raised by one.
void skriptabbruch_melden(RunPort& port, int32_t& count, const std::string& funktion, int32_t code);

// Installs the program's report on the instruction machine: scripts of the
// start routine's own scan (the oracle) stop before a run has begun; their
// count goes into the order (skriptfehler_vorab), which the run takes over.
void skriptabbrueche_anmelden();

// While it lives, stops are reported through `port` and counted in `count`
// (the run's); the report before comes back after it.
class SkriptabbruecheZaehlen {
public:
    SkriptabbruecheZaehlen(RunPort& port, int32_t& count);
    ~SkriptabbruecheZaehlen();
    SkriptabbruecheZaehlen(const SkriptabbruecheZaehlen&) = delete;
    SkriptabbruecheZaehlen& operator=(const SkriptabbruecheZaehlen&) = delete;

private:
    std::function<void(const std::string&, int32_t)> previous_;
};

}  // namespace galvora
