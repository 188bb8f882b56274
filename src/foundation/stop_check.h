#pragma once
// Whether the work under way is to stop: an interrupt (SIGTERM, SIGINT) or
// the window's stop button asks for it, and every piece of work that can
// take long (a file read in pieces, a script, a pattern search, a database
// query) asks between its steps, so that a stop ends a run within moments
// whatever it is doing. The program installs the test that fits its mode;
// without one nothing stops.
#include <chrono>

namespace galvora {

// Installs the test; it must be cheap (it is asked often) and may be asked
// from any thread.
void set_stop_check(bool (*check)());
// True once a stop was asked for, or once the time a taken stop leaves has
// passed.
bool stop_requested();

// Where the program's test lets the run's own work finish before the run
// stops (the window's stop button ends a script at once, a picture only
// after it is made), work that can give up at any moment without leaving
// a picture or page cut short asks this one: a wait for another process (a
// metafile's reader) or the next call of the scan's oracle. Installed like
// the test above; stop_asked() is true where either is.
void set_stop_asked_check(bool (*check)());
bool stop_asked();

// A stop the run has taken still lets it finish some work (the pages of the
// pictures made): that work gets `spare` from now, then stop_requested()
// answers true as if the stop had been asked for again, so that a stop ends
// a run within moments whatever that work holds. Cleared when the run ends.
void set_stop_deadline(std::chrono::steady_clock::duration spare);
void clear_stop_deadline();
bool stop_deadline_passed();

}  // namespace galvora
