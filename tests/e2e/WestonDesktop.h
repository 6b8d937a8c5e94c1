#pragma once
// The program as a Wayland client, on the compositor scripts/with-xvfb --weston runs on the
// X display: started with Qt's wayland platform and without the X display, and its windows
// found where the compositor put them. A Wayland client cannot be asked for its place on the
// screen (nor can any tool), so a window is found on a screenshot by its skin picture. The
// pointer and keys stay xdotool's on the X display: the compositor passes them on to the
// Wayland client under the pointer and to the focused one.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QResource>
#include <QString>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProgramProcess.h"
#include "tests/support/XDesktop.h"

namespace e2e {

// Whether a compositor runs on the X display (scripts/with-xvfb --weston).
inline bool westonRuns() { return std::getenv("WAYLAND_DISPLAY") != nullptr && std::getenv("DISPLAY") != nullptr; }

// Starts `command` as a Wayland client: Qt's wayland platform, no X display it could fall
// back on. The test itself keeps the display for xdotool.
inline bool startOnWayland(ProgramProcess& program, const std::vector<std::string>& command) {
    const std::string display = std::getenv("DISPLAY");
    ::unsetenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    const bool started = program.start(command);
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORM");
    return started;
}

// Makes the compositor's pointer stand where xdotool puts the X pointer. Weston's X11 backend
// moves its own pointer by the X pointer's relative motion, from wherever its pointer stood
// (the corner, at start); pushing both into the top-left corner, where both stop, brings them
// together, and from then on they move alike.
inline void alignPointer() {
    runQuiet("xdotool mousemove 640 512");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    runQuiet("xdotool mousemove 0 0");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// The skin bundle's picture `id` (":/skin/<id>.png" once the bundle at `rcc` is registered).
inline QImage skinPicture(const char* rcc, int id) {
    static const bool registered = QResource::registerResource(QString::fromUtf8(rcc));
    if (!registered)
        return {};
    return QImage(QStringLiteral(":/skin/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

namespace detail {

inline bool near(QRgb a, QRgb b) {
    constexpr int kTolerance = 6;  // the compositor's blending may round a channel
    return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

}  // namespace detail

// Where `picture` shows on `screen` (its top-left corner): the place where the most of a grid
// of its pixels match, and at least 70 % of them, since a window draws texts and states over
// parts of its picture. Pixels of the colour key (cut out of the window) are not compared.
inline std::optional<QPoint> findPicture(const QImage& screenshot, const QImage& picture, QRgb colourKey) {
    if (screenshot.isNull() || picture.isNull())
        return std::nullopt;
    const QImage screen = screenshot.convertToFormat(QImage::Format_RGB32);
    std::vector<QPoint> grid;
    for (int y = 2; y < picture.height(); y += 4)
        for (int x = 2; x < picture.width(); x += 4)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (colourKey & 0xFFFFFF))
                grid.push_back(QPoint(x, y));
    if (grid.size() < 64)
        return std::nullopt;
    // A quick look at a few points spread over the picture rules out almost every place.
    std::vector<QPoint> probe;
    for (std::size_t i = 0; i < grid.size(); i += grid.size() / 32)
        probe.push_back(grid[i]);
    // The points of `points` that differ at (ox, oy), counted up to `enough`.
    const auto misses = [&](const std::vector<QPoint>& points, int ox, int oy, std::size_t enough) {
        std::size_t n = 0;
        for (const QPoint& p : points)
            if (!detail::near(screen.pixel(ox + p.x(), oy + p.y()), picture.pixel(p)) && ++n >= enough)
                break;
        return n;
    };
    std::optional<QPoint> best;
    std::size_t fewest = grid.size() * 3 / 10;  // more misses than this is no match
    for (int oy = 0; oy + picture.height() <= screen.height(); ++oy)
        for (int ox = 0; ox + picture.width() <= screen.width(); ++ox) {
            if (misses(probe, ox, oy, probe.size() / 4 + 1) > probe.size() / 4)
                continue;
            // Windows are mostly plain dark: near the true place many places nearly match too.
            if (const std::size_t n = misses(grid, ox, oy, fewest); n < fewest) {
                fewest = n;
                best = QPoint(ox, oy);
            }
        }
    return best;
}

// The screen as a picture (ImageMagick's import), also kept in `file` when one is given.
inline QImage grabScreen(const std::string& file = {}) {
    const std::string path = file.empty() ? std::string("/tmp/kx30-e2e-screen-") + std::to_string(::getpid()) + ".png" : file;
    if (!runQuiet("import -window root " + path))
        return {};
    QImage screen(QString::fromStdString(path));
    if (file.empty())
        std::remove(path.c_str());
    return screen;
}

// The window showing `picture`, looked for until `timeout`.
inline std::optional<XWindow> waitForPicture(const QImage& picture, QRgb colourKey,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        if (const std::optional<QPoint> at = findPicture(grabScreen(), picture, colourKey))
            return XWindow{{}, at->x(), at->y(), picture.width(), picture.height()};
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

}  // namespace e2e
