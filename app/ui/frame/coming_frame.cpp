#include "ui/frame/coming_frame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace qlm {

#if QT_CONFIG(xcb)
namespace {

// How long the manager may take to answer (a loaded machine).
constexpr qint64 kAnswerMs = 2000;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property of `type` (empty when unset).
std::vector<uint32_t> Values(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

bool Contains(const std::vector<uint32_t>& values, uint32_t value) {
    for (uint32_t v : values)
        if (v == value) return true;
    return false;
}

}  // namespace
#endif

std::optional<QMargins> ComingWindowFrame(QWidget& window, bool maximized) {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* x = x11 ? x11->connection() : nullptr;
    if (!x || xcb_connection_has_error(x)) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    if (!screen) return std::nullopt;
    // Only a manager that says it answers is asked: without one nobody would.
    const xcb_atom_t request = Atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    if (!Contains(Values(x, screen->root, Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM), request)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = Atom(x, "_NET_FRAME_EXTENTS");
    // The manager frames a maximized window differently (no borders, as a
    // rule): it reads the state the window will be shown in.  Qt writes the
    // same state again as it shows the window.
    if (maximized) {
        const xcb_atom_t states[] = {Atom(x, "_NET_WM_STATE_MAXIMIZED_VERT"), Atom(x, "_NET_WM_STATE_MAXIMIZED_HORZ")};
        xcb_change_property(x, XCB_PROP_MODE_APPEND, id, Atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(x, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);
    QElapsedTimer waited;
    waited.start();
    do {
        // Left, right, top, bottom.
        const std::vector<uint32_t> frame = Values(x, id, extents, XCB_ATOM_CARDINAL);
        if (frame.size() == 4) {
            // A frame half as wide as the screen is no estimate to lay out by.
            const uint32_t limit = std::min(screen->width_in_pixels, screen->height_in_pixels) / 2u;
            if (std::any_of(frame.begin(), frame.end(), [limit](uint32_t side) { return side >= limit; }))
                return std::nullopt;
            return QMargins(static_cast<int>(frame[0]), static_cast<int>(frame[2]), static_cast<int>(frame[1]),
                            static_cast<int>(frame[3]));
        }
        QThread::msleep(5);
    } while (waited.elapsed() < kAnswerMs);
#else
    (void)window;
    (void)maximized;
#endif
    return std::nullopt;
}

}  // namespace qlm
