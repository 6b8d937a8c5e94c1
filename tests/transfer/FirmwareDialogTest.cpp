// The firmware window and its job: version, file choice, downloads against the emulator
// process with their outcome messages, and the rules that keep one download whole.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <QAccessible>
#include <QLineEdit>

#include <mutex>
#include <vector>

#include "RecordingTransferWindow.h"
#include "TransferUiSupport.h"
#include "tests/support/FakeShellServices.h"
#include "transfer/CVelaDialogFirmwareUpdate.h"
#include "transfer/jobs/FirmwareFile.h"
#include "transfer/jobs/FirmwareJob.h"
#include "transfer/TransferTexts.h"

using namespace std::chrono_literals;
using namespace kx30uitest;

namespace {

QString text(const transfer_texts::Text& t, const char* language) { return QString::fromUtf8(t.forLanguage(language)); }

class FirmwareTest : public RunnerOnEmulator {
protected:
    std::unique_ptr<CVelaDialogFirmwareUpdate> dialog() {
        return std::make_unique<CVelaDialogFirmwareUpdate>(*configuration, skin(), fakes.services, *runner);
    }
    std::string image(const std::string& name, const std::string& content) {
        return writeFile(emulator.tempDir(), name, content);
    }
    const std::vector<QString>& messages() const { return fakes.messageBoxes->texts(); }

    FakeShellServices fakes = makeFakeShellServices();
};

// Collects what the job posts, as a window would receive it.
using RecordingWindow = RecordingTransferWindow;

TEST_F(FirmwareTest, ThreeHundredLinesPostProgressOneTo150) {
    startKeyboard();
    RecordingWindow window;
    configuration->transferWindow = &window;
    configuration->firmwarePath = image("fw.hex", hexImage(299));
    EXPECT_EQ(runFirmwareJob(*configuration), kFirmwareDownloaded);
    std::vector<int> expected;
    for (int i = 1; i <= 150; ++i) expected.push_back(i);
    EXPECT_EQ(window.progress, expected);
    EXPECT_EQ(window.finished, std::vector<int>{kFirmwareDownloaded});
    EXPECT_EQ(emulator.waitForEvent("firmware-flashed", 5s).rfind("firmware-flashed 300", 0), 0u);
    configuration->transferWindow = nullptr;
}

TEST_F(FirmwareTest, OutcomesOfTheJobByFile) {
    startKeyboard();
    const struct {
        const char* what;
        std::string path;
        int outcome;
    } cases[] = {
        {"no file chosen", "", kFirmwareUnreadable},
        {"missing file", emulator.tempDir() + "/absent.hex", kFirmwareUnreadable},
        {"empty file", image("empty.hex", ""), kFirmwareFailed},
        {"leading blank line", image("blank.hex", "\r\n" + hexImage(2)), kFirmwareFailed},
        {"bad checksum on line 3", image("sum.hex", hexImage(5, 3)), kFirmwareFailed},
        {"good image", image("good.hex", hexImage(4)), kFirmwareDownloaded},
    };
    for (const auto& c : cases) {
        configuration->firmwarePath = c.path;
        EXPECT_EQ(runFirmwareJob(*configuration), c.outcome) << c.what;
    }
    // Refused images send nothing: the only lines the keyboard saw are the good image's five.
    emulator.waitForEvent("firmware-flashed", 5s);
    int lines = 0;
    for (const std::string& event : emulator.events()) lines += event.rfind("firmware-line", 0) == 0;
    EXPECT_EQ(lines, 5);
}

TEST_F(FirmwareTest, UpdateBeforeOpenCannotOpenTheFile) {
    startKeyboard();
    for (const char* language : {KeyboardConfiguration::kEnglish, KeyboardConfiguration::kChinese}) {
        configuration->language = language;
        auto window = dialog();
        window->show();
        window->startUpdate();
        ASSERT_TRUE(waitUntil([&] { return !window->downloading(); }, 5s));
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), text(transfer_texts::kFirmwareOutcomes[2], language));
        EXPECT_LE(window->percent(), 1);
        EXPECT_TRUE(window->isVisible()) << "the window stays open after an outcome";
    }
}

TEST_F(FirmwareTest, ACancelledSecondOpenKeepsTheFirstPath) {
    startKeyboard();
    auto window = dialog();
    fakes.fileDialogs->queueAnswer(QStringLiteral("/tmp/first.hex"));
    fakes.fileDialogs->queueAnswer(std::nullopt);
    window->openFile();
    window->openFile();
    EXPECT_EQ(window->filePath(), QStringLiteral("/tmp/first.hex"));
    EXPECT_EQ(window->fileField()->text(), QStringLiteral("/tmp/first.hex"));
    EXPECT_TRUE(window->fileField()->isReadOnly());
}

TEST_F(FirmwareTest, ClickedUpdateDownloadsAndFillsTheBar) {
    startKeyboard();
    const std::string path = image("fw.hex", hexImage(63));
    auto window = dialog();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    fakes.fileDialogs->queueAnswer(QString::fromStdString(path));
    fakes.messageBoxes->queueAnswer(true);             // Download
    clickAt(*window, centreOf({270, 108, 333, 140}));  // Open
    clickAt(*window, centreOf({47, 201, 129, 235}));   // Update
    // The click's own event processing may already have seen a short download end.
    EXPECT_TRUE(window->downloading() || !messages().empty()) << "Update started no download";
    ASSERT_TRUE(waitUntil([&] { return !window->downloading(); }, 10s));
    ASSERT_EQ(fakes.messageBoxes->questions().size(), 1u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], text(transfer_texts::kFirmwareOutcomes[0], KeyboardConfiguration::kEnglish));
    EXPECT_EQ(window->percent(), 100);
    EXPECT_EQ(configuration->firmwarePath, path);
    EXPECT_TRUE(window->isVisible());
    clickAt(*window, centreOf({237, 201, 327, 235}));  // Cancel
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(FirmwareTest, GetVersionShowsTheKeyboardsText) {
    startKeyboard({"--version", "X30 test 7.7"});
    auto window = dialog();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    clickAt(*window, centreOf({220, 70, 333, 100}));
    ASSERT_TRUE(waitUntil([&] { return !window->versionPending(); }, 5s));
    EXPECT_EQ(window->versionField()->text(), QStringLiteral("X30 test 7.7"));
    EXPECT_TRUE(messages().empty());
    // A query while the worker still runs a job (held here until released) finds the
    // keyboard busy and starts nothing.
    std::atomic<bool> release{false};
    QObject holder;
    ASSERT_TRUE(runner->start(&holder, nullptr, [&release](KeyboardConfiguration&, const std::atomic<bool>&) {
        while (!release.load())
            std::this_thread::sleep_for(1ms);
    }));
    window->getVersion();
    EXPECT_FALSE(window->versionPending());
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !runner->busy(); }, 5s));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], text(transfer_texts::kKeyboardBusy, KeyboardConfiguration::kEnglish));
}

TEST_F(FirmwareTest, AVersionThatDoesNotComeSaysSoAndKeepsTheField) {
    startKeyboard({"--silent"});
    for (const char* language : {KeyboardConfiguration::kEnglish, KeyboardConfiguration::kChinese}) {
        configuration->language = language;
        auto window = dialog();
        window->versionField()->setText(QStringLiteral("old"));
        window->getVersion();
        ASSERT_TRUE(waitUntil([&] { return !window->versionPending(); }, 10s));
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), text(transfer_texts::kVersionFailed, language));
        EXPECT_EQ(window->versionField()->text(), QStringLiteral("old"));
    }
}

TEST_F(FirmwareTest, ADownloadIsNeverAbandoned) {
    // Paced: a thousand lines take about a second.
    startKeyboard({"--usb-pacing"});
    auto window = dialog();
    window->show();
    fakes.fileDialogs->queueAnswer(QString::fromStdString(image("fw.hex", hexImage(999))));
    window->openFile();
    fakes.messageBoxes->queueAnswer(true);  // Download
    window->startUpdate();
    ASSERT_TRUE(window->downloading());

    window->getVersion();
    window->startUpdate();
    window->reject();
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[0], text(transfer_texts::kDownloadRunning, KeyboardConfiguration::kEnglish));
    EXPECT_EQ(messages()[1], text(transfer_texts::kDownloadRunning, KeyboardConfiguration::kEnglish));
    EXPECT_EQ(messages()[2], text(transfer_texts::kWaitForDownload, KeyboardConfiguration::kEnglish));
    EXPECT_TRUE(window->isVisible()) << "closed during the download";
    EXPECT_TRUE(window->closePending());

    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }, 15s));
    EXPECT_EQ(messages().back(), text(transfer_texts::kFirmwareOutcomes[0], KeyboardConfiguration::kEnglish));
    // The emulator may still be taking the last lines (paced, and slower under Wine).
    const std::string flashed = emulator.waitForEvent("firmware-flashed", 30s);
    EXPECT_EQ(flashed.rfind("firmware-flashed 1000 ", 0), 0u) << flashed << "; after " << emulator.events().size() << " events";
}

// Update checks the whole file first: a file the keyboard would refuse is named, with its
// first bad line and why, and nothing is sent or asked.
TEST_F(FirmwareTest, UpdateRefusesABadFileNamingWhyAndSendsNothing) {
    startKeyboard();
    const std::string large = image("large.hex", "");
    std::filesystem::resize_file(large, kMaxFirmwareFileSize + 1);
    const struct {
        const char* what;
        std::string path;
        const transfer_texts::Text* message;
        QStringList arguments[2];  // English, Chinese
    } cases[] = {
        {"a wrong checksum on line 3", image("sum.hex", hexImage(5, 3)), &transfer_texts::kFirmwareBadLine,
         {{"sum.hex", "3", "wrong checksum"}, {"sum.hex", "3", "校验和错误"}}},
        {"a blank first line", image("blank.hex", "\r\n" + hexImage(2)), &transfer_texts::kFirmwareBadLine,
         {{"blank.hex", "1", "the line does not start with ':'"}, {"blank.hex", "1", "该行不以“:”开头"}}},
        {"too large", large, &transfer_texts::kFirmwareBadFile,
         {{"large.hex", "too large for a firmware image"}, {"large.hex", "文件太大，不可能是固件映像"}}},
        {"missing", emulator.tempDir() + "/absent.hex", &transfer_texts::kFirmwareOutcomes[2], {{}, {}}},
    };
    int language = 0;
    for (const char* name : {KeyboardConfiguration::kEnglish, KeyboardConfiguration::kChinese}) {
        configuration->language = name;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + name);
            auto window = dialog();
            fakes.fileDialogs->queueAnswer(QString::fromStdString(c.path));
            window->openFile();
            const std::size_t before = messages().size();
            window->startUpdate();
            EXPECT_FALSE(window->downloading());
            ASSERT_EQ(messages().size(), before + 1);
            QString expected = text(*c.message, name);
            for (const QString& argument : c.arguments[language])
                expected = expected.arg(argument);
            EXPECT_EQ(messages().back(), expected);
        }
        ++language;
    }
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());
    QTest::qWait(200);
    for (const std::string& event : emulator.events())
        EXPECT_NE(event.rfind("firmware-", 0), 0u) << event;
}

// A good image is downloaded only once the user confirms it, warned not to unplug the keyboard;
// Cancel (the default) sends nothing.
TEST_F(FirmwareTest, UpdateAsksBeforeTheDownload) {
    startKeyboard();
    for (const char* language : {KeyboardConfiguration::kEnglish, KeyboardConfiguration::kChinese}) {
        configuration->language = language;
        auto window = dialog();
        fakes.fileDialogs->queueAnswer(QString::fromStdString(image("x30-1.03.hex", hexImage(40))));
        window->openFile();
        fakes.messageBoxes->queueAnswer(false);
        window->startUpdate();
        EXPECT_FALSE(window->downloading());
        ASSERT_FALSE(fakes.messageBoxes->questions().empty());
        const auto& question = fakes.messageBoxes->questions().back();
        EXPECT_EQ(question.text, text(transfer_texts::kAskDownload, language).arg("x30-1.03.hex", "41"));
        EXPECT_EQ(question.yes, text(transfer_texts::kDownload, language));
        EXPECT_EQ(question.no, text(transfer_texts::kCancel, language));
        EXPECT_EQ(question.defaultButton, MessageBoxes::Default::No);
        EXPECT_TRUE(messages().empty());
    }
    QTest::qWait(200);
    for (const std::string& event : emulator.events())
        EXPECT_NE(event.rfind("firmware-", 0), 0u) << event;
}

TEST_F(FirmwareTest, ScreenshotsInBothLanguages) {
    startKeyboard();
    for (const char* language : {KeyboardConfiguration::kEnglish, KeyboardConfiguration::kChinese}) {
        configuration->language = language;
        auto window = dialog();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->getVersion();
        ASSERT_TRUE(waitUntil([&] { return !window->versionPending(); }, 5s));
        fakes.fileDialogs->queueAnswer(QStringLiteral("/home/user/firmware/x30-1.03.hex"));
        window->openFile();
        saveScreenshot(*window, QStringLiteral("firmware-") + QString::fromLatin1(language));
    }
}

}  // namespace

namespace {

// Without the mouse: Tab reaches the buttons in reading order, Space runs one as a click, Esc
// cancels; a screen reader reads the buttons' texts.
TEST_F(FirmwareTest, TheKeyboardReachesAndPressesEveryButton) {
    startKeyboard();
    auto window = dialog();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto press = [&](Qt::Key key) { QTest::keyClick(window.get(), key); };
    for (const int id : {kFirmwareClose, kFirmwareGetVersion, kFirmwareOpen, kFirmwareUpdate, kFirmwareCancel,
                         kFirmwareClose}) {
        press(Qt::Key_Tab);
        EXPECT_EQ(window->focusedItem(), id);
    }
    window->setFocusedItem(kFirmwareOpen);
    fakes.fileDialogs->queueAnswer(std::nullopt);
    press(Qt::Key_Space);
    EXPECT_EQ(fakes.fileDialogs->requests().size(), 1u);

    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window.get());
    QStringList names;
    for (int i = 0; i < top->childCount(); ++i)
        names << top->child(i)->text(QAccessible::Name);
    for (const char* name : {"Close", "Get Version", "Open", "Update", "Cancel"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;

    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
