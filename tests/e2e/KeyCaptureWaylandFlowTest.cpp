// Recording keys in the real program on a Wayland desktop, where no client can capture the
// keyboard: the program runs as a Wayland client of a real compositor (weston, on the private
// Xvfb of scripts/with-xvfb --weston) without an X display, the emulator is the keyboard and
// xdotool the user, whose keys the compositor passes to the focused window. The key dialog
// records from its own key events: a single key, a combination, a timed macro and a macro
// stopped with a key held are written to the keyboard and read back with the library.
// Screenshots of the steps go to screenshots/wayland-*.png in the build folder.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "KeyDialogSteps.h"
#include "KeyboardReadBack.h"
#include "tests/support/ProgramProcess.h"
#include "WestonDesktop.h"
#include "keymap/KeyMapItems.h"
#include "mainwindow/MainWindowItems.h"
#include "model/KeyTable.h"
#include "model/KeyboardConfiguration.h"
#include "shell/SkinItem.h"
#include "tests/support/EmulatorProcess.h"

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;
using Window = e2e::XWindow;
using e2e::runQuiet;

constexpr QRgb kMainKey = 0x0000FF;    // the main window's picture: pure blue is cut out
constexpr QRgb kDialogKey = 0xFF0000;  // the key dialog's: pure red
constexpr int kWriteKeysX = 490, kWriteKeysY = 112;  // the main window's WriteKeys button

using e2e::clickAt;
using e2e::clickItem;
using e2e::itemRect;
using e2e::type;

std::string shotPath(const std::string& name) {
    const std::filesystem::path dir = KX30_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    return (dir / ("wayland-" + name + ".png")).string();
}

// The whole screen, kept as screenshots/wayland-<name>.png.
QImage screenShot(const std::string& name) { return e2e::grabScreen(shotPath(name)); }

// A window's part of the screen, kept so.
QImage windowShot(const std::string& name, const Window& w) {
    const QImage part = e2e::grabScreen().copy(w.x, w.y, w.width, w.height);
    part.save(QString::fromStdString(shotPath(name)));
    return part;
}

class WaylandCaptureFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::westonRuns())
            GTEST_SKIP() << "needs a Wayland compositor on an X display (run under scripts/with-xvfb --weston)";
        mainPicture = e2e::skinPicture(KX30_SKIN_BUNDLE, kMainWindowBackgroundBitmap);
        dialogPicture = e2e::skinPicture(KX30_SKIN_BUNDLE, kKeyMapPagePictures[0].background);
        ASSERT_FALSE(mainPicture.isNull() || dialogPicture.isNull()) << "no skin bundle at " KX30_SKIN_BUNDLE;
        ASSERT_TRUE(emulator.start()) << emulator.error();
        ASSERT_TRUE(e2e::startOnWayland(program, {KX30_PROGRAM}));
        e2e::alignPointer();
        parkPointer();
        const std::optional<Window> found = e2e::waitForPicture(mainPicture, kMainKey, 20s);
        ASSERT_TRUE(found) << "the main window did not show on the compositor";
        main = *found;
    }

    // Out of every window's way, so that no hover look or pointer hides a picture.
    static void parkPointer() { runQuiet("xdotool mousemove 1270 1010"); }

    // Clicks a key of the keyboard picture and finds its dialog (on the Uni/Combo page, as
    // for a key without a function).
    std::optional<Window> openKey(int key) {
        const KeyRect& r = kKeyTable[key - 1].rect;
        clickAt(main, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        parkPointer();
        const std::optional<Window> dialog = e2e::waitForPicture(dialogPicture, kDialogKey);
        if (!dialog)  // what the screen showed instead
            screenShot("no-dialog");
        return dialog;
    }

    // OK, and the dialog is gone.
    void ok(const Window& dialog) {
        clickItem(dialog, kKeyMapOk);
        parkPointer();
        for (int attempt = 0; attempt < 30; ++attempt) {
            if (!e2e::findPicture(e2e::grabScreen(), dialogPicture, kDialogKey))
                return;
            std::this_thread::sleep_for(200ms);
        }
        FAIL() << "the dialog did not close";
    }

    // WriteKeys, and its "OK!" answered with Return: the compositor gives the new box the focus.
    void writeKeys() {
        clickAt(main, kWriteKeysX, kWriteKeysY);
        EXPECT_FALSE(emulator.waitForEvent("keys-written", 20s).empty());
        std::this_thread::sleep_for(2500ms);  // the transfer's closing wait, then the box
        type("key Return");
    }

    kx30test::EmulatorProcess emulator;
    e2e::ProgramProcess program;
    QImage mainPicture, dialogPicture;
    Window main;
};

TEST_F(WaylandCaptureFlow, KeysRecordedFromTheWindowReachTheKeyboard) {
    // A single key: Record, Esc and Return recorded rather than obeyed, then B wins.
    std::optional<Window> dialog = openKey(29);
    ASSERT_TRUE(dialog) << "no key dialog";
    const QImage idle = windowShot("single-idle", *dialog);
    clickItem(*dialog, kKeyMapSingleRecord);
    const QImage recording = windowShot("single-recording", *dialog);
    EXPECT_TRUE(e2e::differs(idle, recording, itemRect(kKeyMapSingleRecord))) << "Record does not show Stop Rec";
    const SkinRect note = kKeyMapCaptureNote[0];
    EXPECT_TRUE(e2e::differs(idle, recording, QRect(QPoint(note.left, note.top), QPoint(note.right, note.bottom))))
        << "no note on the keys the desktop keeps";
    type("key Escape key Return");
    const QImage escape = windowShot("single-esc-return", *dialog);
    EXPECT_TRUE(e2e::differs(recording, escape, itemRect(kKeyMapSingleKeyName))) << "Esc and Return were not recorded";
    type("key b");
    const QImage captured = windowShot("single-B", *dialog);
    EXPECT_TRUE(e2e::differs(escape, captured, itemRect(kKeyMapSingleKeyName))) << "B was not recorded";
    clickItem(*dialog, kKeyMapSingleRecord);
    windowShot("single-stopped", *dialog);
    ok(*dialog);

    // A combination: Combo, New (its name committed by the next click), Record, the keys.
    dialog = openKey(30);
    ASSERT_TRUE(dialog);
    e2e::startRecordingIntoNewEntry(*dialog, e2e::ListPage::Combo);
    type("keydown Control_L keydown Alt_L key Delete keyup Alt_L keyup Control_L");
    windowShot("combo-recording", *dialog);
    clickItem(*dialog, kKeyMapComboRecord);
    ok(*dialog);

    // A timed macro: A down, a pause, A up, timed by the compositor's stamps.
    dialog = openKey(31);
    ASSERT_TRUE(dialog);
    e2e::startRecordingIntoNewEntry(*dialog, e2e::ListPage::Macro);
    type("keydown a sleep 0.4 keyup a");
    windowShot("macro-recording", *dialog);
    clickItem(*dialog, kKeyMapMacroRecord);
    windowShot("macro-recorded", *dialog);
    ok(*dialog);

    // A macro stopped while Shift is still held: the macro gets Shift's release.
    dialog = openKey(32);
    ASSERT_TRUE(dialog);
    e2e::startRecordingIntoNewEntry(*dialog, e2e::ListPage::Macro);
    type("keydown Shift_L key a");
    const QImage beforeStop = windowShot("held-recording", *dialog);
    clickItem(*dialog, kKeyMapMacroRecord);  // stopped with Shift down
    type("keyup Shift_L");
    screenShot("held-note");
    type("key Return");  // the note on the release added
    const QImage recorded = windowShot("held-recorded", *dialog);
    EXPECT_TRUE(e2e::differs(beforeStop, recorded, itemRect(kKeyMapMacroRecordRow + 6))) << "the release added is not shown";
    ok(*dialog);

    parkPointer();
    windowShot("main-four-keys-set", main);
    writeKeys();

    KeyboardConfiguration reader;
    e2e::readKeyboard(reader);
    EXPECT_EQ(reader.kindOf(29, 0), KeyFunctionKind::Single);
    EXPECT_EQ(reader.code[29][0], 60) << "B";
    EXPECT_EQ(reader.kindOf(30, 0), KeyFunctionKind::Combo);
    EXPECT_EQ(reader.events[30][0].items(), (Names{"Left CONTROL", "Left Alt", "DEL"}));
    ASSERT_EQ(reader.kindOf(31, 0), KeyFunctionKind::Macro);
    e2e::expectPausedA(reader.events[31][0].items(), 350, 700);  // the pause was 400 ms
    ASSERT_EQ(reader.kindOf(32, 0), KeyFunctionKind::Macro);
    e2e::expectShiftReleasedAfterA(reader.events[32][0].items());
}

}  // namespace
