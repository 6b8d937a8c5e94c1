// The user's work is never lost without a question: Esc, Exit, the tray's Exit and closing
// the window with unsaved changes; Clear; Open and ReadAll over unsaved changes; the keyboard
// unplugged with dialogs open and changes unsaved.

#include "MainWindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace {

// The centre of the main window's item `id`.
QPoint centreOf(int id) {
    for (const SkinItem& item : kMainWindowItems)
        if (item.id == id)
            return {(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
    ADD_FAILURE() << "no item " << id;
    return {};
}

const QPoint kExit = centreOf(kMainExit);
const QPoint kSave = centreOf(kMainSave);
const QPoint kOpen = centreOf(kMainOpen);
const QPoint kClear = centreOf(kMainClear);
const QPoint kReadAll = centreOf(kMainReadAll);

using SaveChoice = MessageBoxes::SaveChoice;

// Commands with only `field` set.
template <typename Field, typename Value>
CVelaDlg::Commands only(Field CVelaDlg::Commands::*field, Value value) {
    CVelaDlg::Commands commands;
    commands.*field = std::move(value);
    return commands;
}

// Some work: key 29 on Level 1 turned into a power function.
void setAKey(KeyboardConfiguration& configuration) {
    configuration.kind[29][0] = static_cast<int>(KeyFunctionKind::Power);
    configuration.code[29][0] = 76;
}

const QString kUnsavedOnExit = QStringLiteral(
    "The configuration has changes that are not saved. Save them before the program ends?");

TEST_F(MainWindowTest, EscDoesNotEndTheMainWindow) {
    setAKey(configuration);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());
}

TEST_F(MainWindowTest, ExitWithNothingUnsavedEndsWithoutAQuestion) {
    click(kExit);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());
}

// What each answer to the question on Exit does. A Save whose file dialog is cancelled asks
// again, so the work is not lost by a slip.
struct ExitCase {
    const char* name;
    std::vector<SaveChoice> choices;
    std::vector<const char*> files;  // answers of the save dialog, nullptr = cancelled
    bool ends;
    int questions;
    int saves;
};

class ExitQuestionTest : public MainWindowTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitQuestionTest, AnswersDecide) {
    setAKey(configuration);
    for (SaveChoice choice : GetParam().choices)
        fakes.messageBoxes->queueSaveChoice(choice);
    for (const char* file : GetParam().files)
        fakes.fileDialogs->queueAnswer(file ? std::optional<QString>(QString::fromLatin1(file)) : std::nullopt);
    click(kExit);
    EXPECT_EQ(!window->isVisible(), GetParam().ends);
    ASSERT_EQ(int(fakes.messageBoxes->questions().size()), GetParam().questions);
    const FakeMessageBoxes::Question& question = fakes.messageBoxes->questions()[0];
    EXPECT_EQ(question.text, kUnsavedOnExit);
    EXPECT_EQ(question.yes, QStringLiteral("Save"));
    EXPECT_EQ(question.no, QStringLiteral("Discard"));
    EXPECT_EQ(int(profiles->saved.size()), GetParam().saves);
    EXPECT_EQ(configuration.kind[29][0], static_cast<int>(KeyFunctionKind::Power));  // never wiped
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExitQuestionTest,
    ::testing::Values(ExitCase{"Cancel", {SaveChoice::Cancel}, {}, false, 1, 0},
                      ExitCase{"Discard", {SaveChoice::Discard}, {}, true, 1, 0},
                      ExitCase{"Save", {SaveChoice::Save}, {"/tmp/keys.pro"}, true, 1, 1},
                      ExitCase{"SaveCancelledThenCancel", {SaveChoice::Save, SaveChoice::Cancel}, {nullptr}, false, 2, 0},
                      ExitCase{"SaveCancelledThenDiscard", {SaveChoice::Save, SaveChoice::Discard}, {nullptr}, true, 2, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainWindowTest, SavedWorkLeavesWithoutAQuestionUntilItChangesAgain) {
    setAKey(configuration);
    fakes.fileDialogs->queueAnswer(QStringLiteral("/tmp/keys.pro"));
    click(kSave);
    click(kExit);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());
}

TEST_F(MainWindowTest, ClosingTheWindowAndTheTraysExitAskToo) {
    setAKey(configuration);
    // Closing (the desktop's close, Alt+F4) is refused by Cancel.
    window->close();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(fakes.messageBoxes->questions().size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->questions()[0].text, kUnsavedOnExit);

    // The tray's Exit while hidden: asked without a parent, Discard ends it.
    click(centreOf(kMainHide));
    ASSERT_TRUE(window->isInNotificationArea());
    fakes.trayIcon->activate(TrayIcon::Activation::Context);
    fakes.messageBoxes->queueSaveChoice(SaveChoice::Discard);
    window->trayMenu()->actions().first()->trigger();
    EXPECT_EQ(fakes.messageBoxes->questions().size(), 2u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(fakes.trayIcon->isVisible());
}

TEST_F(MainWindowTest, ClearAsksOnlyWhenSomethingIsSetAndCancelKeepsIt) {
    click(kClear);  // a cleared configuration: nothing to lose
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());

    setAKey(configuration);
    click(kClear);  // no answer: Cancel, the default
    ASSERT_EQ(fakes.messageBoxes->questions().size(), 1u);
    const FakeMessageBoxes::Question& question = fakes.messageBoxes->questions()[0];
    EXPECT_EQ(question.text, QStringLiteral("Clear every key setting, the predefined lists and the backlight "
                                            "colours? This cannot be undone."));
    EXPECT_EQ(question.yes, QStringLiteral("Clear All"));
    EXPECT_EQ(question.no, QStringLiteral("Cancel"));
    EXPECT_EQ(question.defaultButton, MessageBoxes::Default::No);
    EXPECT_EQ(configuration.kind[29][0], static_cast<int>(KeyFunctionKind::Power));

    // An area colour alone is something set, too.
    fakes.messageBoxes->queueAnswer(true);
    click(kClear);
    configuration.areaColour(2)[0] = 7;
    click(kClear);
    EXPECT_EQ(fakes.messageBoxes->questions().size(), 3u);
    EXPECT_EQ(configuration.areaColour(2)[0], 7);
}

TEST_F(MainWindowTest, OpenAndReadAllOverUnsavedWorkAskFirst) {
    bool read = false;
    window->setCommands(only(&CVelaDlg::Commands::readAll, [&](CVelaDlg&) { return read = true; }));
    setAKey(configuration);
    fakes.fileDialogs->queueAnswer(QStringLiteral("/tmp/other.pro"));
    click(kOpen);  // Cancel: nothing opened, the file dialog not even shown
    click(kReadAll);
    EXPECT_TRUE(profiles->loaded.empty());
    EXPECT_FALSE(read);
    ASSERT_EQ(fakes.messageBoxes->questions().size(), 2u);
    EXPECT_TRUE(fakes.messageBoxes->questions()[0].text.contains(QStringLiteral("opening a profile replaces them")));
    EXPECT_TRUE(fakes.messageBoxes->questions()[1].text.contains(QStringLiteral("reading the keyboard's settings")));

    // Discarded: the read runs, and what it brought is the saved state.
    fakes.messageBoxes->queueSaveChoice(SaveChoice::Discard);
    click(kReadAll);
    EXPECT_TRUE(read);
    click(kExit);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(fakes.messageBoxes->questions().size(), 3u);
}

TEST_F(MainWindowTest, AConfirmedWriteKeepsTheWork) {
    window->setCommands(only(&CVelaDlg::Commands::writeKeys, [](CVelaDlg&) { return true; }));
    setAKey(configuration);
    click(centreOf(kMainWriteKeys));
    click(kExit);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());
    EXPECT_EQ(fakes.messageBoxes->texts(), (std::vector<QString>{QStringLiteral("OK!")}));
}

class UnplugTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(own.start()) << own.error();  // points KELVANE_X30_EMULATOR at it
        makeWindow();
        ASSERT_TRUE(window->keyboardConnected());
    }
    kx30test::EmulatorProcess own;
};

TEST_F(UnplugTest, UnsavedWorkIsOfferedForSavingBeforeTheProgramEnds) {
    setAKey(configuration);
    fakes.messageBoxes->queueAnswer(true);                   // Save
    fakes.fileDialogs->queueAnswer(std::nullopt);            // ... the dialog cancelled: asked again
    fakes.messageBoxes->queueAnswer(true);                   // Save
    fakes.fileDialogs->queueAnswer(QStringLiteral("/tmp/rescued.pro"));
    own.stop();
    window->onDeviceChange();
    EXPECT_EQ(fakes.messageBoxes->texts(), (std::vector<QString>{QStringLiteral("Keyboard is not connected")}));
    ASSERT_EQ(fakes.messageBoxes->questions().size(), 2u);
    EXPECT_EQ(fakes.messageBoxes->questions()[0].text,
              QStringLiteral("The program ends now, and the configuration has changes that are not saved. Save them first?"));
    EXPECT_EQ(profiles->saved, (std::vector<std::filesystem::path>{"/tmp/rescued.pro"}));
    EXPECT_FALSE(window->isVisible());
}

// A dialog open when the keyboard goes is closed before anything is said, and the message
// comes once the dialog's loop has ended: nothing stays on the screen orphaned.
TEST_F(UnplugTest, AnOpenDialogClosesFirstAndTheMessageComesAfter) {
    std::vector<std::string> seen;
    window->setCommands(only(&CVelaDlg::Commands::keyAssignment, [&](CVelaDlg& main, int) {
        QDialog dialog(&main);
        QTimer::singleShot(0, &dialog, [&] {
            own.stop();
            main.onDeviceChange();  // the dialog is still open: it is closed, nothing said yet
            seen.push_back("notice, " + std::to_string(fakes.messageBoxes->texts().size()) + " messages");
        });
        const int result = dialog.exec();
        seen.push_back(result == QDialog::Rejected ? "dialog closed" : "dialog accepted");
    }));
    click(centreOfKey(29));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
    EXPECT_EQ(seen, (std::vector<std::string>{"notice, 0 messages", "dialog closed"}));
    EXPECT_EQ(fakes.messageBoxes->texts(), (std::vector<QString>{QStringLiteral("Keyboard is not connected")}));
}

// The periodic check while the keyboard is still there leaves an open dialog alone.
TEST_F(UnplugTest, ADialogStaysOpenWhileTheKeyboardIsThere) {
    bool stillOpen = false;
    window->setCommands(only(&CVelaDlg::Commands::keyAssignment, [&](CVelaDlg& main, int) {
        QDialog dialog(&main);
        QTimer::singleShot(0, &dialog, [&] {
            main.onDeviceChange();
            stillOpen = dialog.isVisible();
            dialog.accept();
        });
        dialog.exec();
    }));
    click(centreOfKey(29));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(fakes.messageBoxes->texts().empty());
}

// While a transfer runs, the transfer ends first and says how it went: one message at a time.
TEST_F(UnplugTest, ARunningTransferEndsBeforeTheUnplugIsTold) {
    bool running = true;
    window->setCommands(only(&CVelaDlg::Commands::transferRunning, [&] { return running; }));
    own.stop();
    window->onDeviceChange();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(fakes.messageBoxes->texts().empty());
    running = false;
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
    EXPECT_EQ(fakes.messageBoxes->texts(), (std::vector<QString>{QStringLiteral("Keyboard is not connected")}));
}

}  // namespace
