// How faithfully the key dialog's macro recorder keeps the pauses between key strokes while
// its GUI thread is busy. xdotool types strokes with known pauses (its own exact sleeps, its
// key delay off) on the X display; the real dialog records them as a macro through the
// capture its platform gives it (the X keyboard grab on xcb, the window's own key events on
// wayland); meanwhile a timer keeps the GUI thread busy for 5 to 60 ms at a time, so the keys
// reach it late and in bunches. Each recorded delay is compared with the pause typed:
//   event_clock_*: the delays as recorded, from the events' own time stamps;
//   ui_arrival_*:  the delays the GUI thread's arrival times would give (how they were measured
//                  before), shown for comparison;
// as the median and 99th percentile of |recorded - typed| in milliseconds over every pause.
// The typed pause is xdotool's sleep; what xdotool itself adds per stroke (one request to the
// server) counts as error.
//
// Run (X keyboard grab):
//   scripts/with-xvfb -- build/bin/kx30-bench-capture --benchmark_format=json
// Run (Wayland, the window's own keys):
//   scripts/with-xvfb --weston -- env QT_QPA_PLATFORM=wayland build/bin/kx30-bench-capture --benchmark_format=json
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QResource>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "hwi/HwiSinks.h"
#include "keymap/CVelaDialogKeyMapSettings.h"
#include "keymap/KeyCapture.h"
#include "keymap/KeyMapItems.h"
#include "model/KeyboardConfiguration.h"
#include "shell/SkinResources.h"
#include "tests/keymap/WatchedLibraryCapture.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 4;
constexpr int kStrokesPerRound = 30;  // 60 events and 59 delays: within a macro's 127 entries
constexpr int kMinPauseMs = 15, kMaxPauseMs = 300;  // below the desktops' auto-repeat delay

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const double rank = p * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(rank));
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (rank - static_cast<double>(low));
}

// Runs xdotool with `args` while the GUI thread goes on; false when it failed or outlived
// `timeout` (it is killed then).
bool typeWithXdotool(const std::vector<std::string>& args, std::chrono::milliseconds timeout) {
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    const auto end = Clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Errors {
    std::vector<double> eventClock, uiArrival;
};

// One round: Record, the strokes typed with `pauses` between the 60 events, Stop; the
// recorded delays against the pauses.
// When the GUI thread got each key: right after the dialog's own queued call for it.
using Arrivals = std::vector<Clock::time_point>;

bool recordRound(CVelaDialogKeyMapSettings& dialog, Arrivals& arrivals, const std::vector<int>& pauses,
                 Errors& errors) {
    // The Record button, clicked as Qt would deliver the user's click.
    const auto clickRecord = [&] {
        for (const SkinItem& item : kKeyMapItems)
            if (item.id == kKeyMapMacroRecord && !item.textOnly) {
                QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                                  QPoint((item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2));
                return;
            }
    };
    arrivals.clear();
    clickRecord();
    if (dialog.editor().recording() != Recording::Macro)
        return false;

    std::vector<std::string> args;
    const auto sleep = [&](int ms) {
        args.push_back("sleep");
        args.push_back(std::to_string(ms / 1000.0));
    };
    for (int s = 0; s < kStrokesPerRound; ++s) {
        const std::string key(1, static_cast<char>('a' + s % 26));
        if (s > 0)
            sleep(pauses[static_cast<std::size_t>(2 * s - 1)]);
        args.insert(args.end(), {"keydown", "--delay", "0", key});
        sleep(pauses[static_cast<std::size_t>(2 * s)]);
        args.insert(args.end(), {"keyup", "--delay", "0", key});
    }
    const bool typed = typeWithXdotool(args, std::chrono::seconds(60));
    // What is still queued behind the busy thread arrives now (at most 2 s).
    QElapsedTimer drain;
    drain.start();
    while (arrivals.size() < 2 * kStrokesPerRound && drain.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    clickRecord();  // stop
    const std::vector<std::string>& entries = dialog.editor().macroRecord().items();
    if (!typed || entries.size() != 4 * kStrokesPerRound - 1 || arrivals.size() != 2 * kStrokesPerRound) {
        std::fprintf(stderr, "round incomplete: typed %d, %zu entries, %zu keys arrived\n", typed ? 1 : 0,
                     entries.size(), arrivals.size());
        return false;
    }
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        int recorded = -1;
        std::sscanf(entries[2 * i + 1].c_str(), "<%d ms>", &recorded);
        errors.eventClock.push_back(std::abs(recorded - pauses[i]));
        const double arrivalGap =
            std::chrono::duration<double, std::milli>(arrivals[i + 1] - arrivals[i]).count();
        errors.uiArrival.push_back(std::abs(std::clamp(std::floor(arrivalGap), 0.0, 6000.0) - pauses[i]));
    }
    return true;
}

struct Setup {
    KeyboardConfiguration configuration;
    SkinResources* skin = nullptr;
};
Setup* setup = nullptr;

void recordingFidelity(benchmark::State& state) {
    KeyboardConfiguration& configuration = setup->configuration;
    Arrivals arrivals;
    WatchedLibraryCapture capture(LibraryKeyCapture::windowKeysOn(QGuiApplication::platformName().toStdString()),
                                  [&arrivals](std::uint32_t, std::uint32_t, std::uint32_t) {
                                      QMetaObject::invokeMethod(
                                          qApp, [&arrivals] { arrivals.push_back(Clock::now()); }, Qt::QueuedConnection);
                                  });
    CVelaDialogKeyMapSettings dialog(configuration, *setup->skin);
    dialog.setKeyCapture(&capture);
    dialog.showPage(1);  // Macro
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog, 10000)) {
        state.SkipWithError("the dialog did not show");
        return;
    }
    dialog.activateWindow();
    QTest::qWait(500);

    // The GUI thread busy now and then for 5..60 ms, as a thread painting or loading would be.
    std::mt19937 random(20);
    std::uniform_int_distribution<int> busyMs(5, 60);
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [&] {
        const auto until = Clock::now() + std::chrono::milliseconds(busyMs(random));
        while (Clock::now() < until) {
        }
    });
    busy.start(20);

    std::uniform_int_distribution<int> pauseMs(kMinPauseMs, kMaxPauseMs);
    Errors errors;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            std::vector<int> pauses(2 * kStrokesPerRound - 1);
            for (int& p : pauses)
                p = pauseMs(random);
            if (!recordRound(dialog, arrivals, pauses, errors)) {
                state.SkipWithError("a round was not recorded whole (see stderr)");
                return;
            }
        }
    }
    busy.stop();
    state.counters["pauses"] = static_cast<double>(errors.eventClock.size());
    state.counters["event_clock_median_ms"] = percentile(errors.eventClock, 0.5);
    state.counters["event_clock_p99_ms"] = percentile(errors.eventClock, 0.99);
    state.counters["ui_arrival_median_ms"] = percentile(errors.uiArrival, 0.5);
    state.counters["ui_arrival_p99_ms"] = percentile(errors.uiArrival, 0.99);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!QResource::registerResource(QStringLiteral(KX30_SKIN_BUNDLE))) {
        std::fprintf(stderr, "no skin bundle at %s\n", KX30_SKIN_BUNDLE);
        return 1;
    }
    SkinResources skin;
    skin.loadBitmaps();
    Setup s;
    s.skin = &skin;
    s.configuration.buildKeyCatalogue();
    s.configuration.clearConfiguration();
    s.configuration.currentKey = 30;
    KeyEventList list(9);
    list.append("Bench", KeyEventList(9));
    s.configuration.predefinedMacros = list;
    setup = &s;

    const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    benchmark::RegisterBenchmark(wayland ? "RecordingFidelity/wayland_window_keys" : "RecordingFidelity/x11_grab",
                                 recordingFidelity)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setup = nullptr;
    return 0;
}
