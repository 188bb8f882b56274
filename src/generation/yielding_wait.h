#pragma once
// The run's thread waiting for its workers (a large picture taken ahead,
// the check of the pictures before the run): every few milliseconds it
// looks whether a stop was asked for or the time a taken stop leaves has
// passed, and lets the port process what is pending, so that a stop ends the
// wait however long the picture takes.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "generation/run_port.h"

namespace galvora {

// How long the run's thread waits at most before it looks for a stop again.
inline constexpr std::chrono::milliseconds kYieldInterval{10};

// Waits on `changed`, with `lock` held, until `done` holds; every
// kYieldInterval the lock is let go and abbruch_pruefen() is asked.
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
