#pragma once
// What the whole-program tests do on the X display as a user would, through the desktop's
// own tools: xdotool, xwininfo and ImageMagick's import. Every command is bounded in time.
#include <QImage>
#include <QRect>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// The main window's size; its message boxes carry the same name but not this size.
inline constexpr int kMainWidth = 1170;
inline constexpr int kMainHeight = 680;

// Runs a shell command and returns what it printed on stdout.
inline std::string capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(("timeout 20 " + command).c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// Runs a shell command with its output dropped; whether it succeeded.
inline bool runQuiet(const std::string& command) {
    return std::system(("timeout 20 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// A top-level window and where it is on the screen.
struct XWindow {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
    bool isMain() const { return width == kMainWidth && height == kMainHeight; }
};

// The window's place, or nothing once it is gone.
inline std::optional<XWindow> windowGeometry(const std::string& id) {
    const std::string text = capture("xwininfo -id " + id + " 2>/dev/null");
    const auto field = [&](const char* name) {
        const auto at = text.find(name);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(name));
    };
    XWindow w{id, field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
              field("Height:")};
    if (w.width <= 0)
        return std::nullopt;
    return w;
}

// The visible windows whose name matches the regular expression `name`.
inline std::vector<XWindow> visibleWindows(const std::string& name) {
    std::vector<XWindow> found;
    std::istringstream ids(capture("xdotool search --onlyvisible --name '" + name + "' 2>/dev/null"));
    for (std::string id; std::getline(ids, id);)
        if (auto w = windowGeometry(id))
            found.push_back(*w);
    return found;
}

// The first visible window named `name` for which `pred` holds, looked for until `timeout`.
template <typename Pred>
std::optional<XWindow> waitForWindow(const std::string& name, Pred pred, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        for (const XWindow& w : visibleWindows(name))
            if (pred(w))
                return w;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

// Whether two pictures differ anywhere in `rect` (false when either is missing).
// Moves the pointer to (x, y) of window w and lets the window see the move; then clicks
// there, as a user's click does. The pauses give the program time to answer each step.
inline void pointAt(const XWindow& w, int x, int y) {
    runQuiet("xdotool mousemove " + std::to_string(w.x + x) + " " + std::to_string(w.y + y));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}
inline void clickAt(const XWindow& w, int x, int y) {
    pointAt(w, x, y);
    runQuiet("xdotool click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

inline bool differs(const QImage& a, const QImage& b, const QRect& rect) {
    if (a.isNull() || b.isNull())
        return false;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

}  // namespace e2e
