#include "XSession.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace monkey {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r) {
    return Reply<T>(r, &std::free);
}

}  // namespace

XSession::~XSession() {
    if (connection_)
        xcb_disconnect(connection_);
}

bool XSession::open(std::string& error) {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (!connection_ || xcb_connection_has_error(connection_)) {
        error = "cannot connect to the X display";
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
    // Qt sends its answers to pings to the root for the clients that select the root's
    // structure notes (or take its redirect, which is a window manager's, not ours).
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    wmProtocols_ = atom("WM_PROTOCOLS");
    netWmPing_ = atom("_NET_WM_PING");
    netWmPid_ = atom("_NET_WM_PID");
    netWmName_ = atom("_NET_WM_NAME");
    utf8_ = atom("UTF8_STRING");
    windowType_ = atom("_NET_WM_WINDOW_TYPE");
    xcb_flush(connection_);
    return true;
}

xcb_atom_t XSession::atom(const char* name) {
    auto r = reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::string XSession::textProperty(std::uint32_t window, xcb_atom_t property) {
    auto r = reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!r || r->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

std::vector<std::uint32_t> XSession::cardinals(std::uint32_t window, xcb_atom_t property, xcb_atom_t type) {
    auto r = reply(
        xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, property, type, 0, 32), nullptr));
    if (!r || r->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(r.get()) / 4);
}

std::vector<TopWindow> XSession::topLevels(std::uint32_t pid) {
    std::vector<TopWindow> found;
    auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        TopWindow w;
        w.id = children[i];
        const auto pids = cardinals(w.id, netWmPid_, XCB_ATOM_CARDINAL);
        w.pid = pids.empty() ? 0 : pids.front();
        if (pid != 0 && w.pid != pid)
            continue;
        auto attributes = reply(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w.id), nullptr));
        auto geometry = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, w.id), nullptr));
        if (!attributes || !geometry)
            continue;  // gone meanwhile
        w.mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        w.overrideRedirect = attributes->override_redirect;
        w.x = geometry->x;
        w.y = geometry->y;
        w.width = geometry->width;
        w.height = geometry->height;
        w.name = textProperty(w.id, netWmName_);
        if (w.name.empty())
            w.name = textProperty(w.id, XCB_ATOM_WM_NAME);
        const auto transient = cardinals(w.id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        w.transientFor = transient.empty() ? 0 : transient.front();
        // The first of the standard types (Qt puts a KDE type before it on frameless windows).
        for (std::uint32_t type : cardinals(w.id, windowType_, XCB_ATOM_ATOM)) {
            auto name = reply(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, type), nullptr));
            if (!name)
                continue;
            const std::string text(xcb_get_atom_name_name(name.get()),
                                   static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
            const std::string prefix = "_NET_WM_WINDOW_TYPE_";
            if (text.rfind(prefix, 0) == 0) {
                w.type = text.substr(prefix.size());
                break;
            }
        }
        for (std::uint32_t protocol : cardinals(w.id, wmProtocols_, XCB_ATOM_ATOM))
            w.advertisesPing = w.advertisesPing || protocol == netWmPing_;
        found.push_back(std::move(w));
    }
    return found;
}

bool XSession::exists(std::uint32_t window) {
    auto attributes =
        reply(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return attributes != nullptr;
}

bool XSession::ping(std::uint32_t window, std::chrono::milliseconds timeout) {
    const std::uint32_t serial = ++pingSerial_;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = wmProtocols_;
    event.data.data32[0] = netWmPing_;
    event.data.data32[1] = serial;  // stands for the time stamp; it comes back as it went
    event.data.data32[2] = window;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);

    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
            auto e = reply(raw);
            if ((e->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
                continue;  // the root's map and configure notes
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
            if (m->type == wmProtocols_ && m->data.data32[0] == netWmPing_ && m->data.data32[1] == serial)
                return true;
        }
        if (xcb_connection_has_error(connection_))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    }
}

}  // namespace monkey
