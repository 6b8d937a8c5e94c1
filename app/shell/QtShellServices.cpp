#include "QtShellServices.h"

#include "QtTranslations.h"
#include "SkinnedMessageBox.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSystemTrayIcon>

namespace {

// A text of Qt's own in the window's language, without its mnemonic ("&Yes", "是(&Y)").
QString qtText(const char* context, const char* text) {
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    return QCoreApplication::translate(context, text).remove(mnemonic);
}

std::optional<QString> runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter,
                                     const QString& defaultSuffix) {
    const bool save = mode == QFileDialog::AcceptSave;
    // Without a caption of ours the dialog titles itself "Open" or "Save As" in Qt's texts, so
    // the title follows the language with the rest of the dialog.
    QFileDialog dialog(parent, QString(), QString(), filter);
    // Qt's own dialog looks and behaves the same on every desktop, and tests can drive it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The question before a file is replaced comes in the program's own box (below), not in a
    // stock one of the dialog's.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return std::nullopt;
        const QString path = files.first();
        if (!save || !QFileInfo::exists(path))
            return path;
        // Qt's own question and buttons, so they follow the language; No is the default and
        // takes the user back to the dialog.
        const QString question =
            qtText("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
        if (SkinnedMessageBox::run(parent, SkinnedMessageBox::Icon::Question, question,
                                   {qtText("QPlatformTheme", "&Yes"), qtText("QPlatformTheme", "&No")}, 1) == 0)
            return path;
    }
}

TrayIcon::Activation activationOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayIcon::Activation::Click;
    case QSystemTrayIcon::DoubleClick: return TrayIcon::Activation::DoubleClick;
    case QSystemTrayIcon::Context: return TrayIcon::Activation::Context;
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        break;
    }
    return TrayIcon::Activation::Other;
}

}  // namespace

std::optional<QString> QtFileDialogs::openFile(QWidget* parent, const QString& filter,
                                               const QString& defaultSuffix) {
    return runFileDialog(parent, QFileDialog::AcceptOpen, filter, defaultSuffix);
}

std::optional<QString> QtFileDialogs::saveFile(QWidget* parent, const QString& filter,
                                               const QString& defaultSuffix) {
    return runFileDialog(parent, QFileDialog::AcceptSave, filter, defaultSuffix);
}

void QtMessageBoxes::show(QWidget* parent, const QString& text) {
    // The one button is Qt's own "OK", which follows the window's language with Qt's texts.
    SkinnedMessageBox::run(parent, SkinnedMessageBox::Icon::Information, text,
                           {QCoreApplication::translate("QPlatformTheme", "OK")}, 0);
}

bool QtMessageBoxes::ask(QWidget* parent, const QString& text, const QString& yes, const QString& no,
                         Default defaultButton) {
    return SkinnedMessageBox::run(parent, SkinnedMessageBox::Icon::Question, text, {yes, no},
                                  defaultButton == Default::Yes ? 0 : 1) == 0;
}

MessageBoxes::SaveChoice QtMessageBoxes::askToSave(QWidget* parent, const QString& text, const QString& save,
                                                  const QString& discard, const QString& cancel) {
    switch (SkinnedMessageBox::run(parent, SkinnedMessageBox::Icon::Question, text, {save, discard, cancel}, 0)) {
    case 0: return SaveChoice::Save;
    case 1: return SaveChoice::Discard;
    default: return SaveChoice::Cancel;
    }
}

std::optional<QColor> QtColourDialog::choose(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(initial, parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

QtTrayIcon::QtTrayIcon(QObject* parent) : TrayIcon(parent), icon_(std::make_unique<QSystemTrayIcon>()) {
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { emit activated(activationOf(reason)); });
}

QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::setIcon(const QIcon& icon) {
    icon_->setIcon(icon);
}

void QtTrayIcon::setToolTip(const QString& tip) {
    icon_->setToolTip(tip);
}

void QtTrayIcon::show() {
    icon_->show();
}

void QtTrayIcon::hide() {
    icon_->hide();
}

bool QtTrayIcon::isVisible() const {
    return icon_->isVisible();
}

bool QtHelpViewer::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

ShellServices makeQtShellServices() {
    ShellServices services;
    services.fileDialogs = std::make_unique<QtFileDialogs>();
    services.messageBoxes = std::make_unique<QtMessageBoxes>();
    services.colourDialog = std::make_unique<QtColourDialog>();
    services.trayIcon = std::make_unique<QtTrayIcon>();
    services.helpViewer = std::make_unique<QtHelpViewer>();
    services.qtTexts = std::make_unique<QtTranslations>();
    return services;
}
