// Editing offline: a window started without a keyboard, which keeps every editing command,
// says in its information box that it is offline, and takes a keyboard (here the emulator) as
// soon as one appears.

#include "MainWindowFixture.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <functional>
#include <string>

namespace {

constexpr QPoint kClear{330, 112};
constexpr QPoint kLevel{85, 235};
constexpr QPoint kLanguage{1077, 112};

// Each test has an emulator of its own, stopped before the window is made, so no keyboard is
// there until the test starts it again.
class OfflineTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(own.start()) << own.error();  // points KELVANE_X30_EMULATOR at it
        own.stop();
        window.reset();
        configuration.device.__closeDev();  // the fixture's window opened the shared one
    }

    // Runs the window's exec() with `body` inside its loop, then ends the window; a watchdog
    // ends a body that hangs.
    int runWindow(const std::function<void()>& body) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            body();
            window->done(QDialog::Rejected);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] { ADD_FAILURE() << "watchdog"; window->done(99); });
        watchdog.start(20000);
        const int result = window->exec();
        EXPECT_TRUE(ran) << "exec() returned before its loop ran";
        return result;
    }

    // The information box's lines (as composed, CR LF between them).
    QStringList infoLines() const { return window->infoText().split(QStringLiteral("\r\n")); }

    kx30test::EmulatorProcess own;
};

TEST_F(OfflineTest, ChoosingOfflineOpensAWindowThatSaysSoAndEdits) {
    makeWindow();
    fakes.messageBoxes->queueAnswer(true);  // "Edit offline"
    runWindow([&] {
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isOffline());
        EXPECT_FALSE(configuration.device.isOpen());
        ASSERT_GE(infoLines().size(), 2);
        EXPECT_EQ(infoLines()[1], QStringLiteral("Offline: no keyboard connected"));
        // The note stays under the title while a key is described.
        moveTo(centreOfKey(29));
        repaintNow();
        EXPECT_EQ(infoLines()[1], QStringLiteral("Offline: no keyboard connected"));
        EXPECT_TRUE(window->infoText().contains(QStringLiteral("Key settings L1")));
        park();

        // Editing works as with a keyboard.
        configuration.kind[29][0] = static_cast<int>(KeyFunctionKind::Power);
        click(kLevel);
        EXPECT_EQ(configuration.currentLevel, 1);
        fakes.messageBoxes->queueAnswer(true);  // "Clear All"
        click(kClear);
        EXPECT_EQ(configuration.kind[29][0], 0);
        click(kLanguage);
        repaintNow();
        EXPECT_EQ(infoLines()[1], QString::fromUtf8("离线：未连接键盘"));
        EXPECT_TRUE(fakes.messageBoxes->texts().empty());
    });
    EXPECT_EQ(fakes.messageBoxes->questions().size(), 2u);  // edit offline, then Clear
}

TEST_F(OfflineTest, AKeyboardThatAppearsIsUsedAndOneThatGoesLeavesTheWindowOffline) {
    makeWindow(true, nullptr, CVelaDlg::Options{false, 0, true});
    runWindow([&] {
        EXPECT_TRUE(window->isOffline());
        window->onDeviceChange();  // something else came: still offline, nothing said
        EXPECT_TRUE(window->isOffline());
        EXPECT_TRUE(fakes.messageBoxes->texts().empty());

        ASSERT_TRUE(own.start()) << own.error();
        window->onDeviceChange();
        EXPECT_FALSE(window->isOffline());
        EXPECT_TRUE(configuration.device.isOpen());
        ASSERT_EQ(fakes.messageBoxes->texts().size(), 1u);
        EXPECT_TRUE(fakes.messageBoxes->texts()[0].startsWith(QStringLiteral("A keyboard is connected now.")));
        EXPECT_FALSE(window->infoText().contains(QStringLiteral("Offline")));

        // The user chose to work without a keyboard: losing it goes back to offline.
        own.stop();
        window->onDeviceChange();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isOffline());
        EXPECT_FALSE(configuration.device.isOpen());
        ASSERT_EQ(fakes.messageBoxes->texts().size(), 2u);
        EXPECT_TRUE(fakes.messageBoxes->texts()[1].startsWith(QStringLiteral("Keyboard is not connected\n\n")));
        EXPECT_EQ(infoLines()[1], QStringLiteral("Offline: no keyboard connected"));
    });
    // --offline asks nothing.
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());
}

TEST_F(OfflineTest, TheWatcherFindsAnEmulatorStartedLater) {
    makeWindow(true, nullptr, CVelaDlg::Options{true, 200, true});
    runWindow([&] {
        EXPECT_TRUE(window->isOffline());
        ASSERT_TRUE(own.start()) << own.error();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isOffline(), 10000);
        EXPECT_TRUE(configuration.device.isOpen());
    });
}

TEST_F(OfflineTest, AKeyboardPresentAtStartIsUsedEvenWithTheOfflineOption) {
    ASSERT_TRUE(own.start()) << own.error();
    makeWindow(true, nullptr, CVelaDlg::Options{false, 0, true});
    runWindow([&] { EXPECT_FALSE(window->isOffline()); });
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());
    EXPECT_TRUE(fakes.messageBoxes->texts().empty());
}

}  // namespace
