#pragma once
// SIGTERM and SIGINT (Ctrl+C): a run stops within moments, whatever kind of
// run it is, ends as interrupted and says so. Without a display the run's
// own tests of a stop look at the interrupts; in the window program each
// interrupt wakes the window's thread, which closes the window as its close
// box does: a run stops first, and a window without a run asks about
// unsaved changes as any close does.
namespace galvora {

struct Startdialog;

// Installs the handlers of the program without windows: a caught signal is
// turned into a cancel request at the run's next yield, until the run has
// taken it (the headless port's process_events and stop_taken).
void unterbrechung_abfangen();
// Installs the handlers of the window program: each interrupt is counted,
// and a byte written to `wake` (a pipe's end the window's thread watches)
// wakes the window's thread, which then calls fenster_unterbrechen.
void fensterunterbrechung_abfangen(int wake);
// Puts the default handlers back.
void unterbrechung_freigeben();

// True once an interrupt arrived.
bool unterbrechung_empfangen();
// An interrupt the run has not taken yet: whatever works long gives way.
bool unterbrechung_offen();
// The run has taken the interrupts so far: only a later one stops it again.
void unterbrechung_genommen();

// The window program's answer to an interrupt, on the window's thread: the
// window closes as its close box closes it. A run in progress, or a batch
// run still to come, is stopped first and counts as interrupted.
void fenster_unterbrechen(Startdialog& window);
// True once an interrupt stopped a run of the window program (or the batch
// run it was started for).
bool fensterlauf_unterbrochen();

}  // namespace galvora
