/*
 * Turns a window manager's delete request for the main window into a queued close of that window
 * while a modal widget is active. `hear_window_manager_close` installs one `CloseRequests` filter
 * on the X11 connection. The filter looks at each raw xcb event before Qt does. It picks out
 * `WM_PROTOCOLS` client messages that carry `WM_DELETE_WINDOW` and name the main window's id.
 */
#include "gui/window_manager_close.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace galvora::gui {

namespace {

// Returns XCB_ATOM_NONE when the server gives no reply. The reply is allocated by xcb and is freed
// here once its atom is copied.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    std::free(reply);
    return found;
}

class CloseRequests : public QAbstractNativeEventFilter {
public:
    CloseRequests(QWidget& window, xcb_connection_t* connection)
        : window_(&window),
          protocols_(atom(connection, "WM_PROTOCOLS")),
          delete_window_(atom(connection, "WM_DELETE_WINDOW")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || window_ == nullptr) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Masking with 0x7f clears the bit X sets on events delivered through SendEvent, which is
        // how window managers send this message.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->format != 32 || request->type != protocols_ || request->data.data32[0] != delete_window_ ||
            request->window != static_cast<xcb_window_t>(window_->winId()))
            return false;
        // Without a box over it the window hears the close itself.
        if (QApplication::activeModalWidget() == nullptr) return false;
        // The close is queued so it runs after this filter returns. The QPointer copy makes it
        // skip a window that was destroyed in the meantime.
        QPointer<QWidget> window = window_;
        QMetaObject::invokeMethod(
            window, [window] { if (window != nullptr) window->close(); }, Qt::QueuedConnection);
        // Returning false lets Qt go on handling the event as it would anyway.
        return false;
    }

private:
    QPointer<QWidget> window_;
    xcb_atom_t protocols_;
    xcb_atom_t delete_window_;
};

}  // namespace

void hear_window_manager_close(QWidget& main_window) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    // Only one filter is kept: a later call removes and deletes the earlier one before installing
    // its own.
    static CloseRequests* installed = nullptr;
    if (installed != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(installed);
        delete installed;
    }
    installed = new CloseRequests(main_window, x11->connection());
    QCoreApplication::instance()->installNativeEventFilter(installed);
}

}  // namespace galvora::gui
