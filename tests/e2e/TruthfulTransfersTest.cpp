// The transfers where something the user made is at stake, as a user meets them: the real
// program in a real X window under the test's own Xvfb, the real emulator process as the
// keyboard (with the faults it injects), xdotool as the user. Each flow says what the program
// must tell or ask, and ends by looking at what the keyboard holds, read through the library
// from a keyboard that answers truly, or at what reached it. Screenshots of every question and
// message go to screenshots/truthful-*.png in the build folder.

#include "tests/support/EmulatorProcess.h"

#include "KeyboardReadBack.h"
#include "tests/support/ProgramProcess.h"
#include "TransferDesktop.h"
#include "tests/support/XDesktop.h"
#include "mainwindow/MainWindowItems.h"
#include "model/Profile.h"
#include "transfer/FirmwareItems.h"
#include "transfer/ProgressItems.h"
#include "transfer/TransferCommands.h"
#include "transfer/TransferTexts.h"
#include "transfer/jobs/KeyRefusal.h"
#include "transfer/jobs/TransferJobs.h"
#include "transfer/jobs/Verify.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using e2e::clickItem;
using e2e::dismiss;
using e2e::mainItem;
using e2e::messageBoxSize;
using e2e::questionBoxSize;
using e2e::waitForMessageBox;
using Window = e2e::XWindow;

const char* const kEnglish = KeyboardConfiguration::kEnglish;

QString text(const transfer_texts::Text& t) { return QString::fromUtf8(t.enUS); }

std::unique_ptr<KeyboardConfiguration> emptyConfiguration() {
    auto c = std::make_unique<KeyboardConfiguration>();
    c->buildKeyCatalogue();
    c->clearConfiguration();
    return c;
}

// Every key of both levels as a macro of 254 presses of `key`, without delays: five key records
// per key, so that a paced keyboard takes about a second to take them all, or to send them.
void fillWithLongMacros(KeyboardConfiguration& c, const char* key) {
    for (int level = 0; level < kLevels; ++level) {
        for (int k = 1; k < kKeyRows; ++k) {
            c.kind[k][level] = static_cast<int>(KeyFunctionKind::Macro);
            KeyEventList& list = c.events[k][level];
            list.clear();
            list.setAutoInterval(true);
            for (int i = 0; i < 254; ++i)
                list.setOrAppend(KeyEventList::kAppendRow, key);
        }
    }
}

class TruthfulTransfers : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
        e2e::guiApp();
    }

    // The keyboard: the emulator with `args`, keeping its memory in a state file.
    void startKeyboard(std::vector<std::string> args = {}) {
        ASSERT_TRUE(emulator.start({.args = std::move(args), .useStateFile = true})) << emulator.error();
    }

    // What the keyboard holds before the program runs, written through a connection of the test.
    void keyboardHolds(const KeyboardConfiguration& keys) {
        auto writer = emptyConfiguration();
        ASSERT_TRUE(writer->device.__createDev());
        for (int level = 0; level < kLevels; ++level) {
            for (int k = 1; k < kKeyRows; ++k) {
                writer->kind[k][level] = keys.kind[k][level];
                writer->code[k][level] = keys.code[k][level];
                writer->events[k][level].copyFrom(keys.events[k][level]);
            }
        }
        ASSERT_TRUE(writeKeySettings(*writer, {0ms, 0ms, nullptr}).ok());
        ASSERT_FALSE(emulator.waitForEvent("keys-written", 15s).empty());
    }

    // What the keyboard holds now, read from its memory by a keyboard that answers truly (the
    // fault the test's emulator injects aside).
    std::unique_ptr<KeyboardConfiguration> memory() {
        kx30test::EmulatorProcess truthful;
        if (!truthful.start({.args = {"--state", emulator.stateFile()}})) {
            ADD_FAILURE() << truthful.error();
            return nullptr;
        }
        auto held = std::make_unique<KeyboardConfiguration>();
        e2e::readKeyboard(*held);
        return held;
    }

    // The keys in which the keyboard's memory differs from `expected`, described.
    std::vector<std::string> keyboardDiffersFrom(const KeyboardConfiguration& expected) {
        const auto held = memory();
        if (!held)
            return {"(no memory read)"};
        return describeDifferences(compareAsKeyboardSees(expected, *held, CompareAreas::No));
    }

    // The program, its main window as it appeared.
    void startProgram() {
        ASSERT_TRUE(program.start({KX30_PROGRAM}));
        const auto w = e2e::waitForWindow(e2e::kProgramName, [](const Window& x) { return x.isMain(); }, 10s);
        ASSERT_TRUE(w) << "no main window appeared";
        main = *w;
    }

    // A profile that sets one key, Level 1 key 20 ("6"), opened in the program; its settings.
    std::unique_ptr<KeyboardConfiguration> openOneKeyProfile() {
        auto oneKey = emptyConfiguration();
        oneKey->kind[20][0] = static_cast<int>(KeyFunctionKind::Single);
        oneKey->code[20][0] = 65;
        openProfile(*oneKey, "one-key.pro");
        return oneKey;
    }

    // `settings` saved as a profile and opened in the program, as the user does; the program
    // then holds them.
    void openProfile(const KeyboardConfiguration& settings, const std::string& name) {
        const std::filesystem::path file = std::filesystem::path(emulator.tempDir()) / name;
        ASSERT_TRUE(saveProfile(settings, file).ok);
        clickItem(main, mainItem(kMainOpen));
        ASSERT_NO_FATAL_FAILURE(e2e::chooseFile(file, "truthful-open-" + name));
        EXPECT_FALSE(waitForMessageBox(500ms)) << "the profile was not taken";
    }

    // The program's next box, which must show `size`'s text; saved as screenshot `step`.
    std::optional<Window> expectBox(const QSize& size, const std::string& step, std::chrono::milliseconds timeout,
                                    const QString& what) {
        const auto box = waitForMessageBox(timeout);
        EXPECT_TRUE(box) << "no box: " << what.toStdString();
        if (!box)
            return box;
        std::this_thread::sleep_for(300ms);
        e2e::screenshot("truthful-" + step);
        EXPECT_EQ(QSize(box->width, box->height), size) << "the box does not show \"" << what.toStdString() << "\"";
        return box;
    }
    std::optional<Window> expectMessage(const QString& message, const std::string& step,
                                        std::chrono::milliseconds timeout = 15s) {
        return expectBox(messageBoxSize(message), step, timeout, message);
    }
    std::optional<Window> expectQuestion(const QString& question, const transfer_texts::Text& yes,
                                         const transfer_texts::Text& no, const std::string& step,
                                         std::chrono::milliseconds timeout = 15s) {
        return expectBox(questionBoxSize(question, text(yes), text(no)), step, timeout, question);
    }

    // Whether the bar of progress window `w` changes from how it looked first, within timeout.
    static bool waitUntilProgressMoves(const Window& w, std::chrono::milliseconds timeout) {
        const QRect bar(w.x + kProgressStrip.left, w.y + kProgressStrip.top, kProgressStrip.right - kProgressStrip.left,
                        kProgressStrip.bottom - kProgressStrip.top);
        const QImage first = e2e::screenshot("truthful-progress-first");
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            if (e2e::differs(first, e2e::screenshot("truthful-progress-now"), bar))
                return true;
        }
        return false;
    }

    int count(const std::string& prefix) {
        int n = 0;
        for (const std::string& e : emulator.events())
            n += e.rfind(prefix, 0) == 0;
        return n;
    }

    void exitProgram() {
        clickItem(main, mainItem(kMainExit));
        EXPECT_EQ(program.waitForExit(10s), 0);
    }

    kx30test::EmulatorProcess emulator;
    e2e::ProgramProcess program;
    Window main;
};

// The program started without reading the keyboard, one key set, WriteKeys: the ten keys the
// keyboard holds are listed before anything is written, and No (the default) keeps them.
TEST_F(TruthfulTransfers, WriteKeysAsksBeforeClearingTheKeysTheKeyboardHolds) {
    ASSERT_NO_FATAL_FAILURE(startKeyboard());
    auto held = emptyConfiguration();
    int code = 43;
    for (int key : {2, 3, 4, 5, 6, 30, 43, 44, 45, 70}) {
        held->kind[key][0] = static_cast<int>(KeyFunctionKind::Single);
        held->code[key][0] = code++;
    }
    ASSERT_NO_FATAL_FAILURE(keyboardHolds(*held));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    std::unique_ptr<KeyboardConfiguration> oneKey;
    ASSERT_NO_FATAL_FAILURE(oneKey = openOneKeyProfile());

    clickItem(main, mainItem(kMainWriteKeys));
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 15s).empty()) << "the keyboard's keys were not read";
    const QString question = writeKeysClearingText(keysClearedBy(*oneKey, *held, kEnglish), kEnglish);
    const auto box = expectQuestion(question, transfer_texts::kYes, transfer_texts::kNo, "01-writekeys-clears");
    ASSERT_TRUE(box);
    EXPECT_TRUE(dismiss(*box));  // Return: No

    EXPECT_FALSE(waitForMessageBox(1s)) << "something more was said after No";
    EXPECT_EQ(count("keys-written"), 1) << "written after No";
    EXPECT_EQ(keyboardDiffersFrom(*held), std::vector<std::string>{});
    exitProgram();
}

// A keyboard whose memory cannot be read (its key answer is cut short): WriteKeys offers to
// write without a restore point, writes on Yes, and says that the keys were written but could
// not be checked. The keyboard holds the program's keys.
TEST_F(TruthfulTransfers, AKeyboardThatCannotBeReadIsWrittenWithoutARestorePoint) {
    ASSERT_NO_FATAL_FAILURE(startKeyboard({"--malformed", "truncated-macro"}));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    std::unique_ptr<KeyboardConfiguration> oneKey;
    ASSERT_NO_FATAL_FAILURE(oneKey = openOneKeyProfile());

    clickItem(main, mainItem(kMainWriteKeys));
    const auto question = expectQuestion(text(transfer_texts::kAskWriteWithoutRestorePoint), transfer_texts::kYes,
                                         transfer_texts::kNo, "02-writekeys-no-restore-point", 20s);
    ASSERT_TRUE(question);
    EXPECT_TRUE(e2e::pressOtherButton(*question));  // Yes
    EXPECT_EQ(emulator.waitForEvent("keys-written", 15s), "keys-written 174");
    const auto told = expectMessage(text(transfer_texts::kWrittenNotChecked), "03-writekeys-not-checked", 20s);
    ASSERT_TRUE(told);
    EXPECT_TRUE(dismiss(*told));

    EXPECT_EQ(keyboardDiffersFrom(*oneKey), std::vector<std::string>{});
    exitProgram();
}

// A key the keyboard cannot store (a code past one byte, from a profile): named with the reason,
// and the keyboard is not touched.
TEST_F(TruthfulTransfers, ARefusedKeyIsNamedAndTheKeyboardIsNotTouched) {
    ASSERT_NO_FATAL_FAILURE(startKeyboard());
    ASSERT_NO_FATAL_FAILURE(startProgram());
    auto keys = emptyConfiguration();
    keys->kind[20][0] = static_cast<int>(KeyFunctionKind::Single);
    keys->code[20][0] = 65;
    keys->kind[3][0] = static_cast<int>(KeyFunctionKind::Single);
    keys->code[3][0] = 300;
    ASSERT_NO_FATAL_FAILURE(openProfile(*keys, "refused.pro"));

    clickItem(main, mainItem(kMainWriteKeys));
    const QString message = text(transfer_texts::kKeyRefused)
                                .arg(QString::fromStdString(describeSlot(3, 0)),
                                     QString::fromStdString(describeRefusal(refusalOf(*keys, 3, 0))));
    const auto told = expectMessage(message, "04-writekeys-refused");
    ASSERT_TRUE(told);
    EXPECT_TRUE(dismiss(*told));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(count("keys-"), 0) << "the keyboard was read or written";
    exitProgram();
}

// Cancel once the write has begun (a paced keyboard, keys that take a second to send): the
// program says that the keyboard may hold part of the new keys and offers the keys it held;
// Return (Yes) writes them back, and the keyboard holds them again.
TEST_F(TruthfulTransfers, CancelAfterTheWriteBeganOffersTheKeysTheKeyboardHeld) {
    ASSERT_NO_FATAL_FAILURE(startKeyboard({"--usb-pacing"}));
    auto held = emptyConfiguration();
    fillWithLongMacros(*held, "B");
    ASSERT_NO_FATAL_FAILURE(keyboardHolds(*held));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    auto wanted = emptyConfiguration();
    fillWithLongMacros(*wanted, "A");
    ASSERT_NO_FATAL_FAILURE(openProfile(*wanted, "long-macros.pro"));

    clickItem(main, mainItem(kMainWriteKeys));
    // The restore point's progress window, then the write's: Cancel on the second.
    const auto reading = e2e::waitForWindow("^Progress$", [](const Window&) { return true; }, 10s);
    ASSERT_TRUE(reading) << "no progress window";
    const auto writing =
        e2e::waitForWindow("^Progress$", [&](const Window& w) { return w.id != reading->id; }, 15s);
    ASSERT_TRUE(writing) << "no progress window for the write";
    // The window shows before the first report goes out (a slow build prepares the records
    // for a while): Cancel once its bar has begun to fill, when the keyboard is being written.
    ASSERT_TRUE(waitUntilProgressMoves(*writing, 30s)) << "the write's bar never moved";
    ASSERT_EQ(kProgressItems[1].id, kProgressCancel);
    clickItem(*writing, kProgressItems[1].rect);
    e2e::screenshot("truthful-05-writekeys-cancel-clicked");

    const QString question = text(transfer_texts::kCancelledWhileWriting) + "\n\n" + text(transfer_texts::kAskRestore);
    const auto box = expectQuestion(question, transfer_texts::kYes, transfer_texts::kNo,
                                    "06-writekeys-cancelled-while-writing");
    ASSERT_TRUE(box);
    EXPECT_TRUE(dismiss(*box));  // Return: Yes, write back the keys it held
    const auto restored = expectMessage(text(transfer_texts::kRestoreDone), "07-writekeys-restored", 30s);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(dismiss(*restored));

    // The test's keys, the cancelled write (the library's transfer ends whole), the restore.
    EXPECT_FALSE(emulator.waitForEvent("keys-written", 15s).empty());
    EXPECT_FALSE(emulator.waitForEvent("keys-written", 15s).empty());
    EXPECT_EQ(count("keys-written"), 3);
    EXPECT_EQ(keyboardDiffersFrom(*held), std::vector<std::string>{});
    exitProgram();
}

// An Intel HEX record line.
std::string hexRecord(int address, int firstByte, bool goodChecksum = true) {
    char buffer[16];
    int sum = 16 + (address >> 8) + (address & 0xFF);
    std::snprintf(buffer, sizeof buffer, ":10%04X00", address);
    std::string line = buffer;
    for (int i = 0; i < 16; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02X", (firstByte + i) & 0xFF);
        line += buffer;
        sum += (firstByte + i) & 0xFF;
    }
    std::snprintf(buffer, sizeof buffer, "%02X\r\n", (0x100 - (sum & 0xFF) + (goodChecksum ? 0 : 1)) & 0xFF);
    return line + buffer;
}

// A file the keyboard would refuse is named with its bad line before anything is sent; a good
// one is downloaded only once the user confirms, warned not to unplug the keyboard.
TEST_F(TruthfulTransfers, FirmwareNamesABadLineAndAsksBeforeTheDownload) {
    ASSERT_NO_FATAL_FAILURE(startKeyboard());
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::filesystem::path dir = emulator.tempDir();
    const std::filesystem::path bad = dir / "x30-bad.hex";
    const std::filesystem::path good = dir / "x30-1.04.hex";
    std::ofstream(bad, std::ios::binary) << hexRecord(0, 0) << hexRecord(16, 16) << hexRecord(32, 32, false)
                                         << ":00000001FF\r\n";
    std::ofstream(good, std::ios::binary) << hexRecord(0, 0) << hexRecord(16, 16) << ":00000001FF\r\n";

    clickItem(main, mainItem(kMainUpdate));
    const auto fw = e2e::waitForWindow("^Firmware Update$", [](const Window&) { return true; }, 5s);
    ASSERT_TRUE(fw) << "Update opened no firmware window";
    const auto item = [](int id) {
        for (const SkinItem& i : kFirmwareItems)
            if (i.id == id && !i.textOnly)
                return i.rect;
        return SkinRect{};
    };

    clickItem(*fw, item(kFirmwareOpen));
    ASSERT_NO_FATAL_FAILURE(e2e::chooseFile(bad, "truthful-open-x30-bad"));
    clickItem(*fw, item(kFirmwareUpdate));
    const auto refused = expectMessage(
        text(transfer_texts::kFirmwareBadLine).arg(QStringLiteral("x30-bad.hex"), QStringLiteral("3"),
                                                    QStringLiteral("wrong checksum")),
        "08-firmware-bad-line");
    ASSERT_TRUE(refused);
    EXPECT_TRUE(dismiss(*refused));

    clickItem(*fw, item(kFirmwareOpen));
    ASSERT_NO_FATAL_FAILURE(e2e::chooseFile(good, "truthful-open-x30-good"));
    const QString ask = text(transfer_texts::kAskDownload).arg(QStringLiteral("x30-1.04.hex"), QStringLiteral("3"));
    clickItem(*fw, item(kFirmwareUpdate));
    auto confirm = expectQuestion(ask, transfer_texts::kDownload, transfer_texts::kCancel, "09-firmware-confirm");
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(dismiss(*confirm));  // Return: Cancel
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(count("firmware-"), 0) << "a line reached the keyboard";

    clickItem(*fw, item(kFirmwareUpdate));
    confirm = expectQuestion(ask, transfer_texts::kDownload, transfer_texts::kCancel, "10-firmware-confirm-again");
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(e2e::pressOtherButton(*confirm));  // Download
    EXPECT_EQ(emulator.waitForEvent("firmware-flashed", 15s).rfind("firmware-flashed 3 ", 0), 0u);
    const auto done = expectMessage(QString::fromUtf8(transfer_texts::kFirmwareOutcomes[0].enUS), "11-firmware-done");
    ASSERT_TRUE(done);
    EXPECT_TRUE(dismiss(*done));
    // Only the good image's lines reached the keyboard.
    EXPECT_EQ(count("firmware-line"), 3);

    clickItem(*fw, item(kFirmwareCancel));
    EXPECT_TRUE(e2e::waitUntilGone(*fw));
    exitProgram();
}

}  // namespace
