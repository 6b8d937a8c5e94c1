// Nothing the user made is lost in the key assignment dialog, shown with the real program
// under a private Xvfb, the emulator as the keyboard and xdotool as the user: Clear and Remove
// ask and a refusal keeps the lists, a key read back from the keyboard is kept by OK, a page
// only looked at changes nothing, Enter stores the key just captured, Auto on and off keeps
// the recorded delays, and a cut to the keyboard's limit is asked and can be refused. What
// the keyboard holds afterwards is read back with the library. Screenshots of every step and
// of each question in both languages go to screenshots/keep-*.png in the build folder.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "KeyboardReadBack.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/XDesktop.h"
#include "keymap/KeyMapItems.h"
#include "mainwindow/MainWindowItems.h"
#include "model/KeyTable.h"
#include "model/KeyboardConfiguration.h"
#include "tests/support/EmulatorProcess.h"
#include "transfer/jobs/TransferJobs.h"

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;
using Window = e2e::XWindow;
using e2e::runQuiet;

constexpr int kComboTab = kKeyMapFirstTab;
constexpr int kMacroTab = kKeyMapFirstTab + 1;
constexpr int kEmulateTab = kKeyMapFirstTab + 2;
constexpr int kMultimediaTab = kKeyMapFirstTab + 3;
constexpr int kMouseTab = kKeyMapFirstTab + 4;
constexpr int kPowerTab = kKeyMapFirstTab + 6;
constexpr int kVolumeUp = 407;  // keyboard code 113

std::optional<Window> waitFor(const std::string& name, const std::function<bool(const Window&)>& pred,
                              std::chrono::milliseconds timeout = 10s) {
    return e2e::waitForWindow("^" + name + "$", pred, timeout);
}

bool waitGone(const Window& window, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (!e2e::windowGeometry(window.id))
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// The first item `id` of `items` (a hot area where `hotArea`).
template <typename Items>
SkinRect firstRect(const Items& items, int id, bool hotArea = true) {
    for (const SkinItem& item : items)
        if (item.id == id && (!hotArea || !item.textOnly))
            return item.rect;
    ADD_FAILURE() << "no item " << id;
    return {};
}

// The user's pointer: onto an item's middle (the window sees the move), then a click.
void clickAt(const Window& w, QPoint p) {
    runQuiet("xdotool mousemove " + std::to_string(w.x + p.x()) + " " + std::to_string(w.y + p.y()));
    std::this_thread::sleep_for(250ms);
    runQuiet("xdotool click 1");
    std::this_thread::sleep_for(350ms);
}

void clickRect(const Window& w, SkinRect r) { clickAt(w, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)); }

// An item of the key dialog.
void clickItem(const Window& dialog, int id) { clickRect(dialog, firstRect(kKeyMapItems, id)); }

// The user's keyboard, through XTEST.
void type(const std::string& args) {
    ASSERT_TRUE(runQuiet("xdotool " + args)) << args;
    std::this_thread::sleep_for(300ms);
}

QImage screenshot(const std::string& name) {
    std::filesystem::path dir = KX30_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / ("keep-" + name + ".png");
    runQuiet("import -window root " + file.string());
    return QImage(QString::fromStdString(file.string()));
}

// The part of the screen a window covers.
QImage windowShot(const std::string& name, const Window& w) { return screenshot(name).copy(w.x, w.y, w.width, w.height); }

// The key dialog's rows firstId..lastId as one rectangle.
QRect rectOf(int firstId, int lastId) {
    const SkinRect a = firstRect(kKeyMapItems, firstId, false);
    const SkinRect b = firstRect(kKeyMapItems, lastId, false);
    return QRect(QPoint(a.left, a.top), QPoint(b.right - 1, b.bottom - 1));
}

class KeepKeysFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
        ASSERT_TRUE(emulator.start()) << emulator.error();
    }

    // The keyboard holds what `set` gives a configuration before the program starts, as a
    // keyboard written by an earlier session does.
    void keyboardHolds(const std::function<void(KeyboardConfiguration&)>& set) {
        KeyboardConfiguration writer;
        writer.buildKeyCatalogue();
        writer.clearConfiguration();
        set(writer);
        ASSERT_TRUE(writer.device.__createDev());
        EXPECT_TRUE(writeKeySettings(writer, JobOptions{0ms, 0ms, nullptr}).ok());
        writer.device.__closeDev();
    }

    void startProgram() {
        ASSERT_TRUE(program.start({KX30_PROGRAM}));
        const auto found = waitFor("KelvaneX30", [](const Window& w) { return w.isMain(); });
        ASSERT_TRUE(found) << "no main window";
        main = *found;
        std::this_thread::sleep_for(500ms);
    }

    std::optional<Window> openKey(int key) {
        const KeyRect& r = kKeyTable[key - 1].rect;
        clickAt(main, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        auto dialog = waitFor("Key Settings", [](const Window&) { return true; });
        std::this_thread::sleep_for(300ms);
        return dialog;
    }

    void closeWith(const Window& dialog, int button) {
        clickItem(dialog, button);
        ASSERT_TRUE(waitGone(dialog)) << "the dialog did not close";
        std::this_thread::sleep_for(300ms);
    }

    // A message box of the program (its name, not the main window's size), given the focus
    // as no window manager does here.
    std::optional<Window> messageBox(std::chrono::milliseconds timeout = 10s) {
        auto box = waitFor("KelvaneX30", [](const Window& w) { return !w.isMain(); }, timeout);
        if (box) {
            runQuiet("xdotool windowfocus --sync " + box->id);
            std::this_thread::sleep_for(300ms);
        }
        return box;
    }

    // The box is pictured, then answered with Return: its default, the answer that keeps.
    void answerWithReturn(const std::string& shot) {
        const auto box = messageBox();
        ASSERT_TRUE(box) << "no question or message for " << shot;
        screenshot(shot);
        for (int attempt = 0; attempt < 5 && e2e::windowGeometry(box->id); ++attempt) {
            runQuiet("xdotool windowfocus --sync " + box->id);
            runQuiet("xdotool key Return");
            std::this_thread::sleep_for(400ms);
        }
        ASSERT_FALSE(e2e::windowGeometry(box->id)) << "the box did not go with Return";
    }

    void switchLanguage() {
        clickRect(main, firstRect(kMainWindowItems, kMainLanguage));
        std::this_thread::sleep_for(300ms);
    }

    void writeKeys() {
        clickRect(main, firstRect(kMainWindowItems, kMainWriteKeys));
        answerWithReturn("ok-after-write");
        EXPECT_FALSE(emulator.waitForEvent("keys-written", 10s).empty());
    }

    void readAll() {
        clickRect(main, firstRect(kMainWindowItems, kMainReadAll));
        answerWithReturn("ok-after-read");
        EXPECT_FALSE(emulator.waitForEvent("keys-read", 10s).empty());
    }

    // The dialog of key `key` with a macro recorded into a new entry of the list: the keys
    // `typed` (xdotool's words).
    std::optional<Window> recordMacro(int key, const std::string& typed) {
        auto dialog = openKey(key);
        if (!dialog)
            return dialog;
        clickItem(*dialog, kMacroTab);
        clickItem(*dialog, kKeyMapMacroNew);
        clickItem(*dialog, kKeyMapMacroRecord);  // commits the proposed name
        clickItem(*dialog, kKeyMapMacroRecord);
        type(typed);
        clickItem(*dialog, kKeyMapMacroRecord);
        return dialog;
    }

    void recordMacroAndOk(int key, const std::string& typed) {
        auto dialog = recordMacro(key, typed);
        ASSERT_TRUE(dialog);
        closeWith(*dialog, kKeyMapOk);
    }

    // WriteKeys, then what the keyboard holds, read with the library.
    void writeAndReadBack() {
        writeKeys();
        e2e::readKeyboard(keyboard);
    }

    kx30test::EmulatorProcess emulator;
    e2e::ProgramProcess program;
    Window main;
    KeyboardConfiguration keyboard;
};

// Clear would empty the whole macro list, Remove the selected macro: both ask, and Cancel (the
// default) keeps the list as it was; so do the keys and the keyboard.
TEST_F(KeepKeysFlow, ClearAndRemoveAskAndARefusalKeepsTheList) {
    startProgram();
    recordMacroAndOk(31, "key a");
    recordMacroAndOk(32, "key b");

    for (const char* language : {"en", "zh"}) {
        if (std::string(language) == "zh")
            switchLanguage();
        auto dialog = openKey(33);
        ASSERT_TRUE(dialog);
        clickItem(*dialog, kMacroTab);
        const QImage before = windowShot(std::string("clear-before-") + language, *dialog);
        clickItem(*dialog, kKeyMapClear);
        answerWithReturn(std::string("clear-question-") + language);
        clickItem(*dialog, kKeyMapMacroRemove);
        answerWithReturn(std::string("remove-question-") + language);
        const QImage after = windowShot(std::string("clear-refused-") + language, *dialog);
        EXPECT_FALSE(e2e::differs(before, after, rectOf(kKeyMapMacroListRow, kKeyMapMacroListRow + 1)))
            << "the macro list changed though the user refused";
        closeWith(*dialog, kKeyMapOk);
    }

    // Key 31 still opens on its own macro among both.
    auto dialog = openKey(31);
    ASSERT_TRUE(dialog);
    windowShot("clear-list-kept", *dialog);
    closeWith(*dialog, kKeyMapCancel);

    writeAndReadBack();
    EXPECT_EQ(keyboard.kindOf(31, 0), KeyFunctionKind::Macro);
    EXPECT_EQ(keyboard.kindOf(32, 0), KeyFunctionKind::Macro);
    EXPECT_EQ(keyboard.kindOf(33, 0), KeyFunctionKind::NotSet);
}

// After ReadAll, a combination, a macro and an emulation that no predefined entry holds open
// as entries of their own, and OK puts back exactly what the keyboard had; a macro recorded in
// the session does not take the read-back macro's place.
TEST_F(KeepKeysFlow, WhatReadAllBroughtIsKeptByOk) {
    KeyEventList macro = KeyEventList(9);
    for (const char* entry : {"A Down", "<120 ms>", "A UP"})
        macro.append(entry, {});
    macro.setCycles(2);
    KeyEventList emulation(9);
    for (const char* entry : {"A", "B", "A"})
        emulation.append(entry, {});
    emulation.setDelay(50);
    KeyEventList combo(6);
    for (const char* entry : {"Left CONTROL", "C"})
        combo.append(entry, {});
    keyboardHolds([&](KeyboardConfiguration& c) {
        c.kind[30][0] = static_cast<int>(KeyFunctionKind::Combo);
        c.events[30][0] = combo;
        c.kind[31][0] = static_cast<int>(KeyFunctionKind::Macro);
        c.events[31][0] = macro;
        c.kind[32][0] = static_cast<int>(KeyFunctionKind::Emulation);
        c.events[32][0] = emulation;
    });
    startProgram();
    readAll();
    recordMacroAndOk(40, "key z");  // the first entry of the macro list

    for (const auto& [key, tab, name] : {std::tuple{30, kComboTab, "combo"}, std::tuple{31, kMacroTab, "macro"},
                                          std::tuple{32, kEmulateTab, "emulation"}}) {
        auto dialog = openKey(key);
        ASSERT_TRUE(dialog);
        windowShot(std::string("readback-") + name, *dialog);
        // Another page looked at on the way does not change what OK keeps.
        clickItem(*dialog, kMultimediaTab);
        clickItem(*dialog, tab);
        closeWith(*dialog, kKeyMapOk);
    }
    writeAndReadBack();
    ASSERT_EQ(keyboard.kindOf(30, 0), KeyFunctionKind::Combo);
    EXPECT_EQ(keyboard.events[30][0].items(), (Names{"Left CONTROL", "C"}));
    ASSERT_EQ(keyboard.kindOf(31, 0), KeyFunctionKind::Macro);
    EXPECT_EQ(keyboard.events[31][0].items(), (Names{"A", "<120 ms>", "A"})) << "not the session's macro of Z";
    EXPECT_EQ(keyboard.events[31][0].cycles(), 2);
    ASSERT_EQ(keyboard.kindOf(32, 0), KeyFunctionKind::Emulation);
    EXPECT_EQ(keyboard.events[32][0].items(), (Names{"A", "B", "A"}));
    EXPECT_EQ(keyboard.events[32][0].delay(), 50);
}

// A key opened to look at other pages, then OK, keeps its function.
TEST_F(KeepKeysFlow, PagesOnlyLookedAtChangeNothing) {
    startProgram();
    auto dialog = openKey(33);
    ASSERT_TRUE(dialog);
    clickItem(*dialog, kMultimediaTab);
    clickItem(*dialog, kVolumeUp);
    closeWith(*dialog, kKeyMapOk);

    dialog = openKey(33);
    ASSERT_TRUE(dialog);
    for (int tab : {kMacroTab, kMouseTab, kPowerTab})
        clickItem(*dialog, tab);
    windowShot("looked-at-power-page", *dialog);
    closeWith(*dialog, kKeyMapOk);
    writeAndReadBack();
    EXPECT_EQ(keyboard.kindOf(33, 0), KeyFunctionKind::Multimedia);
    EXPECT_EQ(keyboard.code[33][0], 113);
}

// Enter after a capture is OK: the captured key is stored, not dropped.
TEST_F(KeepKeysFlow, EnterStoresTheKeyJustCaptured) {
    startProgram();
    auto dialog = openKey(29);
    ASSERT_TRUE(dialog);
    clickItem(*dialog, kKeyMapSingleRecord);
    type("key b");
    clickItem(*dialog, kKeyMapSingleRecord);  // stop
    windowShot("enter-captured-b", *dialog);
    runQuiet("xdotool windowfocus --sync " + dialog->id);
    type("key Return");
    ASSERT_TRUE(waitGone(*dialog)) << "Enter did not close the dialog";
    writeAndReadBack();
    EXPECT_EQ(keyboard.kindOf(29, 0), KeyFunctionKind::Single);
    EXPECT_EQ(keyboard.code[29][0], 60) << "B";
}

// Auto on and off again gives the recorded delay back.
TEST_F(KeepKeysFlow, AutoOnAndOffKeepsTheRecordedDelay) {
    startProgram();
    auto dialog = recordMacro(31, "keydown a sleep 0.4 keyup a");
    ASSERT_TRUE(dialog);
    const QRect record = rectOf(kKeyMapMacroRecordRow, kKeyMapMacroRecordRow + 2);
    const QImage recorded = windowShot("auto-recorded", *dialog);
    clickItem(*dialog, kKeyMapAutoInterval);
    const QImage automatic = windowShot("auto-on", *dialog);
    EXPECT_TRUE(e2e::differs(recorded, automatic, record)) << "Auto did not take the delay out";
    clickItem(*dialog, kKeyMapAutoInterval);
    const QImage back = windowShot("auto-off-again", *dialog);
    EXPECT_FALSE(e2e::differs(recorded, back, record)) << "the recorded delay did not come back";
    closeWith(*dialog, kKeyMapOk);
    writeAndReadBack();
    ASSERT_EQ(keyboard.kindOf(31, 0), KeyFunctionKind::Macro);
    e2e::expectPausedA(keyboard.events[31][0].items(), 350, 700);
}

// A long automatic macro does not fit without Auto: turning Auto off asks, and the default
// keeps the macro whole.
TEST_F(KeepKeysFlow, TurningAutoOffOnALongMacroAsksAndKeepsIt) {
    startProgram();
    auto dialog = openKey(31);
    ASSERT_TRUE(dialog);
    clickItem(*dialog, kMacroTab);
    clickItem(*dialog, kKeyMapMacroNew);
    clickItem(*dialog, kKeyMapAutoInterval);  // commits the proposed name
    clickItem(*dialog, kKeyMapAutoInterval);  // Auto on
    clickItem(*dialog, kKeyMapMacroRecord);
    type("type --delay 40 abcdefghijklmnopqrstuvwxyzabcdefghi");  // 35 keys: 70 events
    clickItem(*dialog, kKeyMapMacroRecord);
    clickItem(*dialog, kKeyMapAutoInterval);
    answerWithReturn("auto-off-question-en");
    windowShot("auto-off-refused", *dialog);
    closeWith(*dialog, kKeyMapOk);

    switchLanguage();
    dialog = openKey(31);
    ASSERT_TRUE(dialog);
    clickItem(*dialog, kKeyMapAutoInterval);
    answerWithReturn("auto-off-question-zh");
    closeWith(*dialog, kKeyMapOk);
    writeAndReadBack();
    ASSERT_EQ(keyboard.kindOf(31, 0), KeyFunctionKind::Macro);
    EXPECT_TRUE(keyboard.events[31][0].isAutoInterval());
    EXPECT_EQ(keyboard.events[31][0].count(), 70) << "every event kept";
}

// Keys a combination has no room for are said when the recording stops.
TEST_F(KeepKeysFlow, AFullCombinationSaysWhatItLeftOut) {
    startProgram();
    for (const auto& [key, language] : {std::pair{30, "en"}, std::pair{34, "zh"}}) {
        if (std::string(language) == "zh")
            switchLanguage();
        auto dialog = openKey(key);
        ASSERT_TRUE(dialog);
        clickItem(*dialog, kKeyMapCombo);
        clickItem(*dialog, kKeyMapComboNew);
        clickItem(*dialog, kKeyMapComboRecord);  // commits the proposed name
        clickItem(*dialog, kKeyMapComboRecord);
        type("keydown Control_L keydown Alt_L keydown Shift_L keydown a keydown b keydown c keydown d keydown e "
             "keyup e keyup d keyup c keyup b keyup a keyup Shift_L keyup Alt_L keyup Control_L");
        clickItem(*dialog, kKeyMapComboRecord);
        answerWithReturn(std::string("combination-full-") + language);
        closeWith(*dialog, kKeyMapOk);
    }
    writeAndReadBack();
    for (int key : {30, 34}) {
        ASSERT_EQ(keyboard.kindOf(key, 0), KeyFunctionKind::Combo) << key;
        EXPECT_EQ(keyboard.events[key][0].count(), 6) << key;
    }
}

}  // namespace
