#pragma once
// The run's thread waiting for its workers. In the window program the run
// goes on the window's own thread: while it waits for a worker (a large
// picture taken ahead, the check of the pictures before the run), the window
// system gets its turn every few milliseconds, so that the window answers
// the user (the stop button, the close box) and a screen reader's questions
// however long the picture takes, not only between pictures.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "generation/run_port.h"

namespace galvora {

// How long the run's thread waits at most before the window's events have
// their turn again.
inline constexpr std::chrono::milliseconds kYieldInterval{10};

// Waits on `changed`, with `lock` held, until `done` holds; every
// kYieldInterval the lock is let go and abbruch_pruefen() lets the window
// system process what is pending.
template <class Done>
void wait_yielding(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Done done) {
    auto next = std::chrono::steady_clock::now() + kYieldInterval;
    while (!done()) {
        changed.wait_until(lock, next);
        if (std::chrono::steady_clock::now() < next) continue;
        lock.unlock();
        abbruch_pruefen();
        lock.lock();
        next = std::chrono::steady_clock::now() + kYieldInterval;
    }
}

}  // namespace galvora
