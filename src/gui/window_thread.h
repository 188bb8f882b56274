#pragma once
// Work that belongs to the window's thread, asked for from another one. A
// run goes on a thread of its own while the window answers the user and a
// screen reader; what it shows (the status text, the bars, a message box)
// is done on the window's thread, and the run waits until it is done, so
// that it sees the answer and everything comes in the order the run asked.
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace galvora::gui {

// True on the window's thread, and where there is no application object.
inline bool is_window_thread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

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
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                try {
                    result.emplace(work());
                } catch (...) {
                    failed = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (failed) std::rethrow_exception(failed);
        return std::move(*result);
    }
}

}  // namespace galvora::gui
