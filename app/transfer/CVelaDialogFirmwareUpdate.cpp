#include "CVelaDialogFirmwareUpdate.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>

#include "CVelaDialogProgress.h"
#include "TransferTexts.h"
#include "model/KeyboardConfiguration.h"
#include "shell/ShellServices.h"
#include "shell/SkinResources.h"
#include "transfer/jobs/FirmwareFile.h"
#include "transfer/jobs/FirmwareJob.h"

namespace {

constexpr SkinnedDialog::Look kFirmwareLook{kFirmwareBackgroundBitmap, kFirmwareHoverBitmap, kSkinKeyRed,
                                            kFirmwareSkinSize};

QLineEdit* makeField(QWidget* parent, SkinRect place, const QFont& font) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    // Read-only and never focused, so no caret shows in it.
    field->setFocusPolicy(Qt::NoFocus);
    field->setFrame(false);
    field->setFont(font);
    field->setGeometry(toQRect(place));
    applyEditLook(*field);
    return field;
}

}  // namespace

CVelaDialogFirmwareUpdate::CVelaDialogFirmwareUpdate(KeyboardConfiguration& configuration, SkinResources& skin,
                                                     ShellServices& services, TransferRunner& runner, QWidget* parent)
    : SkinnedDialog(skin, kFirmwareLook, items_, parent),
      configuration_(configuration),
      services_(services),
      runner_(runner) {
    setWindowTitle(QStringLiteral("Firmware Update"));
    setTipLanguage(configuration.language);
    versionField_ = makeField(this, kFirmwareVersionField, skin.font(SkinResources::kStandardFont));
    fileField_ = makeField(this, kFirmwareFileField, skin.font(SkinResources::kStandardFont));
}

CVelaDialogFirmwareUpdate::~CVelaDialogFirmwareUpdate() {
    // A download goes on to its end (the runner waits for it); only its messages are dropped.
    runner_.detach(this, false);
}

void CVelaDialogFirmwareUpdate::itemClicked(int index) {
    switch (items_[static_cast<std::size_t>(index)].id) {
    case kFirmwareGetVersion: getVersion(); break;
    case kFirmwareOpen: openFile(); break;
    case kFirmwareUpdate: startUpdate(); break;
    case kFirmwareClose:
    case kFirmwareCancel: reject(); break;
    default: break;
    }
}

bool CVelaDialogFirmwareUpdate::refusedWhileBusy() {
    if (downloading_) {
        showText(transfer_texts::kDownloadRunning.forLanguage(configuration_.language));
        return true;
    }
    if (runner_.busy()) {
        showText(transfer_texts::kKeyboardBusy.forLanguage(configuration_.language));
        return true;
    }
    return false;
}

void CVelaDialogFirmwareUpdate::getVersion() {
    if (refusedWhileBusy())
        return;
    // On the worker: a keyboard that does not answer keeps the query waiting for the read
    // timeout, and the window must stay alive meanwhile.
    auto query = std::make_shared<VersionQuery>();
    const bool started = runner_.start(this, this, [query](KeyboardConfiguration& configuration,
                                                           const std::atomic<bool>&) {
        query->ok = configuration.device.ReadKeyboardVersion(query->text.data());
        if (configuration.transferWindow)
            configuration.transferWindow->postTransferFinished(0);
    });
    if (!started) {
        showText(transfer_texts::kKeyboardBusy.forLanguage(configuration_.language));
        return;
    }
    versionQuery_ = std::move(query);
}

void CVelaDialogFirmwareUpdate::openFile() {
    if (services_.fileDialogs) {
        if (const std::optional<QString> path = services_.fileDialogs->openFile(this, QString(), QString()))
            filePath_ = *path;
    }
    fileField_->setText(filePath_);
}

void CVelaDialogFirmwareUpdate::startUpdate() {
    if (refusedWhileBusy())
        return;
    // The whole file is checked before the question: a file the keyboard would refuse is
    // named with its first bad line, and the keyboard is not touched.
    const FirmwareFile file = readFirmwareFile(filePath_.toStdString());
    const QString question = updateQuestion(file);
    if (question.isEmpty())
        return;
    const std::string_view language = configuration_.language;
    if (!services_.messageBoxes ||
        !services_.messageBoxes->ask(this, question, QString::fromUtf8(transfer_texts::kDownload.forLanguage(language)),
                                     QString::fromUtf8(transfer_texts::kCancel.forLanguage(language)),
                                     MessageBoxes::Default::No))
        return;

    configuration_.firmwarePath = filePath_.toStdString();
    const bool started = runner_.start(this, this, [](KeyboardConfiguration& configuration, const std::atomic<bool>&) {
        // A download is never cut short: a half-written image is worse than a late window.
        runFirmwareJob(configuration);
    });
    if (!started) {
        showText(transfer_texts::kKeyboardBusy.forLanguage(configuration_.language));
        return;
    }
    downloading_ = true;
    percent_ = 1;
    update();
}

QString CVelaDialogFirmwareUpdate::updateQuestion(const FirmwareFile& file) {
    using namespace transfer_texts;
    const std::string_view language = configuration_.language;
    const char* chosen = nullptr;
    if (file.unreadable()) {
        showText(firmwareOutcome(kFirmwareUnreadable)->forLanguage(language));
        return {};
    }
    const QString name = QFileInfo(filePath_).fileName();
    if (!file.ok()) {
        const QString reason = QString::fromStdString(firmwareProblemReason(file, language));
        if (file.problem == FirmwareFile::Problem::NotAnImage) {
            if ((chosen = kFirmwareBadLine.forLanguage(language)))
                showMessage(QString::fromUtf8(chosen).arg(name, QString::number(file.check.line), reason));
        } else if ((chosen = kFirmwareBadFile.forLanguage(language))) {
            showMessage(QString::fromUtf8(chosen).arg(name, reason));
        }
        return {};
    }
    chosen = kAskDownload.forLanguage(language);
    return chosen ? QString::fromUtf8(chosen).arg(name, QString::number(file.check.records)) : QString();
}

void CVelaDialogFirmwareUpdate::reject() {
    if (downloading_) {
        closePending_ = true;
        showText(transfer_texts::kWaitForDownload.forLanguage(configuration_.language));
        return;
    }
    percent_ = 0;
    done(QDialog::Rejected);
}

void CVelaDialogFirmwareUpdate::onTransferProgress(int wParam) {
    const int percent = progressPercent(wParam);
    if (percent == percent_)
        return;
    percent_ = percent;
    update(toQRect(kFirmwareStrip));
}

void CVelaDialogFirmwareUpdate::onTransferFinished(int wParam) {
    if (versionQuery_) {
        const std::shared_ptr<VersionQuery> query = std::move(versionQuery_);
        runner_.detach(this, false);
        if (query->ok)
            versionField_->setText(QString::fromWCharArray(query->text.data()));
        else
            showText(transfer_texts::kVersionFailed.forLanguage(configuration_.language));
        return;
    }
    downloading_ = false;
    runner_.detach(this, false);
    if (const transfer_texts::Text* outcome = transfer_texts::firmwareOutcome(wParam))
        showText(outcome->forLanguage(configuration_.language));
    if (closePending_) {
        percent_ = 0;
        done(QDialog::Rejected);
    }
}

void CVelaDialogFirmwareUpdate::showText(const char* text) {
    if (text)
        showMessage(QString::fromUtf8(text));
}

void CVelaDialogFirmwareUpdate::showMessage(const QString& text) {
    if (services_.messageBoxes)
        services_.messageBoxes->show(this, text);
}

void CVelaDialogFirmwareUpdate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawBackground(painter);
    drawHover(painter);
    drawLabels(painter, configuration_.language);
    drawBar(painter, kFirmwareFillBitmap, kFirmwareStrip, percent_);
}

std::string_view CVelaDialogFirmwareUpdate::shownLanguage() const { return configuration_.language; }
