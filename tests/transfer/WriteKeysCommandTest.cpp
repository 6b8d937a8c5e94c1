// WriteKeys as the main window runs it: the checked write under the progress window, against
// the emulator process, and what the user is told or asked afterwards.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "TransferUiSupport.h"
#include "model/KeyTable.h"
#include "shell/QtShellServices.h"
#include "tests/support/FakeShellServices.h"
#include "transfer/jobs/TransferJobs.h"
#include "transfer/TransferCommands.h"
#include "transfer/TransferTexts.h"

using namespace std::chrono_literals;
using namespace kx30uitest;

namespace {

constexpr TransferWaits kNoWaits{0ms, 0ms};
const char* const kLanguages[] = {KeyboardConfiguration::kEnglish, KeyboardConfiguration::kChinese};

QString text(const transfer_texts::Text& t, const char* language) {
    return QString::fromUtf8(t.forLanguage(language));
}

std::size_t countEvents(kx30test::EmulatorProcess& emulator, std::string_view prefix) {
    const auto& lines = emulator.events();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Waits until the emulator has printed `count` events starting with `prefix`.
bool waitForEvents(kx30test::EmulatorProcess& emulator, std::string_view prefix, std::size_t count) {
    return waitUntil([&] { return countEvents(emulator, prefix) >= count; }, 5s);
}

TEST(WriteKeysCommand, AMatchingWriteIsOkAndOffersNoRestore) {
    kx30test::EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start()) << emulator.error();
    auto configuration = makeConfiguration();
    ASSERT_TRUE(configuration->device.isOpen());
    configuration->kind[30][0] = 1;
    configuration->code[30][0] = 60;
    configuration->kind[70][1] = 6;  // double click on Level 2
    configuration->code[70][1] = 199;
    TransferRunner runner(*configuration);
    FakeShellServices fakes = makeFakeShellServices();

    EXPECT_TRUE(runWriteKeysCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
    EXPECT_TRUE(fakes.messageBoxes->texts().empty());
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());
    // The restore point, the write, the read-back, in that order.
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 5s).empty());
    EXPECT_EQ(emulator.waitForEvent("keys-written", 5s), "keys-written 174");
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 5s).empty());
}

// The keyboard stores what it got but sends the first code of its key answer plus one: the
// restore point has Level 1 key 5 one code on, and the read-back key 30.
struct MismatchCase {
    const char* language;
    bool restore;
};
void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.language << (c.restore ? " yes" : " no"); }

class WriteKeysMismatchTest : public ::testing::TestWithParam<MismatchCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(emulator.start({.args = {"--malformed", "corrupt-key"}, .useStateFile = true})) << emulator.error();
        configuration = makeConfiguration();
        ASSERT_TRUE(configuration->device.isOpen());
        // What the keyboard holds before: key 5 is A.
        configuration->kind[5][0] = 1;
        configuration->code[5][0] = kHeldCode;
        ASSERT_TRUE(writeKeySettings(*configuration, {0ms, 0ms, nullptr}).ok());
        ASSERT_TRUE(waitForEvents(emulator, "keys-written", 1));
        // What the user writes now: key 30 only.
        configuration->kind[5][0] = 0;
        configuration->kind[30][0] = 1;
        configuration->code[30][0] = kWrittenCode;
        configuration->language = GetParam().language;
    }

    static constexpr int kHeldCode = 43;
    static constexpr int kWrittenCode = 60;
    kx30test::EmulatorProcess emulator;
    std::unique_ptr<KeyboardConfiguration> configuration;
};

TEST_P(WriteKeysMismatchTest, NamesTheKeyAndRestoresOnlyWhenAsked) {
    const char* language = GetParam().language;
    TransferRunner runner(*configuration);
    FakeShellServices fakes = makeFakeShellServices();
    fakes.messageBoxes->queueAnswer(GetParam().restore);
    ModalWatchdog watchdog(20s);

    EXPECT_FALSE(runWriteKeysCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
    EXPECT_FALSE(watchdog.fired());

    ASSERT_EQ(fakes.messageBoxes->questions().size(), 1u);
    const auto& question = fakes.messageBoxes->questions()[0];
    const KeyCatalogue& names = configuration->catalogue;
    // The difference in the window's language (the words are checked with the comparison).
    const std::string single = std::string_view(language) == KeyboardConfiguration::kChinese ? "单键：" : "Single: ";
    const std::string difference = describeDifference(
        KeyDifference{30, 0, single + names.nameOfKeyboardCode(kWrittenCode),
                      single + names.nameOfKeyboardCode(kWrittenCode + 1)},
        language);
    EXPECT_EQ(question.text, text(transfer_texts::kKeysDiffer, language) + "\n" +
                                 QString::fromStdString(difference) + "\n\n" +
                                 text(transfer_texts::kAskRestore, language));
    EXPECT_EQ(question.yes, text(transfer_texts::kYes, language));
    EXPECT_EQ(question.no, text(transfer_texts::kNo, language));

    // The window keeps its own settings whatever was read.
    EXPECT_EQ(configuration->kindOf(30, 0), KeyFunctionKind::Single);
    EXPECT_EQ(configuration->code[30][0], kWrittenCode);
    EXPECT_EQ(configuration->kindOf(5, 0), KeyFunctionKind::NotSet);

    if (!GetParam().restore) {
        EXPECT_TRUE(fakes.messageBoxes->texts().empty());
        ASSERT_TRUE(waitForEvents(emulator, "keys-written", 2));
        QTest::qWait(300);
        EXPECT_EQ(countEvents(emulator, "keys-written"), 2u) << "written again after No";
        return;
    }
    EXPECT_EQ(fakes.messageBoxes->texts(), std::vector<QString>{text(transfer_texts::kRestoreDone, language)});
    ASSERT_TRUE(waitForEvents(emulator, "keys-written", 3));

    // The keyboard's memory, read by a keyboard that answers truly: the restore point as it
    // was read (key 5 one code on), key 30 empty again.
    kx30test::EmulatorProcess check;
    ASSERT_TRUE(check.start({.args = {"--state", emulator.stateFile()}})) << check.error();
    auto held = makeConfiguration();
    ASSERT_TRUE(held->device.isOpen());
    ASSERT_TRUE(readConfiguration(*held, {0ms, 0ms, nullptr}).ok());
    auto restorePoint = makeConfiguration(false);
    restorePoint->kind[5][0] = 1;
    restorePoint->code[5][0] = kHeldCode + 1;
    EXPECT_EQ(describeDifferences(compareAsKeyboardSees(*restorePoint, *held, CompareAreas::No)),
              std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Answers, WriteKeysMismatchTest,
                         ::testing::Values(MismatchCase{KeyboardConfiguration::kEnglish, true},
                                           MismatchCase{KeyboardConfiguration::kEnglish, false},
                                           MismatchCase{KeyboardConfiguration::kChinese, true},
                                           MismatchCase{KeyboardConfiguration::kChinese, false}),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param.language[0] == 'e' ? "English" : "Chinese") +
                                    (testInfo.param.restore ? "Yes" : "No");
                         });

// A keyboard that fails one of the reads: the failure is told, never "OK!", nothing is asked,
// and a failed first read writes nothing.
struct ReadFaultCase {
    const char* name;
    std::vector<std::string> emulatorArgs;
    const transfer_texts::Text* message;
    bool written;
};
void PrintTo(const ReadFaultCase& c, std::ostream* os) { *os << c.name; }

class WriteKeysReadFaultTest : public ::testing::TestWithParam<ReadFaultCase> {};

TEST_P(WriteKeysReadFaultTest, TellsTheFailure) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        kx30test::EmulatorProcess emulator;
        ASSERT_TRUE(emulator.start({.args = GetParam().emulatorArgs})) << emulator.error();
        auto configuration = makeConfiguration();
        ASSERT_TRUE(configuration->device.isOpen());
        configuration->device.setReadTimeout(500);
        configuration->language = language;
        configuration->kind[2][0] = 1;
        configuration->code[2][0] = 43;
        TransferRunner runner(*configuration);
        FakeShellServices fakes = makeFakeShellServices();
        ModalWatchdog watchdog(15s);

        EXPECT_FALSE(runWriteKeysCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
        EXPECT_FALSE(watchdog.fired());
        EXPECT_EQ(fakes.messageBoxes->texts(), std::vector<QString>{text(*GetParam().message, language)});
        EXPECT_TRUE(fakes.messageBoxes->questions().empty());
        EXPECT_EQ(emulator.waitForEvent("keys-written", 300ms).empty(), !GetParam().written);
    }
}

// The restore point is one key request, the write 176 reports: a keyboard that goes away on
// the next request, the read-back's, took the whole write but never answers it.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, WriteKeysReadFaultTest,
    ::testing::Values(ReadFaultCase{"RestorePointSilent", {"--silent"}, &transfer_texts::kRestorePointFailed, false},
                      ReadFaultCase{"RestorePointCutShort", {"--malformed", "truncated-macro"},
                                    &transfer_texts::kRestorePointFailed, false},
                      ReadFaultCase{"ReadBackUnplugged", {"--disconnect-after", "178"},
                                    &transfer_texts::kTransferFailed, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(WriteKeysMismatchText, ListsAtMostTheShownNumberOfKeysAndCountsTheRest) {
    constexpr int shown = transfer_texts::kShownDifferences;
    for (const char* language : kLanguages) {
        for (const int differing : {1, shown, shown + 1, 2 * kKeyCount}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(differing));
            VerifyReport report;
            for (int i = 0; i < differing; ++i)
                report.keys.push_back({i % kKeyCount + 1, i / kKeyCount, "Single: A", "Not set"});
            const QStringList lines = writeKeysMismatchText(report, language).split(QLatin1Char('\n'));
            const int listed = std::min(differing, shown);
            const bool more = differing > shown;
            ASSERT_EQ(lines.size(), 1 + listed + (more ? 1 : 0) + 2);
            EXPECT_EQ(lines.front(), text(transfer_texts::kKeysDiffer, language));
            EXPECT_EQ(lines[listed], QString::fromStdString(describeDifference(report.keys[std::size_t(listed - 1)])));
            if (more) {
                EXPECT_EQ(lines[listed + 1],
                          text(transfer_texts::kMoreDifferences, language).arg(differing - shown));
            }
            EXPECT_EQ(lines.back(), text(transfer_texts::kAskRestore, language));
        }
    }
    EXPECT_TRUE(writeKeysMismatchText(VerifyReport{{{1, 0, "Single: A", "Not set"}}, {}}, "de-DE").isEmpty());
}

// The real question box, for a person to look at: screenshots/writekeys-mismatch-<language>.png
// after a write the keyboard got wrong, and writekeys-mismatch-many-<language>.png with more
// keys than the box lists.
TEST(WriteKeysScreenshots, TheMismatchQuestionInBothLanguages) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        kx30test::EmulatorProcess emulator;
        ASSERT_TRUE(emulator.start({.args = {"--malformed", "corrupt-key"}})) << emulator.error();
        auto configuration = makeConfiguration();
        ASSERT_TRUE(configuration->device.isOpen());
        configuration->language = language;
        for (int key = 20; key < 36; ++key) {
            configuration->kind[key][0] = 1;
            configuration->code[key][0] = 43;
        }
        TransferRunner runner(*configuration);
        ShellServices services;
        services.messageBoxes = std::make_unique<QtMessageBoxes>();

        // Saves the box once it is up, then answers with the button `answer`.
        QString name;
        QString answer;
        QStringList buttons;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            saveScreenshot(*box, name);
            buttons.clear();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == answer)
                    b->click();
        });
        ModalWatchdog watchdog(30s);

        name = QStringLiteral("writekeys-mismatch-") + QString::fromLatin1(language);
        answer = text(transfer_texts::kNo, language);
        poll.start(20);
        EXPECT_FALSE(runWriteKeysCommand(nullptr, *configuration, skin(), services, runner, kNoWaits));
        EXPECT_FALSE(poll.isActive()) << "no question was asked";
        buttons.sort();
        QStringList expected{text(transfer_texts::kYes, language), text(transfer_texts::kNo, language)};
        expected.sort();
        EXPECT_EQ(buttons, expected);

        // Twenty level 2 keys the keyboard lost, described in the window's language.
        auto wanted = makeConfiguration(false);
        for (int key = 1; key <= 20; ++key) {
            wanted->kind[key][1] = 1;
            wanted->code[key][1] = 43;
        }
        const VerifyReport many =
            compareAsKeyboardSees(*wanted, *makeConfiguration(false), CompareAreas::No, language);
        EXPECT_EQ(many.keys.size(), 20u);
        name = QStringLiteral("writekeys-mismatch-many-") + QString::fromLatin1(language);
        answer = text(transfer_texts::kYes, language);
        poll.start(20);
        EXPECT_TRUE(services.messageBoxes->ask(nullptr, writeKeysMismatchText(many, language),
                                                text(transfer_texts::kYes, language),
                                                text(transfer_texts::kNo, language)));
        EXPECT_FALSE(poll.isActive());
        EXPECT_FALSE(watchdog.fired());
    }
}

}  // namespace
