#pragma once
// The main window's transfer commands, each a modal window run over the configuration:
// write the key settings, read everything back, update the firmware. The backlight command
// lives with its dialog (app/backlight).

#include <QString>

#include <chrono>
#include <string_view>

#include "CVelaDialogProgress.h"
#include "transfer/jobs/Verify.h"

class KeyboardConfiguration;
class QWidget;
class SkinResources;
class TransferRunner;
struct ShellServices;

// The jobs' pauses; tests and benchmarks shorten them.
struct TransferWaits {
    std::chrono::milliseconds keySettle{2000};
    std::chrono::milliseconds lightSettle{1000};
};

// Whether a keyboard is open for a transfer. One that has come since the program last looked
// is opened now (unless a transfer is still ending on the worker); without one the user is
// told that no keyboard is connected and nothing was sent, in the configuration's language.
// Every command below asks this first.
bool keyboardReadyForTransfer(QWidget* parent, KeyboardConfiguration& configuration, ShellServices& services,
                              TransferRunner& runner);

// Runs the progress window with `job` modally and returns how it ended. On Failed it has
// already told the user, in the configuration's language, that the transfer failed; on
// Finished the caller shows "OK!"; on Cancelled nothing is shown (also the result when no
// keyboard is connected: keyboardReadyForTransfer has said so and no window was shown).
CVelaDialogProgress::Result runTransferJob(QWidget* parent, TransferJob job, KeyboardConfiguration& configuration,
                                           SkinResources& skin, ShellServices& services, TransferRunner& runner,
                                           TransferWaits waits = {});

// WriteKeys: a checked write on the worker thread, under one progress window. It reads the
// keys the keyboard holds into a restore point of its own, writes the configuration's keys,
// reads them back into another configuration of its own and compares the two as the keyboard
// sees them. True when the keyboard holds what was written (the main window then shows
// "OK!"). Otherwise the user has been told: that nothing was written when the first read
// failed, that the transfer failed, or, on a difference, which keys differ, with the question
// whether to write the restore point back; on yes it is written (under the progress window)
// and the outcome shown. A cancel shows nothing. The configuration's own settings are never
// replaced by what was read.
bool runWriteKeysCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                         ShellServices& services, TransferRunner& runner, TransferWaits waits = {});

// The question WriteKeys asks when the keyboard does not hold what was written, in `language`
// ("zh-CN" or "en-US"; empty for any other): the differing keys, a line each, at most
// transfer_texts::kShownDifferences of them, then how many more there are.
QString writeKeysMismatchText(const VerifyReport& report, std::string_view language);

// ReadAll: true when the job did all its work (the main window then shows "OK!"); a failure
// has been reported, a cancel shows nothing.
bool runReadAllCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                       ShellServices& services, TransferRunner& runner, TransferWaits waits = {});

// Update: runs the firmware window until the user closes it (not at all without a keyboard).
void runFirmwareUpdateCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                              ShellServices& services, TransferRunner& runner);
