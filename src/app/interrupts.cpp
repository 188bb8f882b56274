#include "app/interrupts.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "app/main_window.h"
#include "app/main_window_view.h"
#include "foundation/messages.h"
#include "foundation/stop_check.h"

namespace galvora {

namespace {

// The interrupts caught so far, and of them those a run has taken: one
// taken stops the making of the pictures, and the pages of what was made
// still follow; one more stops those too. Counted by the handler and read by
// every test of the stop, on any thread.
std::atomic<long> interrupted{0};
std::atomic<long> taken{0};
static_assert(std::atomic<long>::is_always_lock_free, "the interrupt handler needs a lock-free counter");
// Where the handler wakes the window's thread; -1: no window.
std::atomic<int> wake_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the interrupt handler needs a lock-free descriptor");

// A run of the window program stopped by an interrupt; the window's thread alone.
bool window_run_interrupted = false;

extern "C" void on_interrupt(int) {
    const int saved = errno;
    interrupted.fetch_add(1);
    // A full pipe already holds a wake-up.
    if (const int fd = wake_fd.load(); fd >= 0) {
        const char byte = 1;
        const ssize_t written = ::write(fd, &byte, 1);
        (void)written;
    }
    errno = saved;
}

void install(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A read or wait the signal comes into goes on; the run's own tests see it.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void unterbrechung_abfangen() {
    install(on_interrupt);
    // Whatever works long (a file read, a script, a pattern search, a
    // query) gives way too, between its steps.
    set_stop_check(unterbrechung_offen);
}

void fensterunterbrechung_abfangen(int wake) {
    window_run_interrupted = false;
    wake_fd.store(wake);
    install(on_interrupt);
}

void unterbrechung_freigeben() {
    install(SIG_DFL);
    wake_fd.store(-1);
}

bool unterbrechung_empfangen() { return interrupted.load(std::memory_order_relaxed) != 0; }

bool unterbrechung_offen() { return interrupted.load(std::memory_order_relaxed) > taken.load(std::memory_order_relaxed); }

void unterbrechung_genommen() { taken.store(interrupted.load()); }

void fenster_unterbrechen(Startdialog& window) {
    if (window.RunInProgress || batchmodus) window_run_interrupted = true;
    // A batch run whose window is still loading does not begin; one under
    // way stops as at a close.
    batchmodus = false;
    if (window.ansicht != nullptr) window.ansicht->schliessen_nachholen();
}

bool fensterlauf_unterbrochen() { return window_run_interrupted; }

}  // namespace galvora
