#include "gui/window_thread.h"

#include <QEvent>
#include <QObject>

// The race checker does not see the toolkit's event queue hand an event from
// one thread to another; these tell it (and nothing in other builds).
#if defined(__SANITIZE_THREAD__)
#define GALVORA_RACE_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define GALVORA_RACE_CHECKER 1
#endif
#endif
#ifdef GALVORA_RACE_CHECKER
#include <sanitizer/tsan_interface.h>
#endif

namespace galvora::gui {

namespace {

// Everything the handing thread did before it handed the event over comes
// before everything the window's thread does with it.
void handed_over(void* event) {
#ifdef GALVORA_RACE_CHECKER
    __tsan_release(event);
#else
    (void)event;
#endif
}

void taken_over(const void* event) {
#ifdef GALVORA_RACE_CHECKER
    __tsan_acquire(const_cast<void*>(event));
#else
    (void)event;
#endif
}

const QEvent::Type kWindowWork = static_cast<QEvent::Type>(QEvent::registerEventType());

class WindowWork final : public QEvent {
public:
    explicit WindowWork(std::function<void()> work) : QEvent(kWindowWork), work_(std::move(work)) {}
    // Also one never done: the toolkit deletes what is left when the
    // program ends, on the window's thread.
    ~WindowWork() override { taken_over(this); }
    void run() { work_(); }

private:
    std::function<void()> work_;
};

// Does the work of the events handed to it, on the window's thread.
class WindowDoor final : public QObject {
public:
    bool event(QEvent* event) override {
        // Before the event is looked at: telling the checker about an event
        // that is not handed over says nothing.
        taken_over(event);
        if (event->type() != kWindowWork) return QObject::event(event);
        static_cast<WindowWork*>(event)->run();
        return true;
    }
};

QObject& window_door() {
    // Made on whichever thread asks first, then handed to the window's
    // thread; it lasts as long as the program.
    static WindowDoor* door = [] {
        auto* made = new WindowDoor;
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return *door;
}

}  // namespace

void later_on_window_thread(std::function<void()> work) {
    // The door first: the window's thread sees it made once it takes the event.
    QObject& door = window_door();
    auto* event = new WindowWork(std::move(work));
    handed_over(event);
    QCoreApplication::postEvent(&door, event);
}

void seen_on_window_thread(const QEvent* event) { taken_over(event); }

}  // namespace galvora::gui
