#pragma once
// The monkey's own connection to the X display: which top-level windows a process has, in
// stacking order, with their names, types and transient-for parents; and the _NET_WM_PING
// round trip, which a Qt window answers from its GUI thread's event loop, so an answer says
// that loop still runs.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace monkey {

struct TopWindow {
    std::uint32_t id = 0;
    bool mapped = false;
    bool overrideRedirect = false;  // menus and tooltips
    int x = 0, y = 0, width = 0, height = 0;
    std::string name;               // _NET_WM_NAME, else WM_NAME
    std::string type;               // the last part of _NET_WM_WINDOW_TYPE: "NORMAL", "DIALOG", "POPUP_MENU" ...
    std::uint32_t pid = 0;          // _NET_WM_PID, 0 when not set
    std::uint32_t transientFor = 0; // WM_TRANSIENT_FOR, 0 when not set
    bool advertisesPing = false;    // _NET_WM_PING in WM_PROTOCOLS
};

class XSession {
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Connects to DISPLAY; false with `error` set when it cannot.
    bool open(std::string& error);
    // The root's children, bottom first, with `pid` (every one when pid is 0).
    std::vector<TopWindow> topLevels(std::uint32_t pid);
    // Whether the window still exists.
    bool exists(std::uint32_t window);
    // Sends _NET_WM_PING to `window` and waits for the answer sent back to the root; false
    // when none came within `timeout`.
    bool ping(std::uint32_t window, std::chrono::milliseconds timeout);

private:
    xcb_atom_t atom(const char* name);
    std::string textProperty(std::uint32_t window, xcb_atom_t property);
    std::vector<std::uint32_t> cardinals(std::uint32_t window, xcb_atom_t property, xcb_atom_t type);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint32_t pingSerial_ = 0;
    xcb_atom_t wmProtocols_ = 0, netWmPing_ = 0, netWmPid_ = 0, netWmName_ = 0, utf8_ = 0, windowType_ = 0;
};

}  // namespace monkey
