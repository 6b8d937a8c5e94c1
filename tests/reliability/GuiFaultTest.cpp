// The program's windows against a keyboard that goes away after every host report of each
// transfer, and against one that never answers: every command ends with its failure message
// in the configuration's language, never with success, within twice the read timeout, and
// the GUI thread keeps running all the while (a timer on it keeps ticking).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "backlight/CVelaDialogBkLightSettings.h"
#include "tests/support/FakeShellServices.h"
#include "tests/transfer/TransferUiSupport.h"
#include "transfer/CVelaDialogFirmwareUpdate.h"
#include "transfer/TransferCommands.h"
#include "transfer/TransferTexts.h"

using namespace std::chrono_literals;
using namespace kx30uitest;

namespace {

constexpr int kReadTimeoutMs = 300;
constexpr int kFirmwareLines = 12;  // data lines; the end-of-file record makes 13 reports

// What a command needs while it runs in the test.
struct Session {
    KeyboardConfiguration& configuration;
    TransferRunner& runner;
    FakeShellServices& fakes;
    const std::string& dir;  // the emulator's own temporary folder
};

struct GuiTransfer {
    const char* name;
    // Host reports the command sends to a keyboard that answers everything.
    int hostReports;
    // For the very last report the keyboard cannot be told apart from one that took it and
    // was unplugged after, so a command that ends with a write may still succeed there.
    bool endsWithWrite;
    std::function<void(Session&)> run;  // runs the command to its end
    // The messages (or questions) that count as this command's failure report.
    std::vector<const transfer_texts::Text*> failures;
};

void PrintTo(const GuiTransfer& t, std::ostream* os) { *os << t.name; }

QString text(const transfer_texts::Text& t, const char* language) { return QString::fromUtf8(t.forLanguage(language)); }

void runFirmwareUpdate(Session& s) {
    CVelaDialogFirmwareUpdate window(s.configuration, skin(), s.fakes.services, s.runner);
    window.show();
    s.fakes.fileDialogs->queueAnswer(QString::fromStdString(writeFile(s.dir, "fw.hex", hexImage(kFirmwareLines))));
    window.openFile();
    s.fakes.messageBoxes->queueAnswer(true);  // the download is confirmed
    window.startUpdate();
    waitUntil([&] { return !window.downloading(); }, 20s);
}

const std::vector<GuiTransfer>& guiTransfers() {
    static const std::vector<GuiTransfer> transfers = {
        // The restore-point read's two requests (it is read twice), begin, 174 records, end, the
        // read-back request.
        {"WriteKeys", 2 + 176 + 1, false,
         [](Session& s) {
             runWriteKeysCommand(nullptr, s.configuration, skin(), s.fakes.services, s.runner, {0ms, 0ms});
         },
         // Unplugged at the restore point's read WriteKeys asks whether to write without one;
         // after the whole write, the read-back's failure is said as such.
         {&transfer_texts::kTransferFailed, &transfer_texts::kAskWriteWithoutRestorePoint,
          &transfer_texts::kWrittenNotChecked}},
        // The key request and the light request.
        {"ReadAll", 2, false,
         [](Session& s) { runReadAllCommand(nullptr, s.configuration, skin(), s.fakes.services, s.runner, {0ms, 0ms}); },
         {&transfer_texts::kTransferFailed}},
        // Begin, the twelve bytes, end.
        {"BacklightProgram", 3, true,
         [](Session& s) {
             CVelaDialogBkLightSettings window(s.configuration, skin(), s.fakes.services, s.runner);
             window.setWaits({0ms, 0ms});
             window.program();
         },
         {&transfer_texts::kTransferFailed}},
        {"GetVersion", 1, false,
         [](Session& s) {
             CVelaDialogFirmwareUpdate window(s.configuration, skin(), s.fakes.services, s.runner);
             window.getVersion();
             waitUntil([&] { return !window.versionPending(); }, 20s);
         },
         {&transfer_texts::kVersionFailed}},
        {"FirmwareUpdate", kFirmwareLines + 1, true, runFirmwareUpdate, {&transfer_texts::kFirmwareOutcomes[1]}},
    };
    return transfers;
}

struct Outcome {
    bool failureShown = false;
    QString shown;       // every message, one per line
    qint64 tookMs = 0;   // from the command's start to its end
    bool guiRan = true;  // the heartbeat kept ticking
};

Outcome runAgainst(const GuiTransfer& t, const std::vector<std::string>& emulatorArgs, const char* language) {
    Outcome outcome;
    kx30test::EmulatorProcess emulator;
    if (!emulator.start({.args = emulatorArgs})) {
        ADD_FAILURE() << emulator.error();
        return outcome;
    }
    auto configuration = makeConfiguration();
    if (!configuration->device.isOpen()) {
        ADD_FAILURE() << "no keyboard found";
        return outcome;
    }
    configuration->device.setReadTimeout(kReadTimeoutMs);
    configuration->language = language;
    configuration->kind[2][0] = 1;
    configuration->code[2][0] = 43;
    TransferRunner runner(*configuration);
    FakeShellServices fakes = makeFakeShellServices();
    const std::string dir = emulator.tempDir();
    Session session{*configuration, runner, fakes, dir};

    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(20);
    ModalWatchdog watchdog(20s);
    QElapsedTimer clock;
    clock.start();
    t.run(session);
    outcome.tookMs = clock.elapsed();
    EXPECT_FALSE(watchdog.fired()) << t.name << ": a window was still open after 20 s";
    // Ticks are counted only where the command took long enough to tell.
    if (outcome.tookMs > 200)
        outcome.guiRan = ticks >= outcome.tookMs / 100;
    std::vector<QString> shown = fakes.messageBoxes->texts();
    for (const auto& question : fakes.messageBoxes->questions())
        shown.push_back(question.text);
    for (const QString& m : shown) {
        outcome.shown += m + QStringLiteral("\n");
        for (const auto* failure : t.failures)
            if (m == text(*failure, language))
                outcome.failureShown = true;
    }
    // The job has ended before the runner goes: nothing of it is left on the worker.
    EXPECT_TRUE(waitUntil([&] { return !runner.busy(); }, 5s));
    return outcome;
}

class GuiFault : public ::testing::TestWithParam<GuiTransfer> {};

TEST_P(GuiFault, UnpluggedAfterEveryHostReport) {
    const GuiTransfer& t = GetParam();
    {
        const Outcome clean = runAgainst(t, {}, KeyboardConfiguration::kEnglish);
        ASSERT_FALSE(clean.failureShown) << t.name << " fails without a fault:\n" << clean.shown.toStdString();
    }
    const int last = t.endsWithWrite ? t.hostReports - 1 : t.hostReports;
    qint64 longest = 0;
    for (int n = 1; n <= last; ++n) {
        // Both languages, alternately.
        const char* language = n % 2 ? KeyboardConfiguration::kEnglish : KeyboardConfiguration::kChinese;
        const Outcome o = runAgainst(t, {"--disconnect-after", std::to_string(n)}, language);
        EXPECT_TRUE(o.failureShown) << t.name << " unplugged after report " << n << " showed:\n"
                                    << o.shown.toStdString();
        EXPECT_LT(o.tookMs, 2 * kReadTimeoutMs) << t.name << " unplugged after report " << n;
        EXPECT_TRUE(o.guiRan) << t.name << " unplugged after report " << n << ": the GUI thread was blocked";
        longest = std::max(longest, o.tookMs);
    }
    std::printf("%s: %d unplug points, longest %lld ms to the failure message\n", t.name, last,
                static_cast<long long>(longest));
}

TEST_P(GuiFault, SilentKeyboard) {
    const GuiTransfer& t = GetParam();
    // Writes take no answer, so a silent keyboard cannot be told from one that works.
    if (t.endsWithWrite)
        GTEST_SKIP() << t.name << " waits for no answer from the keyboard";
    for (const char* language : {KeyboardConfiguration::kEnglish, KeyboardConfiguration::kChinese}) {
        const Outcome o = runAgainst(t, {"--silent"}, language);
        EXPECT_TRUE(o.failureShown) << t.name << " showed:\n" << o.shown.toStdString();
        EXPECT_LT(o.tookMs, 2 * kReadTimeoutMs) << t.name;
        EXPECT_TRUE(o.guiRan) << t.name << ": the GUI thread was blocked";
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, GuiFault, ::testing::ValuesIn(guiTransfers()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
