// The transfer commands while no keyboard is connected (the program edits offline): each says
// so plainly and opens no window; one that finds a keyboard come since opens it and goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "TransferUiSupport.h"
#include "tests/support/FakeShellServices.h"
#include "transfer/TransferCommands.h"
#include "transfer/TransferRunner.h"
#include "transfer/TransferTexts.h"

using namespace std::chrono_literals;
using namespace kx30uitest;

namespace {

constexpr TransferWaits kNoWaits{0ms, 0ms};

// Points the library at an emulator socket nobody listens at, for the test's lifetime.
class NoEmulator {
public:
    NoEmulator() {
        const char* old = std::getenv("KELVANE_X30_EMULATOR");
        if (old) old_ = old;
        path_ = (std::filesystem::temp_directory_path() / "kx30-nobody-listens-here.sock").string();
        qputenv("KELVANE_X30_EMULATOR", QByteArray::fromStdString(path_));
    }
    ~NoEmulator() {
        if (old_.empty())
            qunsetenv("KELVANE_X30_EMULATOR");
        else
            qputenv("KELVANE_X30_EMULATOR", QByteArray::fromStdString(old_));
    }

private:
    std::string old_;
    std::string path_;
};

TEST(NoKeyboardCommands, EachSaysNoKeyboardIsConnectedInTheWindowsLanguage) {
    NoEmulator none;
    for (const char* language : {KeyboardConfiguration::kEnglish, KeyboardConfiguration::kChinese}) {
        auto configuration = makeConfiguration(false);
        if (configuration->device.DetectDevice())
            GTEST_SKIP() << "a real keyboard is plugged in";
        configuration->language = language;
        TransferRunner runner(*configuration);
        FakeShellServices fakes = makeFakeShellServices();
        // A window that came up would wait for the user: close it and fail instead.
        bool windowShown = false;
        QTimer watchdog;
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                windowShown = true;
                w->close();
            }
        });
        watchdog.start(50);

        EXPECT_FALSE(runWriteKeysCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
        EXPECT_FALSE(runReadAllCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
        EXPECT_EQ(runTransferJob(nullptr, TransferJob::WriteBacklight, *configuration, skin(), fakes.services,
                                 runner, kNoWaits),
                  CVelaDialogProgress::Cancelled);
        runFirmwareUpdateCommand(nullptr, *configuration, skin(), fakes.services, runner);

        const QString expected = QString::fromUtf8(transfer_texts::kNoKeyboard.forLanguage(language));
        EXPECT_EQ(fakes.messageBoxes->texts(), std::vector<QString>(4, expected)) << language;
        EXPECT_TRUE(fakes.messageBoxes->questions().empty());
        EXPECT_FALSE(windowShown);
        EXPECT_FALSE(configuration->device.isOpen());
    }
}

TEST(NoKeyboardCommands, AKeyboardComeSinceIsOpenedForTheTransfer) {
    kx30test::EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start()) << emulator.error();
    auto configuration = makeConfiguration(false);
    ASSERT_FALSE(configuration->device.isOpen());
    TransferRunner runner(*configuration);
    FakeShellServices fakes = makeFakeShellServices();
    EXPECT_TRUE(runReadAllCommand(nullptr, *configuration, skin(), fakes.services, runner, kNoWaits));
    EXPECT_TRUE(configuration->device.isOpen());
    EXPECT_TRUE(fakes.messageBoxes->texts().empty());
    EXPECT_FALSE(emulator.waitForEvent("keys-read", 5s).empty());
}

}  // namespace
