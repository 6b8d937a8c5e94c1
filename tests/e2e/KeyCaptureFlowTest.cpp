// The key assignment dialog in the real program, as a user works it: under a private Xvfb,
// with the emulator as the keyboard, xdotool as the user's mouse and keyboard, and the
// program's keyboard capture taking the keys typed. What was recorded is written to the
// keyboard and read back from it with the library. Screenshots of the recording states go
// to screenshots/ in the build folder.

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KeyDialogSteps.h"
#include "KeyboardReadBack.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/XDesktop.h"
#include "keymap/KeyMapItems.h"
#include "model/KeyboardConfiguration.h"
#include "model/KeyTable.h"
#include "model/Profile.h"
#include "tests/support/EmulatorProcess.h"
#include "transfer/jobs/TransferJobs.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// Main window buttons, centres in client pixels.
constexpr int kWriteKeysX = 490, kWriteKeysY = 112;
constexpr int kReadAllX = 795, kReadAllY = 112;

using e2e::runQuiet;
using Window = e2e::XWindow;

// Windows are looked for by their whole name.
std::vector<Window> visibleWindows(const std::string& name) { return e2e::visibleWindows("^" + name + "$"); }

template <typename Pred>
std::optional<Window> waitFor(const std::string& name, Pred pred, std::chrono::milliseconds timeout = 10s) {
    return e2e::waitForWindow("^" + name + "$", pred, timeout);
}

bool isMain(const Window& w) { return w.isMain(); }

bool waitGone(const Window& window, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (!e2e::windowGeometry(window.id) || visibleWindows("Key Settings").empty())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

using e2e::centreOfItem;
using e2e::clickAt;
using e2e::clickItem;
using e2e::itemRect;
using e2e::pointAt;
using e2e::type;

QPoint centreOfKey(int key) {
    const KeyRect& r = kKeyTable[key - 1].rect;
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::filesystem::path screenshotPath(const std::string& name) {
    std::filesystem::path dir = KX30_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

// The whole screen; import shows shaped windows as they are.
QImage screenshot(const std::string& name) {
    const std::filesystem::path file = screenshotPath(name);
    runQuiet("import -window root " + file.string());
    return QImage(QString::fromStdString(file.string()));
}

// The part of a screenshot a window covers, kept as its own picture.
QImage windowShot(const std::string& name, const Window& w) {
    QImage part = screenshot(name).copy(w.x, w.y, w.width, w.height);
    part.save(QString::fromStdString(screenshotPath(name).string()));
    return part;
}

using e2e::differs;

QRect keyRect(int key) {
    const KeyRect& r = kKeyTable[key - 1].rect;
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The program under test, started without arguments.
class Program : public e2e::ProgramProcess {
public:
    bool start() { return ProgramProcess::start({KX30_PROGRAM}); }
};

// Another X client: a focused window of its own that listens for keys.
class OtherClient {
public:
    OtherClient() : c_(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(c_); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool open() {
        if (xcb_connection_has_error(c_))
            return false;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        const std::uint32_t mask[] = {XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 100, 60, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, mask);
        xcb_map_window(c_, window_);
        xcb_flush(c_);
        return waitForEvent(XCB_MAP_NOTIFY, 3s);
    }
    void focus() {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        drain();
    }
    bool receivesKeyPress(std::chrono::milliseconds timeout) { return waitForEvent(XCB_KEY_PRESS, timeout); }
    // Takes the whole keyboard, as a program with a keyboard grab of its own does; whether the
    // server granted it.
    bool grabKeyboard() {
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
            c_, xcb_grab_keyboard(c_, 0, window_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        const bool granted = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
        free(reply);
        return granted;
    }
    void ungrabKeyboard() {
        xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // done when this returns
    }

private:
    void drain() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
            free(e);
    }
    bool waitForEvent(int type, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool match = (e->response_type & 0x7F) == type;
                free(e);
                if (match)
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(c_))
                return false;
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left.count()));
        }
    }

    xcb_connection_t* c_;
    xcb_window_t window_ = 0;
};

class KeyCaptureFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
        ASSERT_TRUE(emulator.start()) << emulator.error();
        ASSERT_TRUE(program.start());
        auto found = waitFor("KelvaneX30", isMain);
        ASSERT_TRUE(found) << "no main window";
        main = *found;
        std::this_thread::sleep_for(500ms);
    }

    // Clicks a key of the keyboard picture and waits for its dialog.
    std::optional<Window> openKey(int key) {
        const QPoint p = centreOfKey(key);
        clickAt(main, p.x(), p.y());
        auto dialog = waitFor("Key Settings", [](const Window&) { return true; });
        std::this_thread::sleep_for(300ms);
        return dialog;
    }

    // Says OK to the dialog and waits until it has gone.
    void ok(const Window& dialog) {
        clickItem(dialog, kKeyMapOk);
        ASSERT_TRUE(waitGone(dialog)) << "the dialog did not close";
        std::this_thread::sleep_for(300ms);
    }

    // The "OK!" box after a transfer, answered with Return as the user would.
    void dismissDone() {
        const auto box = waitFor("KelvaneX30", [](const Window& w) { return !isMain(w); }, 20s);
        ASSERT_TRUE(box) << "no message after the transfer";
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Without a window manager nobody gives the box the focus.
            runQuiet("xdotool windowfocus " + box->id);
            std::this_thread::sleep_for(200ms);
            runQuiet("xdotool key Return");
            std::this_thread::sleep_for(400ms);
            if (!e2e::windowGeometry(box->id) || visibleWindows("KelvaneX30").size() == 1)
                return;
        }
        FAIL() << "the message did not go";
    }

    void writeKeys() {
        clickAt(main, kWriteKeysX, kWriteKeysY);
        dismissDone();
        EXPECT_FALSE(emulator.waitForEvent("keys-written", 10s).empty());
    }

    // What the keyboard holds now, read with the library.
    void readBack(KeyboardConfiguration& reader) { e2e::readKeyboard(reader); }

    kx30test::EmulatorProcess emulator;
    Program program;
    Window main;
};

TEST_F(KeyCaptureFlow, RecordedKeysCombinationsMacrosAndEmulationsReachTheKeyboard) {
    // A single key: Record, B, click to stop, OK.
    auto dialog = openKey(29);
    ASSERT_TRUE(dialog);
    const QImage idle = windowShot("capture-single-idle", *dialog);
    clickItem(*dialog, kKeyMapSingleRecord);
    const QImage recording = windowShot("capture-single-recording", *dialog);
    EXPECT_TRUE(differs(idle, recording, itemRect(kKeyMapSingleRecord))) << "Record does not show Stop Rec";
    type("key b");
    const QImage captured = windowShot("capture-single-B", *dialog);
    EXPECT_TRUE(differs(recording, captured, itemRect(158))) << "the captured key is not shown";
    clickItem(*dialog, kKeyMapSingleRecord);
    ok(*dialog);

    // A combination: Combo, New (its name is committed by the next click), Record, the keys.
    dialog = openKey(30);
    ASSERT_TRUE(dialog);
    e2e::startRecordingIntoNewEntry(*dialog, e2e::ListPage::Combo);
    type("keydown Control_L keydown Alt_L key Delete keyup Alt_L keyup Control_L");
    windowShot("capture-combo-recording", *dialog);
    clickItem(*dialog, kKeyMapComboRecord);
    ok(*dialog);

    // A macro: A down, a pause, A up, timed by the program.
    dialog = openKey(31);
    ASSERT_TRUE(dialog);
    e2e::startRecordingIntoNewEntry(*dialog, e2e::ListPage::Macro);
    windowShot("capture-macro-recording", *dialog);
    type("keydown a sleep 0.4 keyup a");
    clickItem(*dialog, kKeyMapMacroRecord);
    windowShot("capture-macro-recorded", *dialog);
    ok(*dialog);

    // An emulation: A, B, A typed one after another.
    dialog = openKey(32);
    ASSERT_TRUE(dialog);
    e2e::startRecordingIntoNewEntry(*dialog, e2e::ListPage::Emulation);
    type("key a b a");
    windowShot("capture-emulation-recording", *dialog);
    clickItem(*dialog, kKeyMapEmuRecord);
    ok(*dialog);

    pointAt(main, 600, 60);
    windowShot("capture-main-four-keys-set", main);
    writeKeys();

    KeyboardConfiguration reader;
    readBack(reader);
    EXPECT_EQ(reader.kindOf(29, 0), KeyFunctionKind::Single);
    EXPECT_EQ(reader.code[29][0], 60) << "B";
    EXPECT_EQ(reader.kindOf(30, 0), KeyFunctionKind::Combo);
    EXPECT_EQ(reader.events[30][0].items(), (Names{"Left CONTROL", "Left Alt", "DEL"}));
    EXPECT_EQ(reader.kindOf(32, 0), KeyFunctionKind::Emulation);
    EXPECT_EQ(reader.events[32][0].items(), (Names{"A", "B", "A"}));
    ASSERT_EQ(reader.kindOf(31, 0), KeyFunctionKind::Macro);
    e2e::expectPausedA(reader.events[31][0].items(), 350, 700);  // the pause was 400 ms
}

// The keyboard plays a macro's steps as they stand: a recording stopped while Shift is still
// held gets Shift's release, and the user is told.
TEST_F(KeyCaptureFlow, AMacroStoppedWithAKeyHeldGetsItsRelease) {
    auto dialog = openKey(31);
    ASSERT_TRUE(dialog);
    e2e::startRecordingIntoNewEntry(*dialog, e2e::ListPage::Macro);
    type("keydown Shift_L key a");
    const QImage beforeStop = windowShot("capture-held-recording", *dialog);
    clickItem(*dialog, kKeyMapMacroRecord);  // stopped with Shift down
    type("keyup Shift_L");
    const auto note = waitFor("KelvaneX30", [](const Window& w) { return !isMain(w); }, 5s);
    ASSERT_TRUE(note) << "no note on the release added";
    screenshot("capture-held-note");
    runQuiet("xdotool windowfocus " + note->id);
    type("key Return");
    const QImage recorded = windowShot("capture-held-recorded", *dialog);
    EXPECT_TRUE(differs(beforeStop, recorded, itemRect(kKeyMapMacroRecordRow + 6))) << "the release added is not shown";
    ok(*dialog);
    writeKeys();

    KeyboardConfiguration reader;
    readBack(reader);
    ASSERT_EQ(reader.kindOf(31, 0), KeyFunctionKind::Macro);
    e2e::expectShiftReleasedAfterA(reader.events[31][0].items());
}

// Another program holds the keyboard when Record is clicked, so the grab is refused: the
// dialog records the keys its own window gets once that program lets go, and says so.
TEST_F(KeyCaptureFlow, WhileAnotherClientHoldsTheKeyboardTheDialogsOwnKeysAreRecorded) {
    OtherClient other;
    ASSERT_TRUE(other.open());
    auto dialog = openKey(29);
    ASSERT_TRUE(dialog);
    const QImage idle = windowShot("capture-grabbed-idle", *dialog);
    ASSERT_TRUE(other.grabKeyboard());
    clickItem(*dialog, kKeyMapSingleRecord);
    const QImage recording = windowShot("capture-grabbed-recording", *dialog);
    const SkinRect note = kKeyMapCaptureNote[0];
    EXPECT_TRUE(differs(idle, recording, QRect(QPoint(note.left, note.top), QPoint(note.right, note.bottom))))
        << "no note on the keys the desktop keeps";
    EXPECT_TRUE(visibleWindows("KelvaneX30").size() == 1) << "a message box instead of the recording";
    other.ungrabKeyboard();
    runQuiet("xdotool windowfocus " + dialog->id);  // no window manager gives it the focus here
    type("key b");
    const QImage captured = windowShot("capture-grabbed-B", *dialog);
    EXPECT_TRUE(differs(recording, captured, itemRect(kKeyMapSingleKeyName))) << "the key was not recorded";
    clickItem(*dialog, kKeyMapSingleRecord);
    ok(*dialog);
    writeKeys();

    KeyboardConfiguration reader;
    readBack(reader);
    EXPECT_EQ(reader.kindOf(29, 0), KeyFunctionKind::Single);
    EXPECT_EQ(reader.code[29][0], 60) << "B";
}

TEST_F(KeyCaptureFlow, NoOtherClientGetsKeysWhileTheCaptureRunsNorAfterTheProgramEnds) {
    OtherClient other;
    ASSERT_TRUE(other.open());
    other.focus();
    type("key a");
    ASSERT_TRUE(other.receivesKeyPress(3s)) << "the other window must get keys without a capture";

    auto dialog = openKey(29);
    ASSERT_TRUE(dialog);
    clickItem(*dialog, kKeyMapSingleRecord);
    other.focus();
    const QImage before = windowShot("capture-exclusive-before", *dialog);
    type("key b");
    EXPECT_FALSE(other.receivesKeyPress(500ms)) << "a key reached another client during the capture";
    const QImage after = windowShot("capture-exclusive-B", *dialog);
    EXPECT_TRUE(differs(before, after, itemRect(158))) << "the dialog did not get the key";

    clickItem(*dialog, kKeyMapSingleRecord);  // stop
    other.focus();
    type("key c");
    EXPECT_TRUE(other.receivesKeyPress(3s)) << "the keyboard is not free after the stopping click";

    // The program ends while it captures: the keyboard is free again.
    clickItem(*dialog, kKeyMapSingleRecord);
    other.focus();
    type("key d");
    EXPECT_FALSE(other.receivesKeyPress(500ms));
    program.kill();
    std::this_thread::sleep_for(300ms);
    other.focus();
    type("key e");
    EXPECT_TRUE(other.receivesKeyPress(3s)) << "the keyboard stayed captured after the program ended";
}

TEST_F(KeyCaptureFlow, AMultimediaFunctionIsShownOnTheKeyWrittenAndReadBack) {
    constexpr int kKey = 33;
    pointAt(main, 600, 60);
    const QImage plain = windowShot("assign-main-before", main);
    const QPoint key = centreOfKey(kKey);
    pointAt(main, key.x(), key.y());
    const QImage infoBefore = windowShot("assign-main-hover-before", main);

    auto dialog = openKey(kKey);
    ASSERT_TRUE(dialog);
    clickItem(*dialog, kKeyMapFirstTab + 3);
    clickItem(*dialog, 407);  // Volume Up
    windowShot("assign-multimedia-chosen", *dialog);
    ok(*dialog);

    pointAt(main, 600, 60);
    const QImage assigned = windowShot("assign-main-after", main);
    EXPECT_TRUE(differs(plain, assigned, keyRect(kKey))) << "the key does not show as assigned";
    pointAt(main, key.x(), key.y());
    const QImage infoAfter = windowShot("assign-main-hover-after", main);
    EXPECT_TRUE(differs(infoBefore, infoAfter, QRect(47, 506, 913, 144))) << "the information box is unchanged";

    writeKeys();
    clickAt(main, kReadAllX, kReadAllY);
    dismissDone();
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 10s).empty());
    pointAt(main, 600, 60);
    const QImage reread = windowShot("assign-main-after-readall", main);
    EXPECT_FALSE(differs(assigned, reread, keyRect(kKey))) << "ReadAll lost the assignment";

    KeyboardConfiguration reader;
    readBack(reader);
    EXPECT_EQ(reader.kindOf(kKey, 0), KeyFunctionKind::Multimedia);
    EXPECT_EQ(reader.code[kKey][0], 113);
}

TEST_F(KeyCaptureFlow, TheMouseActionMenuWorksWhileAMacroRecords) {
    auto dialog = openKey(31);
    ASSERT_TRUE(dialog);
    e2e::startRecordingIntoNewEntry(*dialog, e2e::ListPage::Macro);
    type("key a");
    // Right-click the first record row; the menu opens at the pointer, its first entry
    // (Left Click) opens the submenu whose first command is Press.
    const QPoint row = centreOfItem(kKeyMapMacroRecordRow);
    pointAt(*dialog, row.x(), row.y());
    runQuiet("xdotool click 3");
    std::this_thread::sleep_for(500ms);
    screenshot("capture-macro-menu");
    pointAt(*dialog, row.x() + 30, row.y() + 12);
    std::this_thread::sleep_for(600ms);
    const QImage submenu = screenshot("capture-macro-menu-left-click");
    runQuiet("xdotool mousemove_relative 120 0");
    std::this_thread::sleep_for(300ms);
    runQuiet("xdotool click 1");
    std::this_thread::sleep_for(400ms);
    windowShot("capture-macro-menu-inserted", *dialog);
    clickItem(*dialog, kKeyMapMacroRecord);  // stop
    ok(*dialog);
    writeKeys();

    KeyboardConfiguration reader;
    readBack(reader);
    ASSERT_EQ(reader.kindOf(31, 0), KeyFunctionKind::Macro);
    const Names& macro = reader.events[31][0].items();
    ASSERT_EQ(macro.size(), 5u) << ::testing::PrintToString(macro);
    EXPECT_EQ(macro[0], "Mouse Key Left");
    EXPECT_EQ(macro[1], "<0 ms>");
    EXPECT_EQ(macro[2], "A");
}

// Without a keyboard the user chooses to edit offline, assigns a key and saves a profile; then
// the emulator comes, the program says so, and WriteKeys writes the edited keys to it.
class OfflineFlow : public KeyCaptureFlow {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
        // Started and stopped: the program looks at the emulator's socket, where nothing
        // listens until the test starts it again.
        ASSERT_TRUE(emulator.start()) << emulator.error();
        ASSERT_TRUE(emulator.stop());
    }

    // The program's message box (its name, not the main window's size), given the focus, as
    // no window manager does here.
    std::optional<Window> messageBox(std::chrono::milliseconds timeout = 15s) {
        auto box = waitFor("KelvaneX30", [](const Window& w) { return !isMain(w); }, timeout);
        if (box) {
            runQuiet("xdotool windowfocus --sync " + box->id);
            std::this_thread::sleep_for(300ms);
        }
        return box;
    }
};

TEST_F(OfflineFlow, EditedOfflineSavedAndWrittenToAKeyboardThatCameLater) {
    constexpr int kKey = 33;
    ASSERT_TRUE(program.start());
    auto question = messageBox();
    ASSERT_TRUE(question) << "no question without a keyboard";
    EXPECT_TRUE(visibleWindows("KelvaneX30").size() == 1) << "the main window showed before the choice";
    screenshot("offline-01-question");
    // Quit is the default: the user moves to "Edit offline" and presses it.
    type("key Tab");
    type("key space");
    auto found = waitFor("KelvaneX30", isMain);
    ASSERT_TRUE(found) << "no main window after choosing to edit offline";
    main = *found;
    std::this_thread::sleep_for(500ms);
    pointAt(main, 600, 60);
    windowShot("offline-02-main", main);

    // WriteKeys says there is no keyboard, and nothing is sent.
    clickAt(main, kWriteKeysX, kWriteKeysY);
    auto noKeyboard = messageBox();
    ASSERT_TRUE(noKeyboard) << "WriteKeys said nothing offline";
    screenshot("offline-03-writekeys-no-keyboard");
    type("key Return");
    ASSERT_TRUE(waitFor("KelvaneX30", isMain));

    auto dialog = openKey(kKey);
    ASSERT_TRUE(dialog) << "no key dialog offline";
    clickItem(*dialog, kKeyMapFirstTab + 3);
    clickItem(*dialog, 407);  // Volume Up
    ok(*dialog);

    // Save the profile through the file dialog.
    const std::filesystem::path profile = std::filesystem::path(emulator.tempDir()) / "offline.pro";
    clickAt(main, 80, 112);
    const auto save = waitFor("Save As", [](const Window&) { return true; }, 5s);
    ASSERT_TRUE(save) << "Save showed no file dialog";
    runQuiet("xdotool windowfocus --sync " + save->id);
    std::this_thread::sleep_for(300ms);
    type("type --delay 5 '" + profile.string() + "'");
    type("key Return");
    for (int i = 0; i < 50 && !std::filesystem::exists(profile); ++i)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(std::filesystem::exists(profile)) << "the profile was not saved";

    // The keyboard comes: the program says so and uses it.
    ASSERT_TRUE(emulator.start()) << emulator.error();
    auto arrived = messageBox();
    ASSERT_TRUE(arrived) << "the program did not say that a keyboard came";
    screenshot("offline-04-keyboard-arrived");
    type("key Return");
    ASSERT_TRUE(waitFor("KelvaneX30", isMain));
    writeKeys();

    KeyboardConfiguration reader;
    readBack(reader);
    EXPECT_EQ(reader.kindOf(kKey, 0), KeyFunctionKind::Multimedia);
    EXPECT_EQ(reader.code[kKey][0], 113);
    // The profile holds the same key.
    KeyboardConfiguration saved;
    saved.buildKeyCatalogue();
    saved.clearConfiguration();
    ASSERT_TRUE(loadProfile(saved, profile).ok);
    EXPECT_EQ(saved.kindOf(kKey, 0), KeyFunctionKind::Multimedia);
    EXPECT_EQ(saved.code[kKey][0], 113);
}

}  // namespace
