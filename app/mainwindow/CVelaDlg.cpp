#include "CVelaDlg.h"

#include "DeviceWatcher.h"
#include "ProfileStore.h"
#include "ProgramIcon.h"
#include "hwi/Discovery.h"
#include "language/Language.h"
#include "model/KeyboardConfiguration.h"
#include "shell/FileFilter.h"
#include "shell/SkinAccessible.h"
#include "shell/SkinFocus.h"
#include "shell/SkinQt.h"
#include "shell/SkinResources.h"
#include "shell/SkinTooltip.h"
#include "shell/SkinnedMessageBox.h"
#include "transfer/jobs/KeyboardAccessText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLinearGradient>
#include <QTimer>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

namespace texts = mainwindow_texts;

// The smallest size a resize by hand leaves.
constexpr QSize kMinimumSize(200, 150);

}  // namespace

CVelaDlg::CVelaDlg(KeyboardConfiguration& configuration, SkinResources& skin, ShellServices& services,
                   std::unique_ptr<ProfileStore> profiles, QWidget* parent)
    : CVelaDlg(configuration, skin, services, std::move(profiles), Options{}, parent) {}

CVelaDlg::CVelaDlg(KeyboardConfiguration& configuration, SkinResources& skin, ShellServices& services,
                   std::unique_ptr<ProfileStore> profiles, Options options, QWidget* parent)
    : SkinnedWindow(skin, Frame{kSkinKeyBlue, kMinimumSize}, Qt::Window, parent),
      configuration_(configuration),
      services_(services),
      profiles_(profiles ? std::move(profiles) : makeModelProfileStore()),
      options_(options),
      items_(kMainWindowItems) {
    // The keyboard stays open for the life of the program; without it exec() asks whether to
    // edit offline.
    connected_ = configuration_.device.__createDev();
    setUpWindow();
    configuration_.currentLevel = 0;
    configuration_.clearConfiguration();
    configuration_.markSaved();
    followLanguage();
    refreshInfoBox(0);
    deviceRetry_ = new QTimer(this);
    deviceRetry_->setSingleShot(true);
    deviceRetry_->setInterval(150);
    connect(deviceRetry_, &QTimer::timeout, this, &CVelaDlg::onDeviceChange);
    if (options_.watchDevices) {
        deviceWatcher_ = new DeviceWatcher(QString::fromStdString(emulatorSocketPath()),
                                           options_.devicePollMs, this);
        connect(deviceWatcher_, &DeviceWatcher::changed, this, &CVelaDlg::onDeviceChange);
        // Without a keyboard the watch begins once the user has chosen to edit offline.
        if (connected_)
            deviceWatcher_->start();
    }
}

void CVelaDlg::followLanguage() {
    // Qt's own dialogs and buttons speak the window's language too.
    if (services_.qtTexts)
        services_.qtTexts->follow(configuration_.language);
}

CVelaDlg::~CVelaDlg() {
    if (services_.trayIcon)
        services_.trayIcon->hide();
}

void CVelaDlg::setUpWindow() {
    const QIcon icon = programIcon();
    setWindowIcon(icon);
    setWindowTitle(QString::fromLatin1(kApplicationName));

    const QPixmap& background = skin().bitmap(kMainWindowBackgroundBitmap);
    resize(background.isNull() ? QSize(kMainWindowSkinSize.width, kMainWindowSkinSize.height) : background.size());
    setPicture(background);
    centreOnScreen(*this);

    if (TrayIcon* tray = services_.trayIcon.get()) {
        tray->setIcon(icon);
        tray->setToolTip(QString::fromLatin1(texts::kTrayTip));
        connect(tray, &TrayIcon::activated, this, &CVelaDlg::onTrayActivated);
    }

    infoBox_ = new QPlainTextEdit(this);
    infoBox_->setObjectName(QStringLiteral("infoBox"));
    infoBox_->setGeometry(toQRect(kMainWindowInfoBox));
    infoBox_->setReadOnly(true);
    infoBox_->setFrameShape(QFrame::NoFrame);
    infoBox_->setFocusPolicy(Qt::NoFocus);
    infoBox_->setCursorWidth(0);  // the box never shows a caret
    infoBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoBox_->setFont(skin().font(SkinResources::kStandardFont));
    applyEditLook(*infoBox_);
}

int CVelaDlg::exec() {
    if (!connected_ && !offline_) {
        if (!options_.startOffline && !askToEditOffline()) {
            setResult(QDialog::Accepted);
            return QDialog::Accepted;
        }
        goOffline();
        // A keyboard may have come while the question was open; the window shows it at once.
        connectKeyboard(false);
    }
    ended_ = false;
    for (;;) {
        const int result = SkinnedWindow::exec();
        if (ended_ || !inTray_)
            return result;
        // Hiding a modal dialog ends its loop; while only the icon is left, wait here for a
        // double click on it (which shows the window again) or its menu's Exit.
        QEventLoop loop;
        trayLoop_ = &loop;
        loop.exec();
        trayLoop_ = nullptr;
        if (ended_)
            return this->result();
    }
}

void CVelaDlg::done(int result) {
    if (services_.trayIcon)
        services_.trayIcon->hide();
    inTray_ = false;
    ended_ = true;
    if (deviceWatcher_)
        deviceWatcher_->stop();
    if (trayLoop_)
        trayLoop_->exit();
    SkinnedWindow::done(result);
}

void CVelaDlg::invalidateRect(const QRect& rect) {
    update(rect);
}

void CVelaDlg::invalidateAll() {
    update();
}

void CVelaDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatio();
    const QPixmap& background = skin().bitmap(kMainWindowBackgroundBitmap, ratio);
    if (background.isNull())
        painter.fillRect(rect(), skin().darkBrush());
    else
        drawPicture(painter, background);
    const QSize pictureSize = background.deviceIndependentSize().toSize();
    if (pictureSize != size())
        painter.fillRect(QRegion(rect()).subtracted(QRegion(QRect(QPoint(0, 0), pictureSize))).boundingRect(),
                         skin().darkBrush());

    // The hover and active pictures are asked for only once an item shows one, so a window
    // with nothing hovered or assigned never decodes them.
    const QPixmap* hover = nullptr;
    const QPixmap* active = nullptr;
    const int level = configuration_.currentLevel;
    int hoveredKey = 0;
    for (SkinItem& item : items_) {
        if (item.id >= kMainKeyIdBase + 1)
            item.active = configuration_.kindOf(item.keyNumber, level) != KeyFunctionKind::NotSet;
        if (!isLiveItem(item))
            continue;
        const QRect rect = toQRect(item.rect);
        const bool pointerInside = item.rect.contains(mousePoint().x(), mousePoint().y());
        if (item.active) {
            if (!active)
                active = &skin().bitmap(kMainWindowActiveBitmap, ratio);
            if (!active->isNull())
                drawPicturePart(painter, rect, *active);
        } else if (pointerInside && !item.textOnly) {
            if (!hover)
                hover = &skin().bitmap(kMainWindowHoverBitmap, ratio);
            if (!hover->isNull())
                drawPicturePart(painter, rect, *hover);
        }
        if (item.textOnly) {
            if (const char* text = item.text.forLanguage(configuration_.language)) {
                painter.setFont(skin().font(item.font));
                // The label of the level shown reads in the accent colour: the level in words.
                const bool shownLevel = item.id == (level == 0 ? kMainLevelUpLabel : kMainLevelDownLabel);
                painter.setPen(toQColor(item.active || shownLevel ? item.activeColour : item.colour));
                painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(text));
            }
        }
        if (pointerInside && !item.textOnly && item.id >= kMainKeyIdBase + 1)
            hoveredKey = item.keyNumber;
    }
    // Without a key under the pointer the box tells of the key with the focus ring.
    if (hoveredKey == 0 && focusedItem() > kMainKeyIdBase)
        hoveredKey = focusedItem() - kMainKeyIdBase;
    paintAreaSwatches(painter);
    if (offline_)
        paintOfflineBadge(painter);
    refreshInfoBox(hoveredKey);
}

void CVelaDlg::paintAreaSwatches(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int area = 1; area <= KeyboardConfiguration::kAreaCount; ++area) {
        const auto value = configuration_.areaColour(area);
        const QColor colour(value[0] & 0xFF, value[1] & 0xFF, value[2] & 0xFF);
        const QRectF cell = QRectF(toQRect(mainWindowAreaSwatch(area))).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient shade(cell.topLeft(), cell.bottomLeft());
        shade.setColorAt(0, colour.lighter(115));
        shade.setColorAt(1, colour.darker(160));
        painter.setPen(QPen(QColor(12, 12, 14), 1));
        painter.setBrush(shade);
        painter.drawRoundedRect(cell, 5, 5);
    }
    painter.restore();
}

void CVelaDlg::paintOfflineBadge(QPainter& painter) {
    const char* text = texts::kOfflineBadge.forLanguage(configuration_.language);
    if (!text)
        return;
    const QString shown = QString::fromUtf8(text);
    painter.save();
    QFont font = skin().font(SkinResources::kStandardFont);
    font.setBold(true);
    painter.setFont(font);
    QRect badge = toQRect(kMainWindowOfflineBadge);
    badge.setWidth(painter.fontMetrics().horizontalAdvance(shown) + 20);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toQColor(kSkinEditText), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(badge).adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    painter.drawText(badge, Qt::AlignCenter, shown);
    painter.restore();
}

void CVelaDlg::refreshInfoBox(int hoveredKey) {
    std::string composed = infoBoxText(configuration_, hoveredKey);
    if (offline_)
        composed = withOfflineNote(std::move(composed), configuration_);
    const QString text = QString::fromStdString(composed);
    // Rewriting an unchanged text would make the box flicker while the pointer rests.
    if (text == infoText_ && !infoText_.isEmpty())
        return;
    infoText_ = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    infoBox_->setPlainText(shown);
}

bool CVelaDlg::overItem(QPoint point) const {
    return hotItemAt(items_, point.x(), point.y()) >= 0;
}

QString CVelaDlg::tooltipAt(QPoint point) const {
    const int index = hotItemAt(items_, point.x(), point.y());
    return index >= 0 ? skinItemTip(items_[std::size_t(index)], configuration_.language) : QString();
}

void CVelaDlg::pointerMoved(QPoint point) {
    for (SkinItem& item : items_) {
        if (!isHotItem(item))
            continue;
        const bool inside = item.rect.contains(point.x(), point.y());
        if (inside != item.hovered) {
            item.hovered = inside;
            invalidateRect(toQRect(item.rect));
        }
    }
}

void CVelaDlg::releasedAt(QPoint point) {
    const int index = hotItemAt(items_, point.x(), point.y());
    if (index >= 0)
        runCommand(items_[std::size_t(index)]);
}

void CVelaDlg::runCommand(SkinItem& item) {
    switch (item.id) {
    case kMainLanguage:
        item.active = !item.active;
        configuration_.language = std::string(nextLanguage(configuration_.language));
        followLanguage();
        notifyItemNamesChanged(*this);
        invalidateAll();
        return;
    case kMainHelp: openHelp(); return;
    case kMainHide: hideToNotificationArea(); return;
    case kMainExit: reject(); return;
    case kMainSave: saveProfile(); return;
    case kMainOpen: openProfile(); return;
    case kMainClear: clearConfiguration(); return;
    case kMainWriteKeys:
        if (runWriteKeys()) {
            // What the keyboard holds now is the user's work, kept.
            configuration_.markSaved();
            showMessage(QString::fromLatin1(texts::kTransferDone));
        }
        noteConnection();
        return;
    case kMainLightSet:
        runBacklight();
        noteConnection();
        return;
    case kMainReadAll:
        if (!keepUnsavedWork(texts::kUnsavedOnRead))
            return;
        if (runReadAll()) {
            configuration_.markSaved();
            showMessage(QString::fromLatin1(texts::kTransferDone));
        }
        noteConnection();
        invalidateAll();
        return;
    case kMainUpdate:
        runFirmwareUpdate();
        noteConnection();
        return;
    case kMainLevel:
        configuration_.currentLevel = 1 - configuration_.currentLevel;
        item.active = !item.active;
        invalidateAll();
        return;
    default: break;
    }
    if (item.id > kMainKeyIdBase && item.id <= kMainKeyIdBase + kKeyCount) {
        configuration_.currentKey = item.keyNumber;
        runKeyAssignment(item.keyNumber);
        invalidateAll();
    }
}

bool CVelaDlg::runWriteKeys() {
    return commands_.writeKeys ? commands_.writeKeys(*this) : false;
}

void CVelaDlg::runBacklight() {
    if (commands_.backlight)
        commands_.backlight(*this);
}

bool CVelaDlg::runReadAll() {
    return commands_.readAll ? commands_.readAll(*this) : false;
}

void CVelaDlg::runFirmwareUpdate() {
    if (commands_.firmwareUpdate)
        commands_.firmwareUpdate(*this);
}

void CVelaDlg::runKeyAssignment(int key) {
    if (commands_.keyAssignment)
        commands_.keyAssignment(*this, key);
}

bool CVelaDlg::transferRunning() const {
    return commands_.transferRunning && commands_.transferRunning();
}

bool CVelaDlg::askToEditOffline() {
    if (!services_.messageBoxes)
        return false;
    const std::string& language = configuration_.language;
    QString text = QString::fromStdString(keyboardUnavailableText(language));
    text += QStringLiteral("\n\n") + QString::fromUtf8(texts::kOfflineOffer.forLanguage(language));
    return services_.messageBoxes->ask(nullptr, text, QString::fromUtf8(texts::kEditOffline.forLanguage(language)),
                                       QString::fromUtf8(texts::kQuit.forLanguage(language)),
                                       MessageBoxes::Default::No);
}

void CVelaDlg::goOffline() {
    offline_ = true;
    mayGoOffline_ = true;
    deviceLost_ = false;
    if (deviceWatcher_)
        deviceWatcher_->start();
    refreshInfoBox(0);
    invalidateAll();
}

bool CVelaDlg::connectKeyboard(bool announce) {
    if (!offline_)
        return true;
    // Opening replaces the device a job still ending on the worker would use.
    if (transferRunning() || !configuration_.device.__createDev())
        return false;
    offline_ = false;
    refreshInfoBox(0);
    invalidateAll();
    if (announce)
        showMessage(texts::kKeyboardArrived);
    return true;
}

void CVelaDlg::noteConnection() {
    if (offline_ && configuration_.device.isOpen() && configuration_.device.DetectDevice()) {
        offline_ = false;
        refreshInfoBox(0);
        invalidateAll();
    }
}

QString CVelaDlg::localText(const SkinText& text) const {
    return QString::fromUtf8(text.shownIn(configuration_.language));
}

void CVelaDlg::showMessage(const QString& text) {
    if (services_.messageBoxes)
        services_.messageBoxes->show(isVisible() ? this : nullptr, text);
}

void CVelaDlg::showMessage(const SkinText& text) {
    if (const char* chosen = text.forLanguage(configuration_.language))
        showMessage(QString::fromUtf8(chosen));
}

bool CVelaDlg::saveProfile() {
    bool saved = false;
    if (services_.fileDialogs) {
        QWidget* parent = isVisible() ? this : nullptr;
        const std::optional<QString> path = services_.fileDialogs->saveFile(
            parent, qtFileFilter(localText(texts::kProfileFilter)),
            QString::fromLatin1(texts::kProfileSuffix));
        if (path) {
            // A failed save keeps the configuration and whatever file was there; say so
            // instead of letting the user believe the profile is safe.
            const ProfileOutcome outcome =
                profiles_->save(configuration_, toFileSystemPath(*path));
            saved = outcome.ok;
            if (saved)
                configuration_.markSaved();
            else
                showMessage(profileFailureText(texts::kSaveFailed, outcome, *path));
        }
    }
    invalidateAll();
    return saved;
}

void CVelaDlg::openProfile() {
    if (services_.fileDialogs && keepUnsavedWork(texts::kUnsavedOnOpen)) {
        const std::optional<QString> path = services_.fileDialogs->openFile(
            this, qtFileFilter(localText(texts::kProfileFilter)),
            QString::fromLatin1(texts::kProfileSuffix));
        if (path) {
            const ProfileOutcome outcome =
                profiles_->load(configuration_, toFileSystemPath(*path));
            if (outcome.ok)
                configuration_.markSaved();
            else if (outcome.failure == ProfileFailure::Unreadable)
                showMessage(profileFailureText(texts::kOpenFailed, outcome, *path));
            else
                showMessage(localText(texts::kNotAProfile));
        }
    }
    invalidateAll();
}

QString CVelaDlg::profileFailureText(const SkinText& first, const ProfileOutcome& outcome,
                                     const QString& path) const {
    QString text = localText(first);
    if (!outcome.systemReason.empty())
        text += QStringLiteral("\n") + QDir::toNativeSeparators(path) + QStringLiteral("\n") +
                QString::fromStdString(outcome.systemReason);
    return text;
}

void CVelaDlg::clearConfiguration() {
    if (configuration_.hasAnythingToClear()) {
        const bool clear = services_.messageBoxes &&
                           services_.messageBoxes->ask(this, localText(texts::kAskClear), localText(texts::kClearAll),
                                                       localText(texts::kCancel), MessageBoxes::Default::No);
        if (!clear)
            return;
    }
    configuration_.clearConfiguration();
    invalidateAll();
}

bool CVelaDlg::keepUnsavedWork(const SkinText& question) {
    while (configuration_.hasUnsavedChanges()) {
        if (!services_.messageBoxes)
            return false;
        switch (services_.messageBoxes->askToSave(isVisible() ? this : nullptr, localText(question),
                                                  localText(texts::kSave), localText(texts::kDiscard),
                                                  localText(texts::kCancel))) {
        case MessageBoxes::SaveChoice::Save:
            if (saveProfile())
                return true;
            break;  // not saved (cancelled or failed): ask again
        case MessageBoxes::SaveChoice::Discard: return true;
        case MessageBoxes::SaveChoice::Cancel: return false;
        }
    }
    return true;
}

void CVelaDlg::reject() {
    if (ended_ || keepUnsavedWork(texts::kUnsavedOnExit))
        done(QDialog::Rejected);
}

void CVelaDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // The platform's keys for the buttons that have one.
    static constexpr std::pair<QKeySequence::StandardKey, int> kShortcuts[] = {
        {QKeySequence::Save, kMainSave},
        {QKeySequence::Open, kMainOpen},
        {QKeySequence::HelpContents, kMainHelp},
        {QKeySequence::Quit, kMainExit},
    };
    for (const auto& [key, id] : kShortcuts) {
        if (event->matches(key)) {
            event->accept();
            activateItem(id);
            return;
        }
    }
    SkinnedWindow::keyPressEvent(event);
}

QList<FocusItem> CVelaDlg::focusItems() const {
    // Reading order: the title bar's buttons, the row of commands, the level switch, the keys.
    static constexpr int kOrder[] = {kMainHide, kMainHelp,       kMainExit,   kMainSave,   kMainOpen,
                                     kMainClear, kMainWriteKeys, kMainLightSet, kMainReadAll, kMainUpdate,
                                     kMainLanguage, kMainLevel};
    const std::string& language = configuration_.language;
    const auto labelText = [&](int id) {
        for (const SkinItem& item : items_)
            if (item.id == id && item.textOnly)
                return QString::fromUtf8(item.text.shownIn(language));
        return QString();
    };
    QList<FocusItem> list;
    for (const int id : kOrder) {
        const SkinItem* found = nullptr;
        for (const SkinItem& item : items_)
            if (item.id == id && isHotItem(item))
                found = &item;
        if (!found)
            continue;
        FocusItem focus;
        focus.id = id;
        focus.rect = toQRect(found->rect);
        // The buttons without a text of their own are named by their tooltips.
        focus.name = shownTextOf(items_, *found, language);
        if (id == kMainLevel) {
            // The switch between the upper and the lower level: checked while the upper shows.
            focus.name = labelText(77) + QStringLiteral(" / ") + labelText(78);
            focus.checkable = true;
            focus.checked = configuration_.currentLevel != 0;
            focus.role = QAccessible::CheckBox;
        }
        list.append(focus);
    }
    for (const SkinItem& item : items_) {
        if (!isHotItem(item) || item.keyNumber < 1)
            continue;
        FocusItem key;
        key.id = item.id;
        key.rect = toQRect(item.rect);
        key.name = keyName(keyInfo(item.keyNumber)->legend, item.keyNumber, language);
        key.arrowGroup = kArrowKeys;
        list.append(key);
    }
    return list;
}

void CVelaDlg::activateItem(int id) {
    for (SkinItem& item : items_) {
        if (item.id == id && isHotItem(item)) {
            runCommand(item);
            return;
        }
    }
}

QString CVelaDlg::itemDescription(int id) const {
    const int key = id - kMainKeyIdBase;
    if (key < 1 || key > kKeyCount)
        return {};
    // The information box's text for the key without its title line and the blank line.
    QString text = QString::fromStdString(infoBoxText(configuration_, key));
    const qsizetype body = text.indexOf(QStringLiteral("\r\n\r\n"));
    if (body >= 0)
        text.remove(0, body + 4);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.trimmed();
}

void CVelaDlg::openHelp() {
    // A help page that cannot be opened is not reported.
    if (services_.helpViewer)
        services_.helpViewer->open(
            helpPageUrl(QCoreApplication::applicationDirPath(), QString::fromLatin1(texts::kHelpPage)));
}

void CVelaDlg::hideToNotificationArea() {
    TrayIcon* tray = services_.trayIcon.get();
    if (!tray || !tray->isAvailable()) {
        // Without a notification area a hidden window could never come back.
        showMinimized();
        return;
    }
    tray->show();
    inTray_ = true;
    hide();
}

void CVelaDlg::restoreFromNotificationArea() {
    if (!inTray_)
        return;
    inTray_ = false;
    if (services_.trayIcon)
        services_.trayIcon->hide();
    if (trayLoop_)
        trayLoop_->exit();  // exec() shows the window again
    else
        showNormal();
}

void CVelaDlg::onTrayActivated(TrayIcon::Activation activation) {
    switch (activation) {
    case TrayIcon::Activation::DoubleClick: restoreFromNotificationArea(); return;
    case TrayIcon::Activation::Context: showTrayMenu(); return;
    case TrayIcon::Activation::Click:
    case TrayIcon::Activation::Other: return;
    }
}

void CVelaDlg::showTrayMenu() {
    if (!trayMenu_) {
        trayMenu_ = new QMenu(this);
        trayMenu_->setObjectName(QStringLiteral("trayMenu"));
        QAction* exitAction = trayMenu_->addAction(QString());
        connect(exitAction, &QAction::triggered, this, [this] { reject(); });
    }
    trayMenu_->actions().first()->setText(localText(texts::kTrayExit));
    trayMenu_->popup(QCursor::pos());
}

void CVelaDlg::onDeviceChange() {
    if (deviceLost_ || ended_)
        return;
    // Nothing to do while the keyboard we use is still there, or none came while offline.
    if (offline_ ? !configuration_.device.DetectDevice() : configuration_.device.DetectDevice())
        return;
    // One message at a time, and never under a dialog that would be left behind: a keyboard
    // that came waits for the windows open; one that went closes the dialogs that edit.
    if (waitForOtherWindows(!offline_)) {
        deviceRetry_->start();
        return;
    }
    if (offline_) {
        connectKeyboard(true);
        return;
    }
    if (mayGoOffline_) {
        // The user chose to work without a keyboard before: carry on so.
        if (!transferRunning())
            configuration_.device.__closeDev();
        offline_ = true;
        refreshInfoBox(0);
        invalidateAll();
        showMessage(texts::kKeyboardLeftOffline);
        return;
    }
    endAfterUnplug();
}

bool CVelaDlg::waitForOtherWindows(bool closeDialogs) {
    if (transferRunning())
        return true;  // the transfer ends first and says how it went
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == this)
        return false;
    // A message or question waits for the user.
    if (closeDialogs && !qobject_cast<SkinnedMessageBox*>(modal))
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    return true;
}

void CVelaDlg::endAfterUnplug() {
    deviceLost_ = true;
    if (deviceWatcher_)
        deviceWatcher_->stop();
    showMessage(QString::fromLatin1(texts::kNotConnected));
    while (configuration_.hasUnsavedChanges() && services_.messageBoxes &&
           services_.messageBoxes->ask(isVisible() ? this : nullptr, localText(texts::kUnsavedOnUnplug),
                                       localText(texts::kSave), localText(texts::kDiscard))) {
        if (saveProfile())
            break;
    }
    done(QDialog::Rejected);
}
