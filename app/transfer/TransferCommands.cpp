#include "TransferCommands.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

#include "CVelaDialogFirmwareUpdate.h"
#include "TransferRunner.h"
#include "TransferTexts.h"
#include "model/KeyboardConfiguration.h"
#include "shell/ShellServices.h"
#include "transfer/jobs/KeyRefusal.h"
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

void showText(QWidget* parent, ShellServices& services, const QString& shown) {
    if (services.messageBoxes && !shown.isEmpty())
        services.messageBoxes->show(parent, shown);
}

void showText(QWidget* parent, ShellServices& services, const transfer_texts::Text& text,
              std::string_view language) {
    showText(parent, services, textFor(text, language));
}

// Asks `question` with the buttons kYes and kNo; false without an answer to give.
bool askYesNo(QWidget* parent, ShellServices& services, const QString& question, std::string_view language,
              MessageBoxes::Default defaultButton) {
    if (!services.messageBoxes || question.isEmpty())
        return false;
    return services.messageBoxes->ask(parent, question, textFor(transfer_texts::kYes, language),
                                      textFor(transfer_texts::kNo, language), defaultButton);
}

// Two texts as one message, a blank line between.
QString paragraphs(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty())
        return {};
    return first + QStringLiteral("\n\n") + second;
}

QString refusalText(const KeyRefusal& refusal, std::string_view language) {
    const QString text = textFor(transfer_texts::kKeyRefused, language);
    if (text.isEmpty())
        return {};
    return text.arg(QString::fromStdString(describeSlot(refusal.key, refusal.level, language)),
             QString::fromStdString(describeRefusal(refusal, language)));
}

// Writes the restore point back under the progress window and says how that went.
void restoreKeys(QWidget* parent, const std::shared_ptr<const KeyboardConfiguration>& restorePoint,
                 KeyboardConfiguration& configuration, SkinResources& skin, ShellServices& services,
                 TransferRunner& runner, TransferWaits waits) {
    const auto result = runProgress(
        parent,
        [restorePoint](KeyboardConfiguration& c, const JobOptions& options) {
            // The outcome reaches the window as the job's last message.
            (void)reportFinished(c, writeBackKeys(c, *restorePoint, options));
        },
        configuration, skin, runner, waits);
    if (result == CVelaDialogProgress::Finished)
        showText(parent, services, transfer_texts::kRestoreDone, configuration.language);
    else if (result == CVelaDialogProgress::Failed)
        showText(parent, services, transfer_texts::kTransferFailed, configuration.language);
}

// The write of WriteKeys and its read-back, as the worker leaves them. The worker fills
// `checked` before it posts the job's end, and the GUI thread reads it only once that end has
// closed the window; after a cancel it reads only `writeBegun`.
struct CheckedKeyWrite {
    std::unique_ptr<KeyboardConfiguration> readBack = makeScratchConfiguration();
    CheckedWrite checked;
    std::atomic<bool> writeBegun{false};
};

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

QString keyListText(const transfer_texts::Text& header, const std::vector<std::string>& lines,
                    const transfer_texts::Text& more, const transfer_texts::Text& footer,
                    std::string_view language) {
    const QString first = textFor(header, language);
    const QString last = textFor(footer, language);
    if (first.isEmpty() || last.isEmpty())
        return {};
    const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(transfer_texts::kShownDifferences));
    QStringList text{first};
    for (std::size_t i = 0; i < shown; ++i)
        text << QString::fromStdString(lines[i]);
    if (lines.size() > shown)
        text << textFor(more, language).arg(lines.size() - shown);
    text << QString() << last;
    return text.join(QLatin1Char('\n'));
}

QString writeKeysMismatchText(const VerifyReport& report, std::string_view language) {
    using namespace transfer_texts;
    return keyListText(kKeysDiffer, describeDifferences(report), kMoreDifferences, kAskRestore, language);
}

QString writeKeysClearingText(const VerifyReport& cleared, std::string_view language) {
    using namespace transfer_texts;
    return keyListText(kWriteClears, describeHeldKeys(cleared), kMoreKeys, kAskWriteClearing, language);
}

bool runWriteKeysCommand(QWidget* parent, KeyboardConfiguration& configuration, SkinResources& skin,
                         ShellServices& services, TransferRunner& runner, TransferWaits waits) {
    using namespace transfer_texts;
    const std::string language = configuration.language;
    if (!keyboardReadyForTransfer(parent, configuration, services, runner))
        return false;
    // A key the keyboard cannot store is named before the keyboard is touched.
    if (const std::optional<KeyRefusal> refused = firstRefusedKey(configuration)) {
        showText(parent, services, refusalText(*refused, language));
        return false;
    }

    // The restore point. The worker fills it before it posts the job's end; a cancelled job
    // may still be at work on it, so the work shares it and this thread drops it unread.
    std::shared_ptr<KeyboardConfiguration> restorePoint = makeScratchConfiguration();
    const auto read = runProgress(
        parent,
        [restorePoint](KeyboardConfiguration& c, const JobOptions& options) {
            (void)reportFinished(c, readRestorePoint(c, *restorePoint, options));  // the window's result says it
        },
        configuration, skin, runner, waits);
    if (read == CVelaDialogProgress::Cancelled)
        return false;
    if (read == CVelaDialogProgress::Failed) {
        if (!askYesNo(parent, services, textFor(kAskWriteWithoutRestorePoint, language), language,
                      MessageBoxes::Default::No))
            return false;
        restorePoint.reset();
    } else if (const VerifyReport cleared = keysClearedBy(configuration, *restorePoint, language);
               !cleared.matches()) {
        if (!askYesNo(parent, services, writeKeysClearingText(cleared, language), language, MessageBoxes::Default::No))
            return false;
    }

    auto state = std::make_shared<CheckedKeyWrite>();
    const auto written = runProgress(
        parent,
        [state](KeyboardConfiguration& c, const JobOptions& options) {
            JobOptions watched = options;
            watched.writeBegun = &state->writeBegun;
            state->checked = writeCheckedKeys(c, *state->readBack, watched);
            (void)reportFinished(c, state->checked.job);  // kept in state for after the window
        },
        configuration, skin, runner, waits);
    const bool cancelled = written == CVelaDialogProgress::Cancelled;
    // After a cancel the job may still be at work on `checked`: only the flag is read.
    const KeyWriteEnd end = keyWriteEnd(cancelled ? CheckedWrite{} : state->checked, cancelled, state->writeBegun.load());
    switch (end) {
    case KeyWriteEnd::Checked: return true;
    case KeyWriteEnd::Differs:
        if (!restorePoint)
            showText(parent, services,
                     keyListText(kKeysDiffer, describeDifferences(state->checked.report), kMoreDifferences,
                                 kNoRestorePoint, language));
        else if (askYesNo(parent, services, writeKeysMismatchText(state->checked.report, language), language,
                          MessageBoxes::Default::Yes))
            restoreKeys(parent, restorePoint, configuration, skin, services, runner, waits);
        return false;
    case KeyWriteEnd::Refused:
        showText(parent, services,
                 refusalText(refusalOf(configuration, state->checked.job.key, state->checked.job.level), language));
        return false;
    case KeyWriteEnd::SendFailed: showText(parent, services, kTransferFailed, language); return false;
    case KeyWriteEnd::NotChecked: showText(parent, services, kWrittenNotChecked, language); return false;
    case KeyWriteEnd::CancelledUnsent: return false;
    case KeyWriteEnd::CancelledSending: {
        const QString what = textFor(kCancelledWhileWriting, language);
        if (!restorePoint)
            showText(parent, services, paragraphs(what, textFor(kNoRestorePoint, language)));
        else if (askYesNo(parent, services, paragraphs(what, textFor(kAskRestore, language)), language,
                          MessageBoxes::Default::Yes))
            restoreKeys(parent, restorePoint, configuration, skin, services, runner, waits);
        return false;
    }
    }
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
