// The transfers as a user runs them from the main window: the real program in a real X window
// (the test runs under its own Xvfb), the real emulator process as the keyboard, xdotool as the
// user's mouse and keyboard. Which message a box shows is told by its size: this process lays
// out a message box with the expected text on the same display, with the same fonts and style,
// and the program's box must come out the same size. Screenshots of every step go to
// screenshots/transfers-*.png in the build folder.

#include "tests/support/EmulatorProcess.h"
#include "tests/support/HexFixtures.h"

#include "tests/support/ProgramProcess.h"
#include "TransferDesktop.h"
#include "tests/support/XDesktop.h"
#include "backlight/BacklightItems.h"
#include "keymap/KeyMapItems.h"
#include "model/KeyboardConfiguration.h"
#include "model/Profile.h"
#include "mainwindow/MainWindowItems.h"
#include "transfer/FirmwareItems.h"
#include "transfer/TransferTexts.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using e2e::clickItem;
using e2e::differs;
using e2e::dismiss;
using e2e::expectMessage;
using e2e::guiApp;
using e2e::kProgramName;
using e2e::mainItem;
using e2e::messageBoxSize;
using e2e::runQuiet;
using e2e::waitForMessageBox;
using e2e::waitUntilGone;
using Window = e2e::XWindow;

template <typename Pred>
std::optional<Window> waitForWindow(const std::string& name, Pred pred, std::chrono::milliseconds timeout) {
    return e2e::waitForWindow(name, pred, timeout);
}

std::optional<Window> waitForWindow(const std::string& name, std::chrono::milliseconds timeout = 10s) {
    return waitForWindow(name, [](const Window&) { return true; }, timeout);
}

QImage screenshot(const std::string& step) { return e2e::screenshot("transfers-" + step); }

// Answers the program's file dialog titled `title` (Open, Save As) with `file`; screenshot `step`.
void answerFileDialog(const char* title, const std::filesystem::path& file, const std::string& step) {
    e2e::answerFileDialog(title, file, "transfers-" + step);
}

void chooseFile(const std::filesystem::path& file, const std::string& step) {
    answerFileDialog("Open", file, step);
}

const char* const kOk = "OK!";
const char* const kTransferFailed =
    "The transfer with the keyboard failed!\r\nCheck that the keyboard is connected and try again.";
const char* const kNotConnected = "Keyboard is not connected";
const char* const kFirmwareDone =
    "The Firmware is downloaded successfully.\r\nPlease keep the USB plug in until three indicator lights "
    "flash simultaneously.\r\nThen firmware updated completely,pleased unplug the USB and plug in.";

// The program under test, started without arguments.
class Program : public e2e::ProgramProcess {
public:
    bool start() { return ProgramProcess::start({KX30_PROGRAM}); }
};

class TransfersRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
        guiApp();
    }

    // The emulator with `args`, then the program; the main window as it appeared.
    void startBoth(std::vector<std::string> args = {}) {
        ASSERT_TRUE(emulator.start({.args = std::move(args)})) << emulator.error();
        ASSERT_TRUE(program.start());
        const auto w = waitForWindow(kProgramName, [](const Window& x) { return x.isMain(); }, 10s);
        ASSERT_TRUE(w) << "no main window appeared";
        main = *w;
    }

    // WriteKeys reached the keyboard: the keys it held were read, the write, and the write
    // read back for the check.
    void expectCheckedWrite() {
        EXPECT_FALSE(emulator.waitForEvent("keys-read", 15s).empty());
        EXPECT_EQ(emulator.waitForEvent("keys-written", 15s), "keys-written 174");
        EXPECT_FALSE(emulator.waitForEvent("keys-read", 15s).empty());
    }

    // A file for the program to open, in the emulator's temporary folder (removed with it,
    // whatever the test's outcome). The emulator must have been started.
    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
        const std::filesystem::path file = std::filesystem::path(emulator.tempDir()) / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Ends the program with its Exit item and expects it to go.
    void exitProgram() {
        clickItem(main, mainItem(kMainExit));
        EXPECT_EQ(program.waitForExit(10s), 0);
    }

    kx30test::EmulatorProcess emulator;
    Program program;
    Window main;
};

TEST_F(TransfersRunTest, WriteKeysAndReadAllReachTheKeyboardAndSayOk) {
    ASSERT_NO_FATAL_FAILURE(startBoth());
    screenshot("01-main");

    clickItem(main, mainItem(kMainWriteKeys));
    const auto progress = waitForWindow("^Progress$", 5s);
    EXPECT_TRUE(progress) << "WriteKeys opened no progress window";
    screenshot("02-writekeys-progress");
    expectCheckedWrite();
    const auto done = waitForMessageBox(15s);
    ASSERT_TRUE(done) << "no message after WriteKeys";
    screenshot("03-writekeys-ok");
    expectMessage(*done, kOk);

    clickItem(main, mainItem(kMainReadAll));
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 15s).empty());
    EXPECT_FALSE(emulator.waitForEvent("lights-read", 15s).empty());
    const auto read = waitForMessageBox(15s);
    ASSERT_TRUE(read) << "no message after ReadAll";
    screenshot("04-readall-ok");
    expectMessage(*read, kOk);

    // The same command a second time still works: nothing of the first run stays in the way.
    clickItem(main, mainItem(kMainWriteKeys));
    EXPECT_EQ(emulator.waitForEvent("keys-written", 15s), "keys-written 174");
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 15s).empty());
    const auto again = waitForMessageBox(15s);
    ASSERT_TRUE(again);
    expectMessage(*again, kOk);
    exitProgram();
}

TEST_F(TransfersRunTest, LightSetProgramsTheUnchangedColours) {
    ASSERT_NO_FATAL_FAILURE(startBoth());
    clickItem(main, mainItem(kMainLightSet));
    const auto lights = waitForWindow("^BackLight Settings$", 5s);
    ASSERT_TRUE(lights) << "LightSet opened no backlight window";
    screenshot("05-backlight");

    ASSERT_EQ(kBacklightItems[6].id, kBacklightProgram);
    clickItem(*lights, kBacklightItems[6].rect);
    // The factory colours of the four areas, as the keyboard got them.
    const std::string written = emulator.waitForEvent("lights-written", 15s);
    EXPECT_FALSE(written.empty());
    const auto ok = waitForMessageBox(15s);
    ASSERT_TRUE(ok) << "no message after Program";
    screenshot("06-backlight-ok");
    expectMessage(*ok, kOk);
    // After the message the backlight window closes itself.
    EXPECT_TRUE(waitUntilGone(*lights));
    exitProgram();
}

TEST_F(TransfersRunTest, FirmwareWindowReadsTheVersionAndDownloadsAnImage) {
    ASSERT_NO_FATAL_FAILURE(startBoth());
    const std::filesystem::path image =
        writeFile("firmware.hex", kx30test::smallFirmwareImage());
    clickItem(main, mainItem(kMainUpdate));
    const auto fw = waitForWindow("^Firmware Update$", 5s);
    ASSERT_TRUE(fw) << "Update opened no firmware window";
    const QImage before = screenshot("07-firmware");

    ASSERT_EQ(kFirmwareItems[1].id, kFirmwareGetVersion);
    clickItem(*fw, kFirmwareItems[1].rect);  // Get Version
    EXPECT_FALSE(emulator.waitForEvent("version-read", 5s).empty());
    std::this_thread::sleep_for(300ms);
    const QImage version = screenshot("08-firmware-version");
    const QRect field(fw->x + kFirmwareVersionField.left, fw->y + kFirmwareVersionField.top,
                      kFirmwareVersionField.width(), kFirmwareVersionField.height());
    EXPECT_TRUE(differs(before, version, field)) << "the version field stayed empty";
    EXPECT_FALSE(waitForMessageBox(300ms)) << "reading the version gave a message";

    ASSERT_EQ(kFirmwareItems[2].id, kFirmwareOpen);
    clickItem(*fw, kFirmwareItems[2].rect);  // Open
    ASSERT_NO_FATAL_FAILURE(chooseFile(image, "09-file-dialog"));
    std::this_thread::sleep_for(300ms);
    screenshot("10-firmware-file");

    ASSERT_EQ(kFirmwareItems[3].id, kFirmwareUpdate);
    clickItem(*fw, kFirmwareItems[3].rect);  // Update
    // Asked first, with Cancel the default: the user presses Download.
    const auto confirm = waitForMessageBox(10s);
    ASSERT_TRUE(confirm) << "Update asked nothing before the download";
    EXPECT_TRUE(e2e::pressOtherButton(*confirm));
    EXPECT_EQ(emulator.waitForEvent("firmware-flashed", 15s).rfind("firmware-flashed 3 ", 0), 0u);
    const auto result = waitForMessageBox(15s);
    ASSERT_TRUE(result) << "no message after the download";
    screenshot("11-firmware-done");
    expectMessage(*result, kFirmwareDone);

    ASSERT_EQ(kFirmwareItems[4].id, kFirmwareCancel);
    clickItem(*fw, kFirmwareItems[4].rect);  // Cancel closes the window
    EXPECT_TRUE(waitUntilGone(*fw));
    exitProgram();
}

// A keyboard whose read-back shows a key wrongly: WriteKeys names the key and asks whether to
// put back what the keyboard held before; Return takes the offered answer (Yes), the old keys
// are written back, read back as written, and the program says so.
TEST_F(TransfersRunTest, AWriteTheKeyboardGotWrongOffersItsOldKeysBack) {
    // The empty keyboard's answers are 175 reports each: the restore point's two, then the
    // read-back's, in which report 370 is key 20's record; its code (payload byte 6) goes out
    // with every bit flipped.
    ASSERT_NO_FATAL_FAILURE(startBoth({"--corrupt-answer", "370:6"}));
    // Key 20 ("6") on level 1 gets a single key (keyboard code 65); all else stays cleared.
    const std::filesystem::path profile =
        writeFile("one-key.pro",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KelvaneX30>\r\n"
                  "<KEY ID=\"20\" Level=\"0\" Light=\"2\" Mode=\"1\" HWCode=\"65\">\r\n</KEY>\r\n"
                  "</KelvaneX30>\r\n");
    clickItem(main, mainItem(kMainOpen));
    ASSERT_NO_FATAL_FAILURE(chooseFile(profile, "16-open-profile"));
    EXPECT_FALSE(waitForMessageBox(300ms)) << "the profile was not taken";

    clickItem(main, mainItem(kMainWriteKeys));
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 15s).empty());
    EXPECT_EQ(emulator.waitForEvent("keys-written", 15s), "keys-written 174");
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 15s).empty());
    const auto question = waitForMessageBox(15s);
    ASSERT_TRUE(question) << "no question after a write the keyboard got wrong";
    screenshot("17-writekeys-mismatch");
    EXPECT_NE(QSize(question->width, question->height), messageBoxSize(kOk));
    EXPECT_TRUE(dismiss(*question));

    EXPECT_EQ(emulator.waitForEvent("keys-written", 15s), "keys-written 174") << "the old keys were not written back";
    const auto restored = waitForMessageBox(15s);
    ASSERT_TRUE(restored) << "no message after the old keys went back";
    screenshot("18-writekeys-restored");
    expectMessage(*restored, transfer_texts::kRestoreDone.enUS);
    exitProgram();
}

// A keyboard that takes the reports but never answers: ReadAll ends in the failure message,
// not "OK!", within the library's waits, and the window goes on working afterwards. (The
// keyboard takes every report and a write waits for no answer; WriteKeys fails all the same, at
// the read of the keys the keyboard holds before it writes.)
TEST_F(TransfersRunTest, ReadAllFromASilentKeyboardFailsInBoundedTimeAndTheWindowStaysUsable) {
    ASSERT_NO_FATAL_FAILURE(startBoth({"--silent"}));
    const auto clicked = Clock::now();
    clickItem(main, mainItem(kMainReadAll));
    const auto failed = waitForMessageBox(60s);
    ASSERT_TRUE(failed) << "no message within 60 s";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clicked);
    RecordProperty("failure_after_ms", static_cast<int>(took.count()));
    screenshot("12-silent-failed");
    EXPECT_NE(QSize(failed->width, failed->height), messageBoxSize(kOk));
    expectMessage(*failed, kTransferFailed);

    // Still answering: the level switch changes the picture.
    runQuiet("xdotool mousemove " + std::to_string(main.x + 600) + " " + std::to_string(main.y + 60));
    std::this_thread::sleep_for(300ms);
    const QImage before = screenshot("13-silent-after");
    clickItem(main, mainItem(kMainLevel));
    runQuiet("xdotool mousemove " + std::to_string(main.x + 600) + " " + std::to_string(main.y + 60));
    std::this_thread::sleep_for(400ms);
    const QImage level2 = screenshot("14-silent-level2");
    const SkinRect level = mainItem(kMainLevel);
    EXPECT_TRUE(differs(before, level2,
                        QRect(main.x + level.left, main.y + level.top, level.width(), level.height())))
        << "the window did not answer after the failed read";
    exitProgram();
}

// The keyboard unplugged in the middle of the write: the failure message and, as the program
// notices the keyboard is gone, its message, one after the other (the newest box is answered
// first, should two ever be up). Then the program ends.
TEST_F(TransfersRunTest, KeyboardUnpluggedDuringWriteKeysFailsAndEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(startBoth({"--disconnect-after", "20"}));
    clickItem(main, mainItem(kMainWriteKeys));
    EXPECT_TRUE(emulator.waitForExit(15s).has_value()) << "the emulator did not take 20 reports";
    ASSERT_TRUE(waitForMessageBox(30s)) << "no message within 30 s";
    const auto end = Clock::now() + 10s;
    std::vector<QSize> shown;
    while (Clock::now() < end && shown.size() < 2) {
        std::vector<Window> boxes;
        for (const Window& w : e2e::visibleWindows(kProgramName))
            if (!w.isMain())
                boxes.push_back(w);
        if (boxes.empty()) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        // X hands out window ids in creation order: the largest is the newest box.
        const Window newest = *std::max_element(boxes.begin(), boxes.end(), [](const Window& a, const Window& b) {
            return std::stoul(a.id) < std::stoul(b.id);
        });
        screenshot("15-unplugged-message-" + std::to_string(shown.size() + 1));
        shown.push_back(QSize(newest.width, newest.height));
        EXPECT_TRUE(dismiss(newest));
    }
    EXPECT_EQ(std::count(shown.begin(), shown.end(), messageBoxSize(kTransferFailed)), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), messageBoxSize(kNotConnected)), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), messageBoxSize(kOk)), 0);
    EXPECT_EQ(program.waitForExit(10s), 0);
}

// Work the user made and has not saved: key 33 given Volume Up on the multimedia page.
class KeepWorkTest : public TransfersRunTest {
protected:
    void assignVolumeUp() {
        const SkinRect key = mainItem(kMainKeyIdBase + 33);
        clickItem(main, key);
        const auto dialog = waitForWindow("^Key Settings$", 5s);
        ASSERT_TRUE(dialog) << "the key opened no dialog";
        std::this_thread::sleep_for(300ms);
        clickItem(*dialog, kKeyMapItems[itemIndex(kKeyMapFirstTab + 3)].rect);
        clickItem(*dialog, kKeyMapItems[itemIndex(407)].rect);  // Volume Up
        clickItem(*dialog, kKeyMapItems[itemIndex(kKeyMapOk)].rect);
        ASSERT_TRUE(waitUntilGone(*dialog)) << "the dialog did not close";
    }
    static std::size_t itemIndex(int id) {
        for (std::size_t i = 0; i < kKeyMapItems.size(); ++i)
            if (kKeyMapItems[i].id == id)
                return i;
        ADD_FAILURE() << "no key dialog item " << id;
        return 0;
    }
    // Presses `key` in `box`, giving it the focus first, as no window manager does.
    void press(const Window& box, const char* key) {
        runQuiet("xdotool windowfocus --sync " + box.id);
        runQuiet(std::string("xdotool key ") + key);
    }
    // Clicks main window item `item`, expects a question (saved as screenshot `step`) and
    // answers it with Esc.
    void askedAndCancelled(int item, const std::string& step) {
        clickItem(main, mainItem(item));
        const auto question = waitForMessageBox(5s);
        ASSERT_TRUE(question) << step << ": no question";
        screenshot(step);
        press(*question, "Escape");
        EXPECT_TRUE(waitUntilGone(*question));
    }
    // Key 33 on Level 1 as the profile at `file` holds it.
    static void expectVolumeUpIn(const std::filesystem::path& file) {
        auto saved = std::make_unique<KeyboardConfiguration>();
        saved->buildKeyCatalogue();
        saved->clearConfiguration();
        ASSERT_TRUE(loadProfile(*saved, file).ok) << file;
        EXPECT_EQ(saved->kindOf(33, 0), KeyFunctionKind::Multimedia);
        EXPECT_EQ(saved->code[33][0], 113);
    }
};

// Esc leaves the main window alone; Exit with unsaved work asks, in the window's language:
// Esc keeps the program, Enter saves and then ends it. Clear asks before it wipes.
TEST_F(KeepWorkTest, ExitAndClearAskBeforeUnsavedWorkGoes) {
    ASSERT_NO_FATAL_FAILURE(startBoth());
    ASSERT_NO_FATAL_FAILURE(assignVolumeUp());
    press(main, "Escape");
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(program.waitForExit(0ms).has_value()) << "Esc ended the program";

    ASSERT_NO_FATAL_FAILURE(askedAndCancelled(kMainClear, "20-clear-question-en"));
    ASSERT_NO_FATAL_FAILURE(askedAndCancelled(kMainExit, "21-exit-question-en"));
    EXPECT_FALSE(program.waitForExit(500ms).has_value()) << "Cancel ended the program";

    // In Chinese: Clear, Open and ReadAll ask too, and Esc cancels each.
    clickItem(main, mainItem(kMainLanguage));
    ASSERT_NO_FATAL_FAILURE(askedAndCancelled(kMainClear, "27-clear-question-zh"));
    ASSERT_NO_FATAL_FAILURE(askedAndCancelled(kMainOpen, "28-open-question-zh"));
    ASSERT_NO_FATAL_FAILURE(askedAndCancelled(kMainReadAll, "29-readall-question-zh"));
    EXPECT_TRUE(emulator.waitForEvent("keys-read", 1s).empty()) << "ReadAll ran though cancelled";

    clickItem(main, mainItem(kMainExit));
    const auto second = waitForMessageBox(5s);
    ASSERT_TRUE(second);
    screenshot("22-exit-question-zh");
    press(*second, "Return");  // Save
    const std::filesystem::path file = std::filesystem::path(emulator.tempDir()) / "kept.pro";
    // Qt's file dialog speaks the window's language: "Save As" in Chinese.
    ASSERT_NO_FATAL_FAILURE(answerFileDialog("另存为", file, "23-exit-save-as"));
    EXPECT_EQ(program.waitForExit(10s), 0);
    expectVolumeUpIn(file);
}

// The keyboard unplugged with work unsaved (the window in Chinese): the message, then the offer
// to save it, and the program ends with the work in a file.
TEST_F(KeepWorkTest, UnpluggedWithUnsavedWorkOffersToSaveIt) {
    ASSERT_NO_FATAL_FAILURE(startBoth());
    ASSERT_NO_FATAL_FAILURE(assignVolumeUp());
    clickItem(main, mainItem(kMainLanguage));
    emulator.stop();
    const auto told = waitForMessageBox(10s);
    ASSERT_TRUE(told) << "the unplug was not told";
    screenshot("24-unplugged");
    expectMessage(*told, kNotConnected);
    const auto offer = waitForMessageBox(5s);
    ASSERT_TRUE(offer) << "no offer to save";
    screenshot("25-unplugged-save-question-zh");
    press(*offer, "Return");  // Save
    const std::filesystem::path file = std::filesystem::path(emulator.tempDir()) / "rescued.pro";
    ASSERT_NO_FATAL_FAILURE(answerFileDialog("另存为", file, "26-unplugged-save-as"));
    EXPECT_EQ(program.waitForExit(10s), 0);
    expectVolumeUpIn(file);
}

}  // namespace
