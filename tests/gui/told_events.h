#pragma once
// What a screen reader is told as it happens: the accessibility framework
// switched on as a screen reader switches it on, and the events the windows
// send meanwhile; and whether a screen reader walking the tree down from a
// window finds an object.
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/window_thread.h"

namespace galvora::testing {

// The platform's switch of the accessibility framework, which a screen
// reader turns on (over the desktop's accessibility bus) when it starts:
// only then do the windows tell what happens as it happens.
inline QPlatformAccessibility* accessibility_switch() {
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform != nullptr ? platform->accessibility() : nullptr;
}

// What a screen reader is told as it happens, while this lives: the events
// the windows send, each as it stood when it was sent, and the windows
// made active.
class ToldEvents {
public:
    // The platform's bridge tells a screen reader that a window became
    // active ("window:activate") when the toolkit makes one of its top-level
    // windows active for the window system; kept among the events as one of
    // this type, of the window.
    static constexpr auto kWindowActivated = static_cast<QAccessible::Event>(0x7F01);

    struct Event {
        QAccessible::Event type;
        QPointer<QObject> object;
        QAccessible::Role role;
        std::string name;
        QPointer<QObject> parent;  // the object of the told one's parent
        QAccessible::State state;  // the told one's, as it stood
        QAccessible::State changed;  // what a state change changed
        QPointer<QObject> source;  // the object that told it (a view, of one of its items)
        int child = -1;  // the item of the source the event is of, or -1
    };

    ToldEvents() {
        current = this;
        before_ = QAccessible::installUpdateHandler(&record);
        qApp->installEventFilter(&activations_);
        if (QPlatformAccessibility* on = accessibility_switch()) on->setActive(true);
        EXPECT_TRUE(QAccessible::isActive()) << "the accessibility framework cannot be switched on";
    }
    ~ToldEvents() {
        if (QPlatformAccessibility* on = accessibility_switch()) on->setActive(false);
        QAccessible::installUpdateHandler(before_);
        current = nullptr;
    }
    ToldEvents(const ToldEvents&) = delete;
    ToldEvents& operator=(const ToldEvents&) = delete;

    // How many events of the type were told of the object.
    size_t count(QAccessible::Event type, const QObject* object) const {
        size_t told = 0;
        for (const Event& e : events) told += e.type == type && e.object == object ? 1 : 0;
        return told;
    }

    // The last event of the type, if any.
    const Event* last(QAccessible::Event type) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }

    std::vector<Event> events;

private:
    static void record(QAccessibleEvent* event) {
        QAccessibleInterface* told = event->accessibleInterface();
        if (current == nullptr || told == nullptr) return;
        QAccessibleInterface* parent = told->parent();
        QAccessible::State changed;
        if (event->type() == QAccessible::StateChanged)
            changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        current->events.push_back({event->type(), told->object(), told->role(),
                                   told->text(QAccessible::Name).toStdString(),
                                   parent != nullptr ? parent->object() : nullptr, told->state(), changed,
                                   event->object(), event->child()});
    }

    class Activations : public QObject {
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            // It sees the work a run's thread hands the window's thread too.
            gui::seen_on_window_thread(event);
            auto* window = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::WindowActivate && event->spontaneous() && current != nullptr &&
                window != nullptr && window->isWindow()) {
                QAccessibleInterface* told = QAccessible::queryAccessibleInterface(window);
                current->events.push_back({kWindowActivated, window,
                                           told != nullptr ? told->role() : QAccessible::Window,
                                           told != nullptr ? told->text(QAccessible::Name).toStdString() : "",
                                           nullptr, told != nullptr ? told->state() : QAccessible::State(),
                                           QAccessible::State(), window, -1});
            }
            return false;
        }
    };

    static inline ToldEvents* current = nullptr;
    QAccessible::UpdateHandler before_ = nullptr;
    Activations activations_;
};

// Whether a screen reader walking down from `top` finds `object`.
inline bool reaches(QAccessibleInterface* top, const QObject* object) {
    if (top == nullptr) return false;
    if (top->object() == object) return true;
    for (int i = 0; i < top->childCount(); ++i)
        if (reaches(top->child(i), object)) return true;
    return false;
}

}  // namespace galvora::testing
