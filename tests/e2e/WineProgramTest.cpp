// The Windows program KelvaneX30.exe under Wine in a real window on this test's own Xvfb, the
// Linux emulator over TCP as the keyboard (Wine has no Unix-domain sockets), xdotool as the
// user. Needs the Windows build: scripts/windows-test runs it with KX30_WINDOWS_BIN (the folder
// of the .exe files), KX30_WINE and KX30_WINDOWS_INSTALLER (the NSIS installer) set; without
// them it skips. Screenshots go to screenshots/wine-*.png in the build folder.

#include "KeyboardReadBack.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/XDesktop.h"
#include "tests/support/EmulatorProcess.h"

#include "keymap/KeyMapItems.h"
#include "mainwindow/MainWindowItems.h"
#include "model/KeyTable.h"
#include "transfer/FirmwareItems.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

template <typename Items>
void clickItemOf(const Items& items, const Window& w, int id) {
    for (const SkinItem& item : items) {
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
    ADD_FAILURE() << "no item " << id;
}

void clickItem(const Window& w, int id) { clickItemOf(kMainWindowItems, w, id); }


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
        // A Wine server already running for the prefix may have brought up Wine's desktop
        // process without a display (the unit tests run so); windows from it would never
        // reach this test's X server. So the program gets a server of its own.
        const std::string server = (std::filesystem::path(wine_).parent_path() / "wineserver").string();
        runQuiet(server + " -k");
        runQuiet(server + " -w");
    }
    void TearDown() override {
        if (!wine_.empty())
            runQuiet((std::filesystem::path(wine_).parent_path() / "wineserver").string() + " -k");
    }

    // The main window of the program started with `exe`, once it is there (Wine's first start
    // in a prefix takes its time).
    std::optional<Window> startProgram(e2e::ProgramProcess& program, const std::string& exe) {
        const auto started = Clock::now();
        if (!program.start({wine_, exe}))
            return std::nullopt;
        auto main = e2e::waitForWindow("^KelvaneX30$", [](const Window& w) { return w.isMain(); }, 90s);
        if (main)
            std::printf("first window after %lld ms\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count()));
        return main;
    }

    // The prefix's C: drive as this system sees it.
    std::filesystem::path driveC() const {
        const std::string prefix = env("WINEPREFIX");
        return std::filesystem::path(prefix.empty() ? env("HOME") + "/.wine" : prefix) / "drive_c";
    }

    std::string bin_;
    std::string wine_;
};

// The program's message box (its name, not the main window's size): looked at, then answered
// with `keys` (Return: its default button; "Tab space": the other one), as a user would.
void answerMessage(const std::string& step, const std::string& keys = "Return") {
    const auto box = e2e::waitForWindow("^KelvaneX30$", [](const Window& w) { return !w.isMain(); }, 30s);
    ASSERT_TRUE(box) << "no message at " << step;
    screenshot(step);
    runQuiet("xdotool windowfocus --sync " + box->id);
    runQuiet("xdotool key " + keys);
    std::this_thread::sleep_for(500ms);
}

// Answers the file dialog named `title` with `path` typed into it; Wine sees this system's
// files on drive Z:.
void chooseFile(const std::string& title, const std::filesystem::path& path) {
    const auto dialog = e2e::waitForWindow("^" + title + "$", [](const Window&) { return true; }, 15s);
    ASSERT_TRUE(dialog) << "no " << title << " dialog";
    runQuiet("xdotool windowfocus --sync " + dialog->id);
    std::this_thread::sleep_for(300ms);
    runQuiet("xdotool type --delay 5 'Z:" + path.string() + "'");
    // The name field's completer may take the first Return for itself (a file of that name
    // was seen before): press it again while the dialog is there.
    for (int attempt = 0; attempt < 3 && e2e::windowGeometry(dialog->id); ++attempt) {
        std::this_thread::sleep_for(300ms);
        runQuiet("xdotool key Return");
        std::this_thread::sleep_for(800ms);
    }
    EXPECT_FALSE(e2e::windowGeometry(dialog->id)) << "the " << title << " dialog stayed";
}

TEST_F(WineProgramTest, OpensAProfileWritesReadsSavesAndDownloadsFirmwareThroughTheWindows) {
    kx30test::EmulatorProcess emulator;
    // It points KELVANE_X30_EMULATOR at its tcp:127.0.0.1:PORT, which Wine hands on.
    ASSERT_TRUE(emulator.start({.args = {}, .tcp = true})) << emulator.error();
    // Key 20 ("6") on level 1 gets a single key (keyboard code 65); all else stays cleared.
    const std::filesystem::path profile = std::filesystem::path(emulator.tempDir()) / "one-key.pro";
    std::ofstream(profile, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KelvaneX30>\r\n"
                                                "<KEY ID=\"20\" Level=\"0\" Light=\"2\" Mode=\"1\" HWCode=\"65\">\r\n"
                                                "</KEY>\r\n</KelvaneX30>\r\n";
    e2e::ProgramProcess program;
    const auto main = startProgram(program, bin_ + "/KelvaneX30.exe");
    ASSERT_TRUE(main) << "no main window under Wine";
    std::this_thread::sleep_for(1500ms);
    screenshot("01-main");

    clickItem(*main, kMainOpen);
    ASSERT_NO_FATAL_FAILURE(chooseFile("Open", profile));
    clickItem(*main, kMainWriteKeys);
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 30s).empty());
    EXPECT_EQ(emulator.waitForEvent("keys-written", 30s), "keys-written 174");
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 30s).empty());
    ASSERT_NO_FATAL_FAILURE(answerMessage("02-writekeys-ok"));

    clickItem(*main, kMainReadAll);
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 30s).empty());
    EXPECT_FALSE(emulator.waitForEvent("lights-read", 30s).empty());
    ASSERT_NO_FATAL_FAILURE(answerMessage("03-readall-ok"));

    // What was read back is the profile's key: saved, it holds key 20 as the keyboard has it.
    const std::filesystem::path saved = std::filesystem::path(emulator.tempDir()) / "saved.pro";
    clickItem(*main, kMainSave);
    ASSERT_NO_FATAL_FAILURE(chooseFile("Save As", saved));
    for (int i = 0; i < 50 && !std::filesystem::exists(saved); ++i)
        std::this_thread::sleep_for(100ms);
    std::ifstream in(saved, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<KEY ID=\"20\" Level=\"0\""), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("HWCode=\"65\""), std::string::npos);

    // A firmware image (one 16-byte record and the end) downloaded through the firmware window.
    const std::filesystem::path image = std::filesystem::path(emulator.tempDir()) / "firmware.hex";
    std::ofstream(image, std::ios::binary) << ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n";
    clickItem(*main, kMainUpdate);
    const auto firmware = e2e::waitForWindow("^Firmware Update$", [](const Window&) { return true; }, 15s);
    ASSERT_TRUE(firmware) << "Update opened no firmware window";
    clickItemOf(kFirmwareItems, *firmware, kFirmwareOpen);
    ASSERT_NO_FATAL_FAILURE(chooseFile("Open", image));
    clickItemOf(kFirmwareItems, *firmware, kFirmwareUpdate);
    // Asked before the download, Cancel the default: the user presses Download.
    ASSERT_NO_FATAL_FAILURE(answerMessage("04-firmware-confirm", "Tab space"));
    EXPECT_EQ(emulator.waitForEvent("firmware-flashed", 30s).rfind("firmware-flashed 2 ", 0), 0u);
    ASSERT_NO_FATAL_FAILURE(answerMessage("04-firmware-done"));
    // Cancel closes the window (the download has ended); the main window is usable again.
    for (int attempt = 0; attempt < 3 && e2e::windowGeometry(firmware->id); ++attempt) {
        clickItemOf(kFirmwareItems, *firmware, kFirmwareCancel);
        std::this_thread::sleep_for(700ms);
    }
    screenshot("05-firmware-closed");
    EXPECT_FALSE(e2e::windowGeometry(firmware->id)) << "the firmware window stayed";

    clickItem(*main, kMainExit);
    EXPECT_EQ(program.waitForExit(30s), 0);
}

// Keys recorded live go through Windows' low-level keyboard hook, as Wine runs it for the
// keys its X11 driver receives: a single key and a timed macro, written and read back.
TEST_F(WineProgramTest, AKeyAndATimedMacroRecordedThroughTheLowLevelHookReachTheKeyboard) {
    kx30test::EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start({.args = {}, .tcp = true})) << emulator.error();
    e2e::ProgramProcess program;
    const auto main = startProgram(program, bin_ + "/KelvaneX30.exe");
    ASSERT_TRUE(main) << "no main window under Wine";
    std::this_thread::sleep_for(1500ms);

    const auto openKey = [&](int key) {
        const KeyRect& r = kKeyTable[key - 1].rect;
        runQuiet("xdotool mousemove " + std::to_string(main->x + (r.left + r.right) / 2) + " " +
                 std::to_string(main->y + (r.top + r.bottom) / 2));
        std::this_thread::sleep_for(300ms);
        runQuiet("xdotool click 1");
        auto dialog = e2e::waitForWindow("^Key Settings$", [](const Window&) { return true; }, 15s);
        std::this_thread::sleep_for(500ms);
        return dialog;
    };
    // Typed into the focused dialog: Wine's X11 driver hands the keys to the hook.
    const auto type = [](const Window& dialog, const std::string& keys) {
        runQuiet("xdotool windowfocus --sync " + dialog.id);
        std::this_thread::sleep_for(300ms);
        runQuiet("xdotool " + keys);
        std::this_thread::sleep_for(500ms);
    };
    const auto ok = [](const Window& dialog) {
        for (int attempt = 0; attempt < 3 && e2e::windowGeometry(dialog.id); ++attempt) {
            clickItemOf(kKeyMapItems, dialog, kKeyMapOk);
            std::this_thread::sleep_for(700ms);
        }
        EXPECT_FALSE(e2e::windowGeometry(dialog.id)) << "the key dialog stayed";
    };

    // Key 29 ("Q" on the picture) gets B: Record, B, Stop, OK.
    auto dialog = openKey(29);
    ASSERT_TRUE(dialog) << "the key opened no dialog";
    clickItemOf(kKeyMapItems, *dialog, kKeyMapSingleRecord);
    type(*dialog, "key b");
    screenshot("07-single-recorded");
    clickItemOf(kKeyMapItems, *dialog, kKeyMapSingleRecord);
    ok(*dialog);

    // Key 31 gets a macro: A down, a pause, A up, timed by the hook's clock.
    dialog = openKey(31);
    ASSERT_TRUE(dialog) << "the key opened no dialog";
    clickItemOf(kKeyMapItems, *dialog, kKeyMapFirstTab + 1);
    clickItemOf(kKeyMapItems, *dialog, kKeyMapMacroNew);
    clickItemOf(kKeyMapItems, *dialog, kKeyMapMacroRecord);  // commits the new name
    clickItemOf(kKeyMapItems, *dialog, kKeyMapMacroRecord);
    type(*dialog, "keydown a sleep 0.4 keyup a");
    screenshot("08-macro-recorded");
    clickItemOf(kKeyMapItems, *dialog, kKeyMapMacroRecord);
    ok(*dialog);

    clickItem(*main, kMainWriteKeys);
    EXPECT_EQ(emulator.waitForEvent("keys-written", 30s), "keys-written 174");
    ASSERT_NO_FATAL_FAILURE(answerMessage("09-recorded-keys-written"));
    clickItem(*main, kMainExit);
    EXPECT_EQ(program.waitForExit(30s), 0);

    KeyboardConfiguration reader;
    ASSERT_NO_FATAL_FAILURE(e2e::readKeyboard(reader));
    EXPECT_EQ(reader.kindOf(29, 0), KeyFunctionKind::Single);
    EXPECT_EQ(reader.code[29][0], 60) << "B";
    ASSERT_EQ(reader.kindOf(31, 0), KeyFunctionKind::Macro);
    e2e::expectPausedA(reader.events[31][0].items(), 350, 800);  // the pause was 400 ms
}

// The installer as a user's silent install (/S) into a folder of its own: the program, the
// library, the tools and Qt land there with a Start-menu entry; the installed program starts
// and finds the emulator; the uninstaller removes every file and the entry.
TEST_F(WineProgramTest, TheInstallerInstallsAProgramThatStartsAndTheUninstallerRemovesIt) {
    const std::string installer = env("KX30_WINDOWS_INSTALLER");
    if (installer.empty())
        GTEST_SKIP() << "no installer given (KX30_WINDOWS_INSTALLER)";
    const std::string folder = "kx30-install-test";
    const std::filesystem::path installed = driveC() / folder;
    std::error_code ignored;
    std::filesystem::remove_all(installed, ignored);

    // NSIS takes the folder as the last argument, unquoted.
    e2e::ProgramProcess install;
    ASSERT_TRUE(install.start({wine_, installer, "/S", "/D=C:\\" + folder}));
    EXPECT_EQ(install.waitForExit(120s), 0);
    for (const char* file : {"KelvaneX30.exe", "KelvaneX30HWI.dll", "KelvaneX30RES.rcc", "KelvaneX30-help.html",
                             "kx30ctl.exe", "kx30-emulator.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                             "platforms/qwindows.dll", "libstdc++-6.dll", "Uninstall.exe"})
        EXPECT_TRUE(std::filesystem::exists(installed / file)) << file;
    const std::filesystem::path menu = driveC() / "ProgramData/Microsoft/Windows/Start Menu/Programs";
    const auto entries = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(menu, ignored))
            n += e.path().filename() == "Kelvane X30.lnk";
        return n;
    };
    EXPECT_EQ(entries(), 1) << "no Start-menu entry";

    {
        kx30test::EmulatorProcess emulator;
        ASSERT_TRUE(emulator.start({.args = {}, .tcp = true})) << emulator.error();
        e2e::ProgramProcess program;
        const auto main = startProgram(program, (installed / "KelvaneX30.exe").string());
        ASSERT_TRUE(main) << "the installed program showed no window";
        std::this_thread::sleep_for(1000ms);
        screenshot("06-installed");
        clickItem(*main, kMainExit);
        EXPECT_EQ(program.waitForExit(30s), 0);
    }

    e2e::ProgramProcess uninstall;
    ASSERT_TRUE(uninstall.start({wine_, (installed / "Uninstall.exe").string(), "/S"}));
    EXPECT_EQ(uninstall.waitForExit(60s), 0);
    // The uninstaller runs on from a copy of itself; give it a moment to finish.
    for (int i = 0; i < 100 && std::filesystem::exists(installed); ++i)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(installed)) << "files were left behind";
    EXPECT_EQ(entries(), 0) << "the Start-menu entry was left behind";
}

}  // namespace
