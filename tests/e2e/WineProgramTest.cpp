// The Windows program KelvaneX30.exe under Wine in a real window on this test's own Xvfb, the
// Linux emulator over TCP as the keyboard (Wine has no Unix-domain sockets), xdotool as the
// user. Needs the Windows build: scripts/windows-test runs it with KX30_WINDOWS_BIN (the folder
// of the .exe files) and KX30_WINE set; without them it skips. Screenshots go to
// screenshots/wine-*.png in the build folder.

#include "EmulatorProcess.h"
#include "ProgramProcess.h"
#include "XDesktop.h"

#include "mainwindow/MainWindowItems.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::runQuiet;
using Window = e2e::XWindow;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void screenshot(const std::string& step) {
    std::filesystem::path dir = KX30_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    runQuiet("import -window root " + (dir / ("wine-" + step + ".png")).string());
}

void clickItem(const Window& w, int id) {
    for (const SkinItem& item : kMainWindowItems) {
        if (item.id != id || item.textOnly)
            continue;
        const int x = w.x + (item.rect.left + item.rect.right) / 2;
        const int y = w.y + (item.rect.top + item.rect.bottom) / 2;
        runQuiet("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
        std::this_thread::sleep_for(300ms);
        runQuiet("xdotool click 1");
        std::this_thread::sleep_for(300ms);
        return;
    }
    ADD_FAILURE() << "no main window item " << id;
}


class WineProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        bin_ = env("KX30_WINDOWS_BIN");
        wine_ = env("KX30_WINE");
        if (bin_.empty() || wine_.empty())
            GTEST_SKIP() << "run by scripts/windows-test (KX30_WINDOWS_BIN, KX30_WINE)";
        if (env("DISPLAY").empty())
            GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
        if (!std::filesystem::exists(bin_ + "/KelvaneX30.exe"))
            GTEST_SKIP() << "the Windows build has no program (KX30_WIN_GUI=0)";
    }

    std::string bin_;
    std::string wine_;
};

TEST_F(WineProgramTest, ShowsItsShapedWindowAndWritesTheKeysToTheEmulator) {
    kx30test::EmulatorProcess emulator;
    // It points KELVANE_X30_EMULATOR at its tcp:127.0.0.1:PORT, which Wine hands on.
    ASSERT_TRUE(emulator.start({.args = {}, .tcp = true})) << emulator.error();
    e2e::ProgramProcess program;
    const auto started = Clock::now();
    ASSERT_TRUE(program.start({wine_, bin_ + "/KelvaneX30.exe"}));
    // Wine's first start in a prefix takes its time.
    const auto main = e2e::waitForWindow("^KelvaneX30$", [](const Window& w) { return w.isMain(); }, 90s);
    ASSERT_TRUE(main) << "no main window under Wine";
    std::printf("first window after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count()));
    std::this_thread::sleep_for(1500ms);
    screenshot("01-main");

    clickItem(*main, kMainWriteKeys);
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 30s).empty());
    EXPECT_EQ(emulator.waitForEvent("keys-written", 30s), "keys-written 174");
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 30s).empty());
    const auto done = e2e::waitForWindow("^KelvaneX30$", [](const Window& w) { return !w.isMain(); }, 30s);
    ASSERT_TRUE(done) << "no message after WriteKeys";
    screenshot("02-writekeys-ok");
    runQuiet("xdotool windowfocus --sync " + done->id);
    runQuiet("xdotool key Return");
    std::this_thread::sleep_for(500ms);

    clickItem(*main, kMainExit);
    EXPECT_EQ(program.waitForExit(30s), 0);
}

}  // namespace
