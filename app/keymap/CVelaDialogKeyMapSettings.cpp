// The frame of the key assignment dialog: opening, the pages and their controls, the click
// dispatcher, OK, Clear and Cancel, and the keys the dialog handles itself.
#include "CVelaDialogKeyMapSettings.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QToolTip>

#include "KeyMapHookTarget.h"
#include "model/KeyNames.h"
#include "model/KeyboardConfiguration.h"
#include "shell/QtShellServices.h"
#include "shell/SkinQt.h"
#include "shell/SkinResources.h"

namespace {

// The note on the window's own keys: small enough for two lines in its space.
constexpr int kCaptureNoteFont = 11;

bool isReturn(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

CVelaDialogKeyMapSettings::CVelaDialogKeyMapSettings(KeyboardConfiguration& configuration,
                                                     SkinResources& skin, QWidget* parent)
    : SkinnedWindow(skin, Frame{kSkinKeyRed, QSize()}, Qt::Dialog, parent),
      editor_(configuration),
      language_(configuration.language),
      libraryCapture_(std::make_unique<LibraryKeyCapture>(
          LibraryKeyCapture::windowKeysOn(QGuiApplication::platformName().toStdString()))),
      qtMessages_(std::make_unique<QtMessageBoxes>()),
      hookTarget_(std::make_unique<KeyMapHookTarget>(this)) {
    // Never shown (the window has no frame); names the window for the desktop and its tools.
    setWindowTitle(QStringLiteral("Key Settings"));
    editedKeyText_ = QString::fromStdString(keyName(configuration.currentKey, language_) + " · " +
                                            levelName(configuration.currentLevel, language_));
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Tooltips of the catalogue icons: blue on yellow.
    setStyleSheet(QStringLiteral("QToolTip { color: #0000ff; background-color: #ffff00; }"));
    tipTimer_.setSingleShot(true);
    tipTimer_.setInterval(100);
    connect(&tipTimer_, &QTimer::timeout, this, [this] {
        if (!tipText_.isEmpty())
            QToolTip::showText(mapToGlobal(mousePoint()), tipText_, this);
    });

    // The window is exactly its picture (the first page's; every page's has the same size).
    const QPixmap& first = skin.bitmap(kKeyMapPagePictures[0].background);
    setFixedSize(first.isNull() ? QSize(kKeyMapSkinSize.width, kKeyMapSkinSize.height) : first.size());
    centreOnScreen(*this, parent ? parent->screen() : nullptr);
    createControls();
    showPage(static_cast<int>(editor_.page()) - 1);
}

// A dialog destroyed while it records (the program ending, its parent going) lets go of the
// keyboard before anything of it is gone.
CVelaDialogKeyMapSettings::~CVelaDialogKeyMapSettings() { releaseCapture(); }

void CVelaDialogKeyMapSettings::createControls() {
    const auto digitsOnly = [this](QLineEdit* edit) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    };
    valueEdit_ = new QLineEdit(this);
    valueEdit_->setObjectName(QStringLiteral("valueEdit"));
    digitsOnly(valueEdit_);
    valueEdit_->setGeometry(toQRect(kKeyMapValueEdit));
    connect(valueEdit_, &QLineEdit::textChanged, this, &CVelaDialogKeyMapSettings::onValueEdited);

    delayEdit_ = new QLineEdit(this);
    delayEdit_->setObjectName(QStringLiteral("delayEdit"));
    digitsOnly(delayEdit_);
    delayEdit_->setGeometry(toQRect(kKeyMapDelayEdit));

    renameEdit_ = new QLineEdit(this);
    renameEdit_->setObjectName(QStringLiteral("renameEdit"));
    renameEdit_->setAlignment(Qt::AlignCenter);
    renameEdit_->hide();
    renameEdit_->setEnabled(false);

    comboText_ = new QPlainTextEdit(this);
    comboText_->setObjectName(QStringLiteral("comboText"));
    comboText_->setReadOnly(true);
    comboText_->setCursorWidth(0);  // a read-only text shows no caret
    comboText_->setFrameShape(QFrame::NoFrame);
    comboText_->setGeometry(toQRect(kKeyMapComboText));

    captureNote_ = new QLabel(this);
    captureNote_->setObjectName(QStringLiteral("captureNote"));
    captureNote_->setWordWrap(true);
    captureNote_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    captureNote_->setFont(skin().font(kCaptureNoteFont));
    captureNote_->setStyleSheet(QStringLiteral("color: %1;").arg(toQColor(kSkinEditText).name()));
    captureNote_->hide();

    for (QLineEdit* edit : {valueEdit_, delayEdit_, renameEdit_}) {
        edit->setFrame(false);
        edit->installEventFilter(this);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{valueEdit_, delayEdit_, renameEdit_, comboText_}) {
        w->setFont(skin().font(SkinResources::kStandardFont));
        applyEditLook(*w);
    }

    listScroll_ = new CSkinScrollBar(Qt::Vertical, this);
    listScroll_->setObjectName(QStringLiteral("listScroll"));
    recordScroll_ = new CSkinScrollBar(Qt::Vertical, this);
    recordScroll_->setObjectName(QStringLiteral("recordScroll"));
    const QPixmap& barSkin = skin().bitmap(kKeyMapScrollBarBitmap, devicePixelRatio());
    for (CSkinScrollBar* bar : {listScroll_, recordScroll_}) {
        bar->setGeometry(toQRect(kKeyMapListScroll));
        if (!barSkin.isNull())
            bar->setBitmap(barSkin);
    }
    connect(listScroll_, &CSkinScrollBar::scrolled, this, &CVelaDialogKeyMapSettings::onListScrolled);
    connect(recordScroll_, &CSkinScrollBar::scrolled, this, &CVelaDialogKeyMapSettings::onRecordScrolled);
}

void CVelaDialogKeyMapSettings::showPage(int index) {
    if (index < 0 || index >= kKeyMapPageCount)
        return;
    editor_.setPage(static_cast<KeyMapPage>(index + 1));
    takePagePictures();

    const auto set = [](QWidget* w, bool shown, bool enabled) {
        w->setVisible(shown);
        w->setEnabled(enabled);
    };
    const bool listPage = hasRecordScroll();
    set(valueEdit_, listPage, listPage);
    set(delayEdit_, editor_.page() == KeyMapPage::Macro, false);
    set(renameEdit_, false, false);
    set(comboText_, editor_.page() == KeyMapPage::Single, editor_.page() == KeyMapPage::Single);

    if (editor_.page() == KeyMapPage::Single) {
        listScroll_->move(kKeyMapComboListScroll.left, kKeyMapComboListScroll.top);
        listScroll_->resize(listScroll_->width(), kKeyMapComboListScroll.height());
        setScrollRange(listScroll_, editor_.comboList().count() + 5, KeyboardConfiguration::kComboViewRows, 0);
        listScroll_->show();
        recordScroll_->hide();
        recordScroll_->move(kKeyMapComboRecordScroll.left, kKeyMapComboRecordScroll.top);
        recordScroll_->resize(recordScroll_->width(), kKeyMapComboRecordScroll.height());
        setScrollRange(recordScroll_, 0, KeyboardConfiguration::kComboViewRows, 0);
    } else if (listPage) {
        const KeyEventList& list = editor_.page() == KeyMapPage::Macro ? editor_.macroList() : editor_.emuList();
        listScroll_->move(kKeyMapListScroll.left, kKeyMapListScroll.top);
        listScroll_->resize(listScroll_->width(), kKeyMapListScroll.height());
        setScrollRange(listScroll_, list.count() + 8, KeyboardConfiguration::kMacroViewRows, 0);
        listScroll_->show();
        recordScroll_->move(kKeyMapRecordScroll.left, kKeyMapRecordScroll.top);
        recordScroll_->resize(recordScroll_->width(), kKeyMapRecordScroll.height());
        setUpRecordScroll();
        recordScroll_->show();
    } else {
        listScroll_->hide();
        recordScroll_->hide();
    }

    QToolTip::hideText();
    tipTimer_.stop();
    tipText_.clear();
    setPicture(background_);
    refreshDynamicItems();
    update();
}

QString CVelaDialogKeyMapSettings::itemText(int id) const {
    return QString::fromUtf8(items_.text(items_.findItem(id), language_));
}

bool CVelaDialogKeyMapSettings::overItem(QPoint point) const {
    for (int i = 0; i < items_.size(); ++i) {
        const SkinItem& it = items_[i];
        if (!it.textOnly && KeyMapItemTable::belongsToPage(it, pageNumber()) && it.rect.contains(point.x(), point.y()))
            return true;
    }
    return false;
}

void CVelaDialogKeyMapSettings::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();  // the menu opens on the release
        return;
    }
    // Free background moves the window. The window is exactly its picture, so the edges
    // offer nothing to resize: a press there is a plain press.
    SkinnedWindow::mousePressEvent(event);
}

void CVelaDialogKeyMapSettings::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        showMouseActionMenu(event->position().toPoint());
        return;
    }
    SkinnedWindow::mouseReleaseEvent(event);
}

void CVelaDialogKeyMapSettings::releasedAt(QPoint point) { dispatchClick(point); }

void CVelaDialogKeyMapSettings::dispatchClick(QPoint point) {
    const int index = items_.hitTest(pageNumber(), point.x(), point.y());
    handleClick(index, index >= 0 ? items_[index].id : -1);
}

void CVelaDialogKeyMapSettings::handleClick(int index, int id) {
    const bool okOrCancel = id == kKeyMapOk || id == kKeyMapCancel;

    if (delayEditing_ && id != kKeyMapDelayButton) {
        items_.item(kKeyMapDelayButton).active = false;
        delayEdit_->clear();
        delayEditing_ = false;
        update();
    }
    // An open editor or a running capture ends with the next click; only OK and Cancel go
    // on after a capture of keys, and a recording swallows even those.
    if (renaming_) {
        commitRename();
        if (!okOrCancel)
            return;
    }
    if (const RecordControls* running = recordControls(editor_.recording())) {
        stopRecording();
        // Keys the record had no room for are said, not dropped silently, and so are releases
        // it was given.
        if (const std::optional<std::string> note = editor_.recordingNote(language_))
            showMessage(QString::fromStdString(*note));
        if (!okOrCancel || !running->okGoesOn)
            return;
    }
    dispatchId(index, id);
}

void CVelaDialogKeyMapSettings::dispatchId(int index, int id) {
    if ((id >= 701 && id <= 703) || (id >= 601 && id <= 628) || (id >= 502 && id <= 511) ||
        (id >= 401 && id <= 418)) {
        catalogueChoice(index);
        return;
    }
    if ((id >= 321 && id <= 329) || (id >= 221 && id <= 229) || (id >= 121 && id <= 126)) {
        clickListRow(id);
        return;
    }
    if ((id >= 341 && id <= 349) || (id >= 241 && id <= 249)) {
        clickRecordRow(id);
        return;
    }
    if (id >= kKeyMapFirstTab && id < kKeyMapFirstTab + kKeyMapPageCount) {
        showPage(id - kKeyMapFirstTab);
        return;
    }
    if (const Recording kind = recordingOfButton(id); kind != Recording::None) {
        startRecording(kind);
        return;
    }
    switch (id) {
    case kKeyMapClear: clearPage(); break;
    case kKeyMapOk: ok(); break;
    case kKeyMapCancel:
    case kKeyMapClose: cancel(); break;
    case kKeyMapUniques:
    case kKeyMapCombo: toggleSingleMode(); break;
    case kKeyMapComboNew:
    case kKeyMapMacroNew:
    case kKeyMapEmuNew: newEntry(); break;
    case kKeyMapComboDelete:
    case kKeyMapMacroRemove:
    case kKeyMapEmuRemove: deleteEntry(); break;
    case kKeyMapAutoInterval: toggleAutoInterval(); break;
    case kKeyMapDelayButton: clickDelayButton(); break;
    default: break;  // labels, "no action" areas, free background
    }
}

void CVelaDialogKeyMapSettings::ok() {
    editor_.ok();
    update();
    accept();
}

void CVelaDialogKeyMapSettings::clearPage() {
    if (!confirmed(editor_.clearConfirmation(language_)))
        return;
    editor_.clear();
    if (editor_.pageList()) {
        setScrollRange(listScroll_, 5, KeyboardConfiguration::kComboViewRows, 0);
        setScrollRange(recordScroll_, 5, KeyboardConfiguration::kComboViewRows, 0);
    }
    refreshDynamicItems();
    update();
}

void CVelaDialogKeyMapSettings::cancel() { reject(); }

void CVelaDialogKeyMapSettings::keyPressEvent(QKeyEvent* event) {
    // Space and Enter on the item with the focus ring are a click on it, the arrows walk the
    // rows and icons. Otherwise Enter is OK, as the platform's dialog key is, and stores what a
    // click on OK stores; Esc is Cancel. While keys are being recorded they belong to the
    // recording.
    if (editor_.recording() == Recording::None && event->modifiers() == Qt::NoModifier &&
        scrollByArrow(event->key()))
        return;
    if (editor_.recording() == Recording::None && handleFocusKey(event))
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (editor_.recording() == Recording::None)
            handleClick(items_.findItem(kKeyMapOk), kKeyMapOk);
        return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event); return;
    }
}

bool CVelaDialogKeyMapSettings::eventFilter(QObject* watched, QEvent* event) {
    if (filterWindowKey(watched, event))
        return true;
    if (watched == renameEdit_) {
        if (renaming_ && isReturn(event)) {
            commitRename();
            return true;
        }
        if (event->type() == QEvent::FocusOut && renaming_)
            commitRename();
    } else if ((watched == valueEdit_ || watched == delayEdit_) && isReturn(event)) {
        return true;  // Return in the number fields neither closes the dialog nor does anything
    }
    return QDialog::eventFilter(watched, event);
}

bool CVelaDialogKeyMapSettings::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        showTooltip(help->pos(), help->globalPos());
        return true;
    }
    return SkinnedWindow::event(event);
}
