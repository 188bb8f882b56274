#pragma once
// Whether the work under way is to stop: an interrupt (SIGTERM, SIGINT) or
// the window's stop button asks for it, and every piece of work that can
// take long (a file read in pieces, a script, a pattern search, a database
// query) asks between its steps, so that a stop ends a run within moments
// whatever it is doing. The program installs the test that fits its mode;
// without one nothing stops.
namespace galvora {

// Installs the test; it must be cheap (it is asked often) and may be asked
// from any thread.
void set_stop_check(bool (*check)());
// True once a stop was asked for.
bool stop_requested();

}  // namespace galvora
