#pragma once
// Work that belongs to the window's thread, asked for from another one. A
// run goes on a thread of its own while the window answers the user and a
// screen reader; what it shows (the status text, the bars, a message box)
// is done on the window's thread, and the run waits until it is done, so
// that it sees the answer and everything comes in the order the run asked.
//
// The work is handed over as an event of its own to an object that lives on
// the window's thread. Whatever the handing thread wrote before is seen by
// the work, and whatever the work wrote is seen by a thread that waited for
// it: the toolkit's event queue and a lock see to that, and the race checker
// (which does not see inside the toolkit's libraries) is told so at the one
// place the work changes hands.
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace galvora::gui {

// True on the window's thread, and where there is no application object.
inline bool is_window_thread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

// Hands `work` to the window's thread, which does it the next time it looks
// at its events, and returns at once (also on the window's thread). Work is
// done in the order it was handed over. It must not throw.
void later_on_window_thread(std::function<void()> work);

// For a filter of every event of the application, which looks at an event
// before the object it is for: called first, it lets the race checker know
// that an event handed over from another thread is the window's thread's
// now (nothing in other builds).
void seen_on_window_thread(const QEvent* event);

// Runs `work` on the window's thread and gives what it returns; from
// another thread it waits until the window's thread has done it. What
// `work` throws is thrown here.
template <class Work>
std::invoke_result_t<Work&> on_window_thread(Work&& work) {
    using Result = std::invoke_result_t<Work&>;
    if (is_window_thread()) return work();
    if constexpr (std::is_void_v<Result>) {
        on_window_thread([&] {
            work();
            return true;
        });
    } else {
        std::optional<Result> result;
        std::exception_ptr failed;
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        later_on_window_thread([&] {
            try {
                result.emplace(work());
            } catch (...) {
                failed = std::current_exception();
            }
            // The waiting thread goes on (and its lock and condition go)
            // only once this scope has let go of them.
            const std::lock_guard<std::mutex> hold(lock);
            done = true;
            finished.notify_one();
        });
        std::unique_lock<std::mutex> hold(lock);
        finished.wait(hold, [&] { return done; });
        if (failed) std::rethrow_exception(failed);
        return std::move(*result);
    }
}

}  // namespace galvora::gui
