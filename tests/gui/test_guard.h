#pragma once
// No window test waits for ever. A test still going long after the slowest
// test would have ended on a busy machine has failed: the guard says so,
// closes every modal and popup window then open (and again each second), so
// that what waits for them goes on, and a test that waits for something
// else gives up. The limit only ends a test that would not end; no test
// depends on how long the machine takes.
#include <chrono>
#include <functional>

namespace galvora::testing {

// How long a window test may go on before the guard ends it.
inline constexpr int kTestGuardMinutes = 15;

// True once the guard has ended the test running.
bool test_given_up();

// Processes the window's events, waiting for them, until `done` holds,
// however long the machine takes; false when the guard ended the test
// first.
bool wait_until(const std::function<bool()>& done);

// The same, for at most `limit`: false when `done` did not come to hold by
// then. For a wait that ends a test which would hang (a window that never
// closes) long before the guard: the limit lies far beyond what the slowest
// machine takes, so no test fails because the machine is busy.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace galvora::testing
