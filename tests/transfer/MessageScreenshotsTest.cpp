// The questions and messages WriteKeys and the firmware window give when something is at stake
// (keys about to be cleared, a missing restore point, a check that failed, a refused key, a
// cancelled write, a file the keyboard would refuse, the download's confirmation), as the real
// message boxes show them in both languages, for a person to look at:
// screenshots/message-<what>-<language>.png. Each comes from the flow that gives it, against
// the emulator process; the box is answered as the name says.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QPointer>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "CancelOnceWriting.h"
#include "KeyboardMemory.h"
#include "TransferUiSupport.h"
#include "shell/QtShellServices.h"
#include "tests/support/FakeShellServices.h"
#include "transfer/CVelaDialogFirmwareUpdate.h"
#include "transfer/TransferCommands.h"
#include "transfer/TransferTexts.h"
#include "transfer/jobs/FirmwareFile.h"
#include "transfer/jobs/TransferJobs.h"
#include "shell/SkinnedMessageBox.h"

using namespace std::chrono_literals;
using namespace kx30uitest;

namespace {

const char* const kLanguages[] = {KeyboardConfiguration::kEnglish, KeyboardConfiguration::kChinese};

QString text(const transfer_texts::Text& t, const char* language) { return QString::fromUtf8(t.forLanguage(language)); }

// Answers the real message boxes as they come: each is saved as the next screenshot named,
// then answered with the button of that text (the default button when none is given).
class BoxAnswerer {
public:
    struct Answer {
        QString screenshot;
        QString button;
    };

    explicit BoxAnswerer(const char* language) : language_(language) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start(20);
    }
    // The next box is saved as message-<name>-<language>.png and answered with `button`.
    void expect(const QString& name, const QString& button = QString()) {
        answers_.push_back({QStringLiteral("message-") + name + QLatin1Char('-') + QString::fromLatin1(language_),
                            button});
    }
    // Boxes expected but not shown.
    std::size_t pending() const { return answers_.size(); }

private:
    void answer() {
        auto* box = qobject_cast<SkinnedMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_)
            return;
        answered_ = box;
        if (answers_.empty()) {
            ADD_FAILURE() << "an unexpected box: " << box->text().toStdString();
            box->reject();
            return;
        }
        const Answer next = answers_.front();
        answers_.pop_front();
        saveScreenshot(*box, next.screenshot);
        QAbstractButton* button = box->defaultButton();
        for (QAbstractButton* b : box->buttons())
            if (!next.button.isEmpty() && b->text() == next.button)
                button = b;
        if (button)
            button->click();
        else
            box->reject();
    }

    const char* language_;
    QTimer poll_;
    std::deque<Answer> answers_;
    QPointer<SkinnedMessageBox> answered_;
};

// A configuration on the emulator, in `language`, with the real message boxes.
struct Session {
    explicit Session(const char* language) {
        configuration = makeConfiguration();
        configuration->language = language;
        configuration->device.setReadTimeout(300);
        runner = std::make_unique<TransferRunner>(*configuration);
        services.messageBoxes = std::make_unique<QtMessageBoxes>();
    }
    bool writeKeys() {
        ModalWatchdog watchdog(30s);
        const bool ok = runWriteKeysCommand(nullptr, *configuration, skin(), services, *runner, {0ms, 0ms});
        EXPECT_FALSE(watchdog.fired());
        EXPECT_TRUE(runner->waitIdle(5s));
        return ok;
    }
    void setKey(int key, int code) {
        configuration->kind[key][0] = 1;
        configuration->code[key][0] = code;
    }

    std::unique_ptr<KeyboardConfiguration> configuration;
    std::unique_ptr<TransferRunner> runner;
    ShellServices services;
};

TEST(MessageScreenshots, WriteKeysClearsKeysTheKeyboardHolds) {
    for (const char* language : kLanguages) {
        kx30test::EmulatorProcess emulator;
        ASSERT_TRUE(emulator.start()) << emulator.error();
        ASSERT_NO_FATAL_FAILURE(keyboardHolds(emulator, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));  // more than the box lists
        Session session(language);
        session.setKey(20, 60);
        BoxAnswerer boxes(language);
        boxes.expect(QStringLiteral("writekeys-clears"), text(transfer_texts::kNo, language));
        EXPECT_FALSE(session.writeKeys());
        EXPECT_EQ(boxes.pending(), 0u);
    }
}

TEST(MessageScreenshots, WriteKeysWithoutARestorePointAndNotChecked) {
    for (const char* language : kLanguages) {
        kx30test::EmulatorProcess emulator;
        ASSERT_TRUE(emulator.start({.args = {"--malformed", "truncated-macro"}})) << emulator.error();
        Session session(language);
        session.setKey(20, 60);
        BoxAnswerer boxes(language);
        boxes.expect(QStringLiteral("writekeys-no-restore-point"), text(transfer_texts::kYes, language));
        boxes.expect(QStringLiteral("writekeys-not-checked"));
        EXPECT_FALSE(session.writeKeys());
        EXPECT_EQ(boxes.pending(), 0u);
    }
}

TEST(MessageScreenshots, WriteKeysRefusesAKey) {
    for (const char* language : kLanguages) {
        kx30test::EmulatorProcess emulator;
        ASSERT_TRUE(emulator.start()) << emulator.error();
        Session session(language);
        session.setKey(3, 300);
        BoxAnswerer boxes(language);
        boxes.expect(QStringLiteral("writekeys-refused"));
        EXPECT_FALSE(session.writeKeys());
        EXPECT_EQ(boxes.pending(), 0u);
    }
}

TEST(MessageScreenshots, WriteKeysCancelledWhileWriting) {
    for (const char* language : kLanguages) {
        for (const bool restorePoint : {true, false}) {
            kx30test::EmulatorProcess emulator;
            std::vector<std::string> args{"--usb-pacing"};
            if (!restorePoint)
                args.push_back("--silent");
            ASSERT_TRUE(emulator.start({.args = args})) << emulator.error();
            Session session(language);
            session.setKey(20, 60);
            BoxAnswerer boxes(language);
            if (restorePoint) {
                boxes.expect(QStringLiteral("writekeys-cancelled"), text(transfer_texts::kNo, language));
            } else {
                boxes.expect(QStringLiteral("writekeys-no-restore-point-2"), text(transfer_texts::kYes, language));
                boxes.expect(QStringLiteral("writekeys-cancelled-no-restore-point"));
            }
            CancelOnceWriting canceller;
            EXPECT_FALSE(session.writeKeys());
            EXPECT_TRUE(canceller.cancelled());
            EXPECT_EQ(boxes.pending(), 0u);
        }
    }
}

// A write made without a restore point that the keyboard got wrong: the keyboard cannot fail
// the first read and answer the second, so the box is shown with the text WriteKeys gives.
TEST(MessageScreenshots, WriteKeysDiffersWithoutARestorePoint) {
    for (const char* language : kLanguages) {
        auto wanted = makeConfiguration(false);
        wanted->language = language;
        wanted->kind[20][0] = 1;
        wanted->code[20][0] = 60;
        auto held = makeConfiguration(false);
        held->kind[20][0] = 1;
        held->code[20][0] = 61;
        const VerifyReport report = compareAsKeyboardSees(*wanted, *held, CompareAreas::No, language);
        BoxAnswerer boxes(language);
        boxes.expect(QStringLiteral("writekeys-differs-no-restore-point"));
        QtMessageBoxes().show(nullptr, keyListText(transfer_texts::kKeysDiffer, describeDifferences(report),
                                                   transfer_texts::kMoreDifferences, transfer_texts::kNoRestorePoint,
                                                   language));
        EXPECT_EQ(boxes.pending(), 0u);
    }
}

TEST(MessageScreenshots, FirmwareFilesRefusedAndTheDownloadConfirmed) {
    kx30test::EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start()) << emulator.error();
    const std::string dir = emulator.tempDir();
    const std::string bad = writeFile(dir, "x30-1.03.hex", hexImage(40, 7));
    const std::string good = writeFile(dir, "x30-1.04.hex", hexImage(40));
    const std::string large = writeFile(dir, "x30-dump.bin", "");
    std::filesystem::resize_file(large, kMaxFirmwareFileSize + 1);
    for (const char* language : kLanguages) {
        Session session(language);
        session.services.fileDialogs = std::make_unique<FakeFileDialogs>();
        auto* files = static_cast<FakeFileDialogs*>(session.services.fileDialogs.get());
        CVelaDialogFirmwareUpdate window(*session.configuration, skin(), session.services, *session.runner);
        BoxAnswerer boxes(language);
        const struct {
            std::string path;
            QString name;
            QString button;
        } steps[] = {
            {bad, QStringLiteral("firmware-bad-line"), QString()},
            {large, QStringLiteral("firmware-too-large"), QString()},
            {good, QStringLiteral("firmware-confirm"), text(transfer_texts::kCancel, language)},
        };
        for (const auto& step : steps) {
            files->queueAnswer(QString::fromStdString(step.path));
            window.openFile();
            boxes.expect(step.name, step.button);
            window.startUpdate();
            EXPECT_FALSE(window.downloading());
        }
        EXPECT_EQ(boxes.pending(), 0u);
    }
}

}  // namespace
