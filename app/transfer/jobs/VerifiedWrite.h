#pragma once
// A write that is checked, as the main window's WriteKeys and kx30ctl's write do it: what the
// keyboard holds is read first into a configuration of its own (the restore point, which also
// tells which keys the write would clear), the wanted settings are written, read back into
// another configuration of their own and compared as the keyboard sees them. Neither scratch
// configuration shares anything with the one written from; every transfer goes through the
// one device given.
//
//   auto restorePoint = makeScratchConfiguration();
//   auto readBack = makeScratchConfiguration();
//   SharedProgress progress(window, 4);
//   if (!readKeyboardTwice(device, *restorePoint, WriteParts::Keys, &progress, options).ok())
//       ...;  // no restore point: ask before writing without one
//   else if (!keysClearedBy(wanted, *restorePoint).matches())
//       ...;  // ask before clearing the keys listed
//   const CheckedWrite checked = writeAndCheck(device, wanted, *readBack, WriteParts::Keys, &progress, options);
//   if (checked.written() && !checked.matches()) ...;  // offer to write *restorePoint back

#include <memory>

#include "TransferJobs.h"
#include "Verify.h"

// What a checked write covers. The backlight means backlight[3..14], the four area colours.
enum class WriteParts { Keys, KeysAndBacklight };

// One bar for a job of several key transfers. The library reports each transfer's slots as
// 0..173; transfer i of n shows slot s as (i * 174 + s + 1) * 150 / (n * 174) on the progress
// window's scale of 150, so the bar fills once over the whole job, ends exactly full and never
// moves back (a read may report its slots out of order).
class SharedProgress final : public IProgressSink {
public:
    // `target` may be null (nothing is posted then); `transfers` is at least 1.
    SharedProgress(IProgressSink* target, int transfers);
    // Called before each key transfer: the first call starts transfer 0. Calls past the last
    // transfer stay on it.
    void nextTransfer();
    void postTransferProgress(int wParam) noexcept override;

private:
    IProgressSink* target_;
    int transfers_;
    int current_ = 0;
    bool started_ = false;
    int shown_ = -1;
};

// A configuration for a job's own use: catalogue built, settings cleared, its device not
// opened.
std::unique_ptr<KeyboardConfiguration> makeScratchConfiguration();

// Reads what the keyboard holds through `device` into `into` (the restore point before a
// write): the keys, with KeysAndBacklight then options.keySettle and the area colours. One key
// transfer on `progress`, which may be null.
JobResult readKeyboard(CVelaHWI& device, KeyboardConfiguration& into, WriteParts parts, SharedProgress* progress,
                       const JobOptions& options);

// readKeyboard twice, the second time into a configuration of its own: Ok only when both
// answers agree (as the keyboard sees them; with KeysAndBacklight the areas too), else
// KeyReadFailed. A restore point is written back unseen, so an answer bent on the way (a code or
// a delay that still decodes) must not become one. Two key transfers on `progress`. On failure
// `into` may hold the first answer.
JobResult readKeyboardTwice(CVelaHWI& device, KeyboardConfiguration& into, WriteParts parts,
                            SharedProgress* progress, const JobOptions& options);

// How far a checked write came.
struct [[nodiscard]] CheckedWrite {
    enum class Step {
        Write,     // the write failed or was cancelled: job says how (KeyRefused: nothing was sent)
        ReadBack,  // written, but reading it back failed or was cancelled
        Compare,   // written and read back; report lists what differs
    };
    Step reached = Step::Write;
    JobResult job;        // the result of the step that failed; Ok at Compare
    VerifyReport report;  // at Compare: the keys (and areas with KeysAndBacklight) that differ

    // The write was sent in full.
    bool written() const { return reached != Step::Write; }
    bool matches() const { return reached == Step::Compare && report.matches(); }
};

// Writes `wanted` through `device` (the keys, options.keySettle, and with KeysAndBacklight the
// area colours), reads it back into `readBack` and compares the two as the keyboard sees them.
// `progress` gets two key transfers; may be null. `wanted` is only read.
CheckedWrite writeAndCheck(CVelaHWI& device, const KeyboardConfiguration& wanted, KeyboardConfiguration& readBack,
                           WriteParts parts, SharedProgress* progress, const JobOptions& options);

// WriteKeys as a checked write, on configuration.device, in two jobs with the user asked in
// between: readRestorePoint reads what the keyboard holds (readKeyboardTwice: two key
// transfers on a bar of its own, posted to configuration.transferWindow), then writeCheckedKeys
// writes the
// configuration's keys and reads them back (two key transfers on one bar). The configuration's
// own settings are only read. The callers post each job's end (reportFinished) once they have
// kept what they need.
JobResult readRestorePoint(KeyboardConfiguration& configuration, KeyboardConfiguration& restorePoint,
                           const JobOptions& options);
CheckedWrite writeCheckedKeys(KeyboardConfiguration& configuration, KeyboardConfiguration& readBack,
                              const JobOptions& options);

// How WriteKeys' write ended, which decides what the user is told.
enum class KeyWriteEnd {
    Checked,          // written, read back and the same: "OK!"
    Differs,          // written and read back, but keys differ: list them, offer the restore point
    Refused,          // a key cannot be stored, so nothing was sent: name it and why
    SendFailed,       // sending failed, the keyboard may hold part of it: the transfer failed
    NotChecked,       // sent in full, but the read-back failed: written, not checked
    CancelledUnsent,  // cancelled before a report was sent: nothing changed, nothing to say
    CancelledSending, // cancelled once sending had begun: the keyboard may hold part of the new
                      // keys; offer the restore point
};
// `cancelled`: the user closed the window before the job's end arrived (the job may still run,
// so `checked` is not looked at); `writeBegun`: the job's JobOptions::writeBegun, read after
// the cancel was set.
KeyWriteEnd keyWriteEnd(const CheckedWrite& checked, bool cancelled, bool writeBegun);

// Writes the keys of `restorePoint` back through configuration.device and checks them as
// writeAndCheck does: two key transfers on a bar of its own posted to
// configuration.transferWindow. Ok only when the keyboard was read back holding them; KeysDiffer
// when it holds something else, so that a restore is never said done on a keyboard that took
// part of it. The caller posts the job's end.
JobResult writeBackKeys(KeyboardConfiguration& configuration, const KeyboardConfiguration& restorePoint,
                        const JobOptions& options);
