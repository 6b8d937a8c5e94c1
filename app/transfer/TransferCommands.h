#pragma once
// The main window's transfer commands, each a modal window run over the configuration:
// write the key settings, read everything back, update the firmware. The backlight command
// lives with its dialog (app/backlight).

#include <QString>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "CVelaDialogProgress.h"
#include "TransferTexts.h"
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

// WriteKeys: a checked write on the worker thread, with the user asked before anything is
// lost. A key the keyboard cannot store is named first, and nothing is sent. Otherwise, under
// one progress window, the keys the keyboard holds are read into a restore point of the
// command's own; when the write would clear keys set there (keys the configuration leaves
// unset), they are listed and the user asked whether to write (No, the default, writes
// nothing). When that read fails, the user is asked whether to write without a restore point.
// Then, under a second progress window, the configuration's keys are written, read back into
// another configuration of the command's own and compared as the keyboard sees them. True
// when the keyboard holds what was written (the main window then shows "OK!"). Otherwise the
// user has been told what happened (KeyWriteEnd): which keys differ, with the question whether
// to write the restore point back; that the keys were written but the check failed; that the
// transfer failed; or, for a cancel after the write had begun, that the keyboard may hold part
// of the new keys, with the same question. On yes the restore point is written (under the
// progress window) and the outcome shown. A cancel before anything was sent shows nothing. The
// configuration's own settings are never replaced by what was read.
bool runWriteKeysCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                         ShellServices& services, TransferRunner& runner, TransferWaits waits = {});

// A list of keys as WriteKeys shows it, in `language` (kLanguageChinese or kLanguageEnglish;
// empty for any other): `header`, `lines` (one a key), at most transfer_texts::kShownDifferences
// of them, then `more` with how many more there are, a blank line and `footer`.
QString keyListText(const transfer_texts::Text& header, const std::vector<std::string>& lines,
                    const transfer_texts::Text& more, const transfer_texts::Text& footer,
                    std::string_view language);
// The question WriteKeys asks when the keyboard does not hold what was written: kKeysDiffer,
// the differing keys, kAskRestore.
QString writeKeysMismatchText(const VerifyReport& report, std::string_view language);
// The question WriteKeys asks before it clears keys the keyboard holds (`cleared`, from
// keysClearedBy): kWriteClears, the keys with what the keyboard holds there, kAskWriteClearing.
QString writeKeysClearingText(const VerifyReport& cleared, std::string_view language);

// ReadAll: true when the job did all its work (the main window then shows "OK!"); a failure
// has been reported, a cancel shows nothing.
bool runReadAllCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                       ShellServices& services, TransferRunner& runner, TransferWaits waits = {});

// Update: runs the firmware window until the user closes it (not at all without a keyboard).
void runFirmwareUpdateCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                              ShellServices& services, TransferRunner& runner);
