#include "VerifiedWrite.h"

#include <algorithm>

namespace {

// Slots per key transfer, and the value that fills the bar.
constexpr int kSlots = kLevels * (kKeyRows - 1);
constexpr int kFullProgress = 150;

}  // namespace

SharedProgress::SharedProgress(IProgressSink* target, int transfers)
    : target_(target), transfers_(std::max(transfers, 1)) {}

void SharedProgress::nextTransfer() {
    if (started_)
        current_ = std::min(current_ + 1, transfers_ - 1);
    started_ = true;
}

void SharedProgress::postTransferProgress(int wParam) noexcept {
    const int slot = std::clamp(wParam, 0, kSlots - 1);
    const int value = (current_ * kSlots + slot + 1) * kFullProgress / (transfers_ * kSlots);
    if (value <= shown_) return;
    shown_ = value;
    if (target_) target_->postTransferProgress(value);
}

std::unique_ptr<KeyboardConfiguration> makeScratchConfiguration() {
    auto configuration = std::make_unique<KeyboardConfiguration>();
    configuration->buildKeyCatalogue();
    configuration->clearConfiguration();
    return configuration;
}

JobResult readKeyboard(CVelaHWI& device, KeyboardConfiguration& into, WriteParts parts, SharedProgress* progress,
                       const JobOptions& options) {
    if (progress) progress->nextTransfer();
    return parts == WriteParts::KeysAndBacklight ? receiveConfiguration(device, into, progress, options)
                                                 : receiveKeySettings(device, into, progress, options);
}

JobResult readKeyboardTwice(CVelaHWI& device, KeyboardConfiguration& into, WriteParts parts,
                            SharedProgress* progress, const JobOptions& options) {
    const JobResult first = readKeyboard(device, into, parts, progress, options);
    if (!first.ok()) return first;
    auto again = makeScratchConfiguration();
    const JobResult second = readKeyboard(device, *again, parts, progress, options);
    if (!second.ok()) return second;
    const CompareAreas areas = parts == WriteParts::KeysAndBacklight ? CompareAreas::Yes : CompareAreas::No;
    return compareAsKeyboardSees(into, *again, areas).matches() ? second : JobResult{JobStatus::KeyReadFailed};
}

CheckedWrite writeAndCheck(CVelaHWI& device, const KeyboardConfiguration& wanted, KeyboardConfiguration& readBack,
                           WriteParts parts, SharedProgress* progress, const JobOptions& options) {
    CheckedWrite checked;
    if (progress) progress->nextTransfer();
    checked.job = sendKeySettings(device, wanted, progress, options);
    if (checked.job.ok() && parts == WriteParts::KeysAndBacklight)
        checked.job = sendBacklightAreas(device, wanted, options);
    if (!checked.job.ok()) return checked;

    checked.reached = CheckedWrite::Step::ReadBack;
    checked.job = readKeyboard(device, readBack, parts, progress, options);
    if (!checked.job.ok()) return checked;

    checked.reached = CheckedWrite::Step::Compare;
    // In the language of the configuration that was written: the program's own, English for tools.
    checked.report = compareAsKeyboardSees(wanted, readBack,
                                           parts == WriteParts::KeysAndBacklight ? CompareAreas::Yes : CompareAreas::No,
                                           wanted.language);
    return checked;
}

JobResult readRestorePoint(KeyboardConfiguration& configuration, KeyboardConfiguration& restorePoint,
                           const JobOptions& options) {
    SharedProgress progress(configuration.transferWindow, 2);
    return readKeyboardTwice(configuration.device, restorePoint, WriteParts::Keys, &progress, options);
}

CheckedWrite writeCheckedKeys(KeyboardConfiguration& configuration, KeyboardConfiguration& readBack,
                              const JobOptions& options) {
    SharedProgress progress(configuration.transferWindow, 2);
    return writeAndCheck(configuration.device, configuration, readBack, WriteParts::Keys, &progress, options);
}

KeyWriteEnd keyWriteEnd(const CheckedWrite& checked, bool cancelled, bool writeBegun) {
    if (cancelled)
        return writeBegun ? KeyWriteEnd::CancelledSending : KeyWriteEnd::CancelledUnsent;
    switch (checked.reached) {
    case CheckedWrite::Step::Write:
        if (checked.job.status == JobStatus::KeyRefused) return KeyWriteEnd::Refused;
        // A job cancelled on its own before sending (the window did not see it) changed nothing.
        if (checked.job.status == JobStatus::Cancelled)
            return writeBegun ? KeyWriteEnd::CancelledSending : KeyWriteEnd::CancelledUnsent;
        return KeyWriteEnd::SendFailed;
    case CheckedWrite::Step::ReadBack:
        return checked.job.status == JobStatus::Cancelled ? KeyWriteEnd::CancelledSending : KeyWriteEnd::NotChecked;
    case CheckedWrite::Step::Compare: return checked.matches() ? KeyWriteEnd::Checked : KeyWriteEnd::Differs;
    }
    return KeyWriteEnd::SendFailed;
}

JobResult writeBackKeys(KeyboardConfiguration& configuration, const KeyboardConfiguration& restorePoint,
                        const JobOptions& options) {
    SharedProgress progress(configuration.transferWindow, 2);
    auto readBack = makeScratchConfiguration();
    const CheckedWrite checked =
        writeAndCheck(configuration.device, restorePoint, *readBack, WriteParts::Keys, &progress, options);
    if (checked.reached != CheckedWrite::Step::Compare || checked.matches()) return checked.job;
    return JobResult{JobStatus::KeysDiffer};
}
