// The program used with the keyboard alone, shown under a private Xvfb with the emulator as the
// keyboard and xdotool typing (never clicking): Tab and the arrows go to a key of the picture,
// Enter opens its dialog, the arrows and Space choose Volume Up on the Multimedia page, Tab and
// Space press OK; Ctrl+S saves a profile through the file dialog; Tab and Space press WriteKeys.
// The keyboard then holds the key and the profile exists. Screenshots of the focus ring go to
// screenshots/keyboard-*.png in the build folder.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "KeyboardReadBack.h"
#include "TransferDesktop.h"
#include "keymap/KeyMapItems.h"
#include "model/KeyboardConfiguration.h"
#include "tests/support/EmulatorProcess.h"
#include "tests/support/ProgramProcess.h"

namespace {

using namespace std::chrono_literals;
using Window = e2e::XWindow;
using e2e::runQuiet;

// Q: from Esc, down twice (to ~, then Tab) and right once.
constexpr int kKey = 29;
constexpr int kVolumeUpCode = 113;

std::optional<Window> waitFor(const std::string& name, bool main, std::chrono::milliseconds timeout = 10s) {
    return e2e::waitForWindow("^" + name + "$", [main](const Window& w) { return w.isMain() == main; }, timeout);
}

// Gives `window` the keyboard, as no window manager does here (no click: the pointer stays out).
void giveKeyboard(const Window& window) {
    e2e::focus(window);
    std::this_thread::sleep_for(300ms);
}

// Keys through XTEST, `times` over.
void keys(const std::string& key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        ASSERT_TRUE(runQuiet("xdotool key " + key)) << key;
        std::this_thread::sleep_for(150ms);
    }
    std::this_thread::sleep_for(200ms);
}

void screenshot(const std::string& name) { e2e::screenshot("keyboard-" + name); }

class KeyboardOnlyFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
        ASSERT_TRUE(emulator.start()) << emulator.error();
        // The pointer rests off every window: nothing is hovered, nothing clicked.
        runQuiet("xdotool mousemove 0 0");
    }

    kx30test::EmulatorProcess emulator;
    e2e::ProgramProcess program;
};

TEST_F(KeyboardOnlyFlow, AssignsAKeySavesAProfileAndWritesTheKeyboardWithoutTheMouse) {
    ASSERT_TRUE(program.start({KX30_PROGRAM}));
    const auto main = waitFor("KelvaneX30", true);
    ASSERT_TRUE(main) << "no main window";
    std::this_thread::sleep_for(500ms);
    giveKeyboard(*main);

    // The title bar's three buttons, the seven commands, the language, the level switch: the
    // thirteenth Tab reaches the keys, at Esc.
    keys("Tab", 13);
    keys("Down", 2);
    keys("Right");
    screenshot("01-main-ring-on-key");
    keys("Return");

    const auto dialog = waitFor("Key Settings", false);
    ASSERT_TRUE(dialog) << "Enter on the key opened no key dialog";
    giveKeyboard(*dialog);
    keys("Tab");         // the tabs
    keys("Right", 3);    // Multimedia
    keys("space");
    keys("Tab");         // the first icon
    keys("Right", 6);    // Volume Up
    keys("space");
    screenshot("02-dialog-ring-on-volume-up");
    keys("Tab", 2);      // Clear, OK
    screenshot("03-dialog-ring-on-ok");
    keys("space");
    ASSERT_TRUE(e2e::waitUntilGone(*dialog)) << "OK did not close the dialog";

    giveKeyboard(*main);
    const std::filesystem::path profile = std::filesystem::path(emulator.tempDir()) / "keyboard-only.pro";
    keys("ctrl+s");
    const auto save = e2e::waitForWindow("^Save As$", [](const Window&) { return true; }, 5s);
    ASSERT_TRUE(save) << "Ctrl+S showed no file dialog";
    giveKeyboard(*save);
    ASSERT_TRUE(runQuiet("xdotool type --delay 5 '" + profile.string() + "'"));
    keys("Return");
    for (int i = 0; i < 50 && !std::filesystem::exists(profile); ++i)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(std::filesystem::exists(profile)) << "the profile was not saved";

    // From the key, round past the last Tab stop: Hide, Help, Exit, Save, Open, Clear, WriteKeys.
    giveKeyboard(*main);
    keys("Tab", 7);
    screenshot("04-main-ring-on-writekeys");
    keys("space");
    const auto written = e2e::waitForMessageBox();
    ASSERT_TRUE(written) << "WriteKeys said nothing";
    screenshot("05-written");
    EXPECT_TRUE(e2e::dismiss(*written));
    EXPECT_FALSE(emulator.waitForEvent("keys-written", 10s).empty());

    KeyboardConfiguration keyboard;
    e2e::readKeyboard(keyboard);
    EXPECT_EQ(keyboard.kindOf(kKey, 0), KeyFunctionKind::Multimedia);
    EXPECT_EQ(keyboard.code[kKey][0], kVolumeUpCode);
}

}  // namespace
