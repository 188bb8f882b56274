#include "foundation/stop_check.h"

#include <atomic>

namespace galvora {

namespace {

std::atomic<bool (*)()> installed{nullptr};

}  // namespace

void set_stop_check(bool (*check)()) { installed.store(check); }

bool stop_requested() {
    bool (*check)() = installed.load(std::memory_order_relaxed);
    return check != nullptr && check();
}

}  // namespace galvora
