#include "foundation/stop_check.h"

#include <atomic>

namespace galvora {

namespace {

std::atomic<bool (*)()> installed{nullptr};
std::atomic<bool (*)()> installed_asked{nullptr};
// The steady clock's count when the work after a taken stop ends; 0: none.
std::atomic<std::chrono::steady_clock::rep> deadline{0};

}  // namespace

void set_stop_check(bool (*check)()) { installed.store(check); }

bool stop_requested() {
    bool (*check)() = installed.load(std::memory_order_relaxed);
    return (check != nullptr && check()) || stop_deadline_passed();
}

void set_stop_asked_check(bool (*check)()) { installed_asked.store(check); }

bool stop_asked() {
    bool (*check)() = installed_asked.load(std::memory_order_relaxed);
    return (check != nullptr && check()) || stop_requested();
}

void set_stop_deadline(std::chrono::steady_clock::duration spare) {
    deadline.store((std::chrono::steady_clock::now() + spare).time_since_epoch().count());
}

void clear_stop_deadline() { deadline.store(0); }

bool stop_deadline_passed() {
    // Without a taken stop this is one load: the clock is read only after one.
    const auto until = deadline.load(std::memory_order_relaxed);
    return until != 0 && std::chrono::steady_clock::now().time_since_epoch().count() >= until;
}

}  // namespace galvora
