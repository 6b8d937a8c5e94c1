// WriteKeys as the main window runs it: the checked write under the progress window, against
// the emulator process, and what the user is told or asked afterwards.
#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "CancelOnceWriting.h"
#include "KeyboardMemory.h"
#include "TransferUiSupport.h"
#include "model/KeyTable.h"
#include "shell/QtShellServices.h"
#include "tests/support/FakeShellServices.h"
#include "transfer/jobs/TransferJobs.h"
#include "transfer/TransferCommands.h"
#include "transfer/TransferTexts.h"
#include "shell/SkinnedMessageBox.h"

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
    fakes.messageBoxes->queueAnswer(true);  // the write clears key 5: go on
    fakes.messageBoxes->queueAnswer(GetParam().restore);
    ModalWatchdog watchdog(20s);

    EXPECT_FALSE(runWriteKeysCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
    EXPECT_FALSE(watchdog.fired());

    ASSERT_EQ(fakes.messageBoxes->questions().size(), 2u);
    const auto& question = fakes.messageBoxes->questions()[1];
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
    // The restore is checked like the write, and this keyboard bends every answer: the restore
    // point it gave (key 5 one code on) is written back, but its read-back (one code on again)
    // cannot confirm it, so the restore is not said done.
    EXPECT_EQ(fakes.messageBoxes->texts(), std::vector<QString>{text(transfer_texts::kTransferFailed, language)});
    ASSERT_TRUE(waitForEvents(emulator, "keys-written", 3));

    // The keyboard's memory: the restore point as it was read (key 5 one code on), key 30
    // empty again.
    auto restorePoint = makeConfiguration(false);
    restorePoint->kind[5][0] = 1;
    restorePoint->code[5][0] = kHeldCode + 1;
    EXPECT_EQ(keyDifferences(*restorePoint, memoryOf(emulator).get()), std::vector<std::string>{});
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

// A keyboard that fails one of the reads. A failed restore point is a question: No writes
// nothing; Yes writes the keys all the same (the keyboard that most needs them may be one whose
// memory cannot be read), and a read-back that fails after the whole write says that the keys
// were written and not checked. Never "OK!", never the plain transfer failure.
struct ReadFaultCase {
    const char* name;
    std::vector<std::string> emulatorArgs;
    bool writeAnyway;        // the answer to the restore point's question, when asked
    bool asked;              // whether the restore point's question comes
    bool written;            // whether the keyboard holds the program's key afterwards
};
void PrintTo(const ReadFaultCase& c, std::ostream* os) { *os << c.name; }

class WriteKeysReadFaultTest : public ::testing::TestWithParam<ReadFaultCase> {};

TEST_P(WriteKeysReadFaultTest, TellsWhatWasWritten) {
    const ReadFaultCase& fault = GetParam();
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        kx30test::EmulatorProcess emulator;
        ASSERT_TRUE(emulator.start({.args = fault.emulatorArgs, .useStateFile = true})) << emulator.error();
        auto configuration = makeConfiguration();
        ASSERT_TRUE(configuration->device.isOpen());
        configuration->device.setReadTimeout(500);
        configuration->language = language;
        configuration->kind[2][0] = 1;
        configuration->code[2][0] = 43;
        TransferRunner runner(*configuration);
        FakeShellServices fakes = makeFakeShellServices();
        fakes.messageBoxes->queueAnswer(fault.writeAnyway);
        ModalWatchdog watchdog(15s);

        EXPECT_FALSE(runWriteKeysCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
        EXPECT_FALSE(watchdog.fired());
        const auto& questions = fakes.messageBoxes->questions();
        ASSERT_EQ(questions.size(), fault.asked ? 1u : 0u);
        if (fault.asked) {
            EXPECT_EQ(questions[0].text, text(transfer_texts::kAskWriteWithoutRestorePoint, language));
            EXPECT_EQ(questions[0].defaultButton, MessageBoxes::Default::No);
        }
        // Whenever the write was sent, its check failed: said as such.
        const bool sent = !fault.asked || fault.writeAnyway;
        EXPECT_EQ(fakes.messageBoxes->texts(),
                  sent ? std::vector<QString>{text(transfer_texts::kWrittenNotChecked, language)}
                       : std::vector<QString>{});
        EXPECT_EQ(emulator.waitForEvent("keys-written", sent ? 5s : 300ms).empty(), !sent);

        if (sent) {
            EXPECT_TRUE(emulator.stop());
            auto wanted = makeConfiguration(false);
            wanted->kind[2][0] = 1;
            wanted->code[2][0] = 43;
            EXPECT_EQ(keyDifferences(*wanted, memoryOf(emulator).get()), std::vector<std::string>{});
        }
    }
}

// The restore point is two key requests (read twice), the write 176 reports: a keyboard that
// goes away on the next request, the read-back's, took the whole write but never answers it. A keyboard
// whose key answer is cut short fails the restore point and the read-back alike.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, WriteKeysReadFaultTest,
    ::testing::Values(ReadFaultCase{"RestorePointSilentNo", {"--silent"}, false, true, false},
                      ReadFaultCase{"RestorePointCutShortNo", {"--malformed", "truncated-macro"}, false, true, false},
                      ReadFaultCase{"RestorePointCutShortYes", {"--malformed", "truncated-macro"}, true, true, true},
                      ReadFaultCase{"ReadBackUnplugged", {"--disconnect-after", "179"}, false, false, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A program started empty, one key set: the ten keys the keyboard holds are listed and asked
// about before anything is written. No keeps them; Yes writes the program's keys, as asked.
class WriteKeysClearingTest : public ::testing::TestWithParam<bool> {};

TEST_P(WriteKeysClearingTest, AsksBeforeClearingTheKeyboardsKeys) {
    const bool writeAnyway = GetParam();
    const std::vector<int> held = {2, 3, 4, 5, 6, 30, 43, 44, 45, 70};
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        kx30test::EmulatorProcess emulator;
        ASSERT_TRUE(emulator.start({.args = {}, .useStateFile = true})) << emulator.error();
        ASSERT_NO_FATAL_FAILURE(keyboardHolds(emulator, held));
        auto before = memoryOf(emulator);
        ASSERT_TRUE(before);
        auto configuration = makeConfiguration();
        ASSERT_TRUE(configuration->device.isOpen());
        configuration->language = language;
        configuration->kind[20][0] = 1;
        configuration->code[20][0] = 60;
        TransferRunner runner(*configuration);
        FakeShellServices fakes = makeFakeShellServices();
        fakes.messageBoxes->queueAnswer(writeAnyway);

        EXPECT_EQ(runWriteKeysCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits),
                  writeAnyway);
        ASSERT_EQ(fakes.messageBoxes->questions().size(), 1u);
        const auto& question = fakes.messageBoxes->questions()[0];
        const VerifyReport cleared = keysClearedBy(*configuration, *before, language);
        EXPECT_EQ(cleared.keys.size(), held.size());
        EXPECT_EQ(question.text, writeKeysClearingText(cleared, language));
        // The first key listed, with what the keyboard holds there.
        const bool chinese = std::string_view(language) == KeyboardConfiguration::kChinese;
        EXPECT_EQ(question.text.split(QLatin1Char('\n')).value(1),
                  QString::fromUtf8(chinese ? "第 1 层 按键 2 (F1)：单键：" : "Level 1 key 2 (F1): Single: ") +
                      QString::fromStdString(configuration->catalogue.nameOfKeyboardCode(43)));
        EXPECT_EQ(question.defaultButton, MessageBoxes::Default::No);
        EXPECT_TRUE(fakes.messageBoxes->texts().empty());

        // Only the keys written before the test, and WriteKeys' after a yes.
        EXPECT_EQ(countEvents(emulator, "keys-written"), writeAnyway ? 2u : 1u);
        EXPECT_TRUE(emulator.stop());
        EXPECT_EQ(keyDifferences(writeAnyway ? *configuration : *before, memoryOf(emulator).get()),
                  std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, WriteKeysClearingTest, ::testing::Bool(),
                         [](const auto& testInfo) { return std::string(testInfo.param ? "Yes" : "No"); });

// A key the keyboard cannot store is named with its reason before the keyboard is touched.
TEST(WriteKeysCommand, ARefusedKeyIsNamedAndNothingIsSent) {
    kx30test::EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start()) << emulator.error();
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        auto configuration = makeConfiguration();
        ASSERT_TRUE(configuration->device.isOpen());
        configuration->language = language;
        configuration->kind[40][0] = 1;
        configuration->code[40][0] = 43;
        configuration->kind[3][1] = 1;  // Level 2 key 3 (F2): no keyboard code
        configuration->code[3][1] = 300;
        TransferRunner runner(*configuration);
        FakeShellServices fakes = makeFakeShellServices();

        EXPECT_FALSE(runWriteKeysCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
        const bool chinese = std::string_view(language) == KeyboardConfiguration::kChinese;
        EXPECT_EQ(fakes.messageBoxes->texts(),
                  std::vector<QString>{text(transfer_texts::kKeyRefused, language)
                                           .arg(chinese ? QStringLiteral("第 2 层 按键 3 (F2)")
                                                        : QStringLiteral("Level 2 key 3 (F2)"),
                                                chinese ? QStringLiteral("键码 300 超出 0 至 255 的范围")
                                                        : QStringLiteral("keyboard code 300 is outside 0 to 255"))});
        EXPECT_TRUE(fakes.messageBoxes->questions().empty());
    }
    QTest::qWait(300);
    EXPECT_EQ(countEvents(emulator, "keys-"), 0u) << "the keyboard was touched";
}

// Cancel after the write has begun: the keyboard may hold part of the new keys, and the keys it
// held are offered back (Yes, the default, writes them); without a restore point it is said
// that there is none.
struct CancelCase {
    const char* name;
    std::vector<std::string> emulatorArgs;  // paced, so that the write takes its time
    bool restorePoint;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class WriteKeysCancelTest : public ::testing::TestWithParam<CancelCase> {};

TEST_P(WriteKeysCancelTest, ACancelOnceWritingIsToldAndOffersTheOldKeys) {
    const CancelCase& c = GetParam();
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        kx30test::EmulatorProcess emulator;
        ASSERT_TRUE(emulator.start({.args = c.emulatorArgs, .useStateFile = true})) << emulator.error();
        ASSERT_NO_FATAL_FAILURE(keyboardHolds(emulator, {5, 6, 7}));
        auto configuration = makeConfiguration();
        ASSERT_TRUE(configuration->device.isOpen());
        // A silent keyboard fails fast. A paced one answers the restore's read-back only after
        // it has worked through the cancelled write's reports and the restore's (over TCP under
        // Wine that takes longer than half a second).
        configuration->device.setReadTimeout(c.restorePoint ? 5000 : 500);
        configuration->language = language;
        for (int key : {5, 6, 7}) {  // nothing cleared: no question before the write
            configuration->kind[key][0] = 1;
            configuration->code[key][0] = 60;
        }
        TransferRunner runner(*configuration);
        FakeShellServices fakes = makeFakeShellServices();
        fakes.messageBoxes->queueAnswer(true);  // write without a restore point / restore
        CancelOnceWriting canceller;
        ModalWatchdog watchdog(20s);

        EXPECT_FALSE(runWriteKeysCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
        EXPECT_FALSE(watchdog.fired());
        ASSERT_TRUE(canceller.cancelled()) << "the write ended before it was cancelled";

        const QString cancelled = text(transfer_texts::kCancelledWhileWriting, language);
        const auto& questions = fakes.messageBoxes->questions();
        if (c.restorePoint) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0].text, cancelled + "\n\n" + text(transfer_texts::kAskRestore, language));
            EXPECT_EQ(questions[0].defaultButton, MessageBoxes::Default::Yes);
            EXPECT_EQ(fakes.messageBoxes->texts(), std::vector<QString>{text(transfer_texts::kRestoreDone, language)});
            // Stored: the keys before the test, the cancelled write's, the restore point's.
            ASSERT_TRUE(waitForEvents(emulator, "keys-written", 3));
            EXPECT_TRUE(emulator.stop());
            // The keys it held before the write, as they were.
            auto before = makeConfiguration(false);
            for (int i = 0; i < 3; ++i) {
                before->kind[5 + i][0] = 1;
                before->code[5 + i][0] = 43 + i;
            }
            EXPECT_EQ(keyDifferences(*before, memoryOf(emulator).get()), std::vector<std::string>{});
        } else {
            ASSERT_EQ(questions.size(), 1u);  // whether to write without a restore point
            EXPECT_EQ(fakes.messageBoxes->texts(),
                      std::vector<QString>{cancelled + "\n\n" + text(transfer_texts::kNoRestorePoint, language)});
        }
        ASSERT_TRUE(runner.waitIdle(5s));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, WriteKeysCancelTest,
    ::testing::Values(CancelCase{"WithRestorePoint", {"--usb-pacing"}, true},
                      CancelCase{"WithoutRestorePoint", {"--usb-pacing", "--silent"}, false}),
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
        // Key 1 too: the keyboard reports its code (01 on an empty keyboard) one on, so a key 1
        // left unset would first be asked about as a key the write clears.
        for (int key : {1, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}) {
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
            auto* box = qobject_cast<SkinnedMessageBox*>(QApplication::activeModalWidget());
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
