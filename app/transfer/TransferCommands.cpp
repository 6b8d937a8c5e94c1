#include "TransferCommands.h"

#include <QStringList>

#include <algorithm>
#include <memory>

#include "CVelaDialogFirmwareUpdate.h"
#include "TransferRunner.h"
#include "TransferTexts.h"
#include "model/KeyboardConfiguration.h"
#include "shell/ShellServices.h"
#include "transfer/jobs/VerifiedWrite.h"

namespace {

// Runs the progress window with `work` modally; tells nobody how it ended.
CVelaDialogProgress::Result runProgress(QWidget* parent, CVelaDialogProgress::Work work,
                                        KeyboardConfiguration& configuration, SkinResources& skin,
                                        TransferRunner& runner, TransferWaits waits) {
    CVelaDialogProgress dialog(configuration, skin, runner, std::move(work), parent);
    dialog.setWaits(waits.keySettle, waits.lightSettle);
    return static_cast<CVelaDialogProgress::Result>(dialog.exec());
}

QString textFor(const transfer_texts::Text& text, std::string_view language) {
    const char* chosen = text.forLanguage(language);
    return chosen ? QString::fromUtf8(chosen) : QString();
}

void showText(QWidget* parent, ShellServices& services, const transfer_texts::Text& text,
              std::string_view language) {
    const QString shown = textFor(text, language);
    if (services.messageBoxes && !shown.isEmpty())
        services.messageBoxes->show(parent, shown);
}

// Writes the restore point back under the progress window and says how that went.
void restoreKeys(QWidget* parent, const std::shared_ptr<const KeyWriteCheck>& state,
                 KeyboardConfiguration& configuration, SkinResources& skin, ShellServices& services,
                 TransferRunner& runner, TransferWaits waits) {
    const auto result = runProgress(
        parent,
        [state](KeyboardConfiguration& c, const JobOptions& options) {
            // The outcome reaches the window as the job's last message.
            (void)reportFinished(c, writeBackKeys(c, *state->restorePoint, options));
        },
        configuration, skin, runner, waits);
    if (result == CVelaDialogProgress::Finished)
        showText(parent, services, transfer_texts::kRestoreDone, configuration.language);
    else if (result == CVelaDialogProgress::Failed)
        showText(parent, services, transfer_texts::kTransferFailed, configuration.language);
}

}  // namespace

bool keyboardReadyForTransfer(QWidget* parent, KeyboardConfiguration& configuration, ShellServices& services,
                              TransferRunner& runner) {
    if (configuration.device.isOpen())
        return true;
    // Opening replaces the device the worker would use, so not while a job is still ending.
    if (!runner.busy() && configuration.device.__createDev())
        return true;
    showText(parent, services, transfer_texts::kNoKeyboard, configuration.language);
    return false;
}

CVelaDialogProgress::Result runTransferJob(QWidget* parent, TransferJob job, KeyboardConfiguration& configuration,
                                           SkinResources& skin, ShellServices& services, TransferRunner& runner,
                                           TransferWaits waits) {
    if (!keyboardReadyForTransfer(parent, configuration, services, runner))
        return CVelaDialogProgress::Cancelled;
    const auto result = runProgress(parent, CVelaDialogProgress::jobWork(job), configuration, skin, runner, waits);
    if (result == CVelaDialogProgress::Failed)
        showText(parent, services, transfer_texts::kTransferFailed, configuration.language);
    return result;
}

QString writeKeysMismatchText(const VerifyReport& report, std::string_view language) {
    using namespace transfer_texts;
    const QString first = textFor(kKeysDiffer, language);
    if (first.isEmpty())
        return {};
    const std::vector<std::string> lines = describeDifferences(report);
    const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(kShownDifferences));
    QStringList text{first};
    for (std::size_t i = 0; i < shown; ++i)
        text << QString::fromStdString(lines[i]);
    if (lines.size() > shown)
        text << textFor(kMoreDifferences, language).arg(lines.size() - shown);
    text << QString() << textFor(kAskRestore, language);
    return text.join(QLatin1Char('\n'));
}

bool runWriteKeysCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                         ShellServices& services, TransferRunner& runner, TransferWaits waits) {
    using namespace transfer_texts;
    if (!keyboardReadyForTransfer(parent, configuration, services, runner))
        return false;
    // The worker fills the state before it posts the job's end, and this thread reads it only
    // once that end has closed the window. A cancelled job may still be at work on it, so the
    // work shares it and this thread drops it unread.
    auto state = std::make_shared<KeyWriteCheck>();
    const auto result = runProgress(
        parent,
        [state](KeyboardConfiguration& c, const JobOptions& options) {
            *state = checkKeyWrite(c, options);
            (void)reportFinished(c, state->result());  // kept in state for after the window
        },
        configuration, skin, runner, waits);
    if (result == CVelaDialogProgress::Cancelled)
        return false;
    if (result == CVelaDialogProgress::Failed) {
        showText(parent, services, state->restorePointRead() ? kTransferFailed : kRestorePointFailed,
                 configuration.language);
        return false;
    }
    if (state->checked.matches())
        return true;

    const QString question = writeKeysMismatchText(state->checked.report, configuration.language);
    if (!services.messageBoxes || question.isEmpty())
        return false;
    if (services.messageBoxes->ask(parent, question, textFor(kYes, configuration.language),
                                   textFor(kNo, configuration.language)))
        restoreKeys(parent, state, configuration, skin, services, runner, waits);
    return false;
}

bool runReadAllCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                       ShellServices& services, TransferRunner& runner, TransferWaits waits) {
    return runTransferJob(parent, TransferJob::ReadAll, configuration, skin, services, runner, waits) ==
           CVelaDialogProgress::Finished;
}

void runFirmwareUpdateCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                              ShellServices& services, TransferRunner& runner) {
    if (!keyboardReadyForTransfer(parent, configuration, services, runner))
        return;
    CVelaDialogFirmwareUpdate dialog(configuration, skin, services, runner, parent);
    dialog.exec();
}
