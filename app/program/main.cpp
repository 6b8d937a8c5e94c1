// KelvaneX30: the configuration program of the keyboard.

#include <cstdio>
#include <cstring>
#include <optional>

#include "backlight/CVelaDialogBkLightSettings.h"
#include "keymap/KeyAssignment.h"
#include "mainwindow/MainWindowStartup.h"
#include "model/KeyboardConfiguration.h"
#include "shell/CVelaApp.h"
#include "transfer/TransferCommands.h"
#include "transfer/TransferRunner.h"

namespace {
// The one configuration of the process. It outlives every window; its destruction at exit
// closes the keyboard.
KeyboardConfiguration configuration;
}  // namespace

namespace {

constexpr const char* kUsage =
    "Usage: KelvaneX30 [--offline] [Qt options]\n"
    "\n"
    "Configures the Kelvane X30 keyboard: key assignments on both levels, the backlight colours,\n"
    "profiles and the firmware.\n"
    "\n"
    "  --offline  start without asking when no keyboard is connected, to edit and save profiles;\n"
    "             a keyboard (or the keyboard emulator) connected later is used at once\n"
    "  --help     show this help\n";

}  // namespace

int main(int argc, char** argv) {
    CVelaDlg::Options options;
    // Our options are taken out; the rest (-platform, -style ...) is Qt's.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offline") == 0) {
            options.startOffline = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;

    // The worker thread every transfer runs on: made once the GUI exists, and gone (after its
    // last job has ended) before the GUI goes.
    std::optional<TransferRunner> runner;
    CVelaDlg::Commands commands;
    commands.writeKeys = [&runner](CVelaDlg& w) {
        return runWriteKeysCommand(&w, w.configuration(), w.skin(), w.services(), *runner);
    };
    commands.backlight = [&runner](CVelaDlg& w) {
        runBacklightCommand(&w, w.configuration(), w.skin(), w.services(), *runner);
    };
    commands.readAll = [&runner](CVelaDlg& w) {
        return runReadAllCommand(&w, w.configuration(), w.skin(), w.services(), *runner);
    };
    commands.firmwareUpdate = [&runner](CVelaDlg& w) {
        runFirmwareUpdateCommand(&w, w.configuration(), w.skin(), w.services(), *runner);
    };
    commands.keyAssignment = [](CVelaDlg& w, int) {
        runKeyAssignmentDialog(&w, w.configuration(), w.skin());
    };
    commands.transferRunning = [&runner] { return runner && runner->busy(); };
    CVelaApp::Startup startup = mainWindowStartup(configuration, commands, options);
    startup.runMainWindow = [&runner, run = startup.runMainWindow](CVelaApp& app) {
        runner.emplace(configuration);
        run(app);
        runner.reset();
    };
    return runKelvaneX30(argc, argv, startup);
}
