// The Uniques/Combo choice, the four Record buttons and the key strokes they record. A Record
// button installs the keyboard capture and shows "Stop Rec"; the next click in the dialog
// ends the mode again (see dispatchClick), and so does every way the dialog closes. The
// capture's key strokes arrive through KeyMapHookTarget as queued calls on the GUI thread;
// what each does to the recording is the editor's business, the dialog repaints and reports.
//
// Where the desktop offers no capture (Wayland, or an X keyboard another client holds), the
// dialog's own window is the source: its key events go to the capture instead of to the
// dialog, and a note says what the desktop may keep for itself.

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWindow>

#include <iterator>
#include <optional>

#include "KeyMapHookTarget.h"
#include "model/KeyboardConfiguration.h"
#include "shell/ShellServices.h"
#include "shell/SkinQt.h"

namespace {

// The remembered Shift states of the platform, shared by every opening of the dialog.
ShiftSideMemory& shiftMemory() {
    static ShiftSideMemory memory;
    return memory;
}

constexpr SkinText kCaptureHeld{"现在无法捕获按键：另一个程序占用了键盘。",
                                "Keys cannot be captured now: another program holds the keyboard."};
constexpr SkinText kCaptureAbsent{"此处无法捕获按键：桌面不提供键盘捕获。",
                                  "Keys cannot be captured here: the desktop offers no keyboard capture."};
// While keys come from the dialog's own window.
constexpr SkinText kWindowKeysNote{
    "按键取自本窗口：桌面可能保留部分按键（桌面快捷键、Alt+Tab 等）。无法按下的按键请在多媒体、鼠标、操控键和电源键页选择。",
    "Keys come from this window: the desktop may keep some for itself (its shortcuts, Alt+Tab). Keys that "
    "cannot be pressed: see the Multimedia, Mouse, Function and Power pages."};

bool isKeyEvent(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

}  // namespace

void CVelaDialogKeyMapSettings::setKeyCapture(KeyCapture* capture) {
    releaseCapture();
    capture_ = capture;
}

void CVelaDialogKeyMapSettings::setMessageBoxes(MessageBoxes* boxes) { messages_ = boxes; }

KeyCapture& CVelaDialogKeyMapSettings::capture() const {
    return capture_ ? *capture_ : *libraryCapture_;
}

MessageBoxes& CVelaDialogKeyMapSettings::messageBoxes() const { return messages_ ? *messages_ : *qtMessages_; }

void CVelaDialogKeyMapSettings::showMessage(const QString& text) { messageBoxes().show(this, text); }

bool CVelaDialogKeyMapSettings::confirmed(const std::optional<Confirmation>& question) {
    if (!question)
        return true;
    return messageBoxes().ask(this, QString::fromStdString(question->text), QString::fromStdString(question->yes),
                              QString::fromStdString(question->no), MessageBoxes::Default::No);
}

bool CVelaDialogKeyMapSettings::installCapture() {
    captureSource_ = capture().install(hookTarget_.get());
    switch (captureSource_) {
    case CaptureSource::Desktop: return true;
    case CaptureSource::Window:
        // Key events reach the window before any of its widgets.
        if (QWindow* window = windowHandle())
            window->installEventFilter(this);
        showCaptureNote(true);
        return true;
    case CaptureSource::None: break;
    }
    // The Record button does not pretend: say why nothing will be recorded.
    const SkinText& text = capture().isAvailable() ? kCaptureHeld : kCaptureAbsent;
    showMessage(QString::fromUtf8(text.shownIn(language_)));
    return false;
}

void CVelaDialogKeyMapSettings::uninstallCapture() {
    if (captureSource_ == CaptureSource::None)
        return;
    if (captureSource_ == CaptureSource::Window) {
        if (QWindow* window = windowHandle())
            window->removeEventFilter(this);
        showCaptureNote(false);
    }
    capture().uninstall();
    captureSource_ = CaptureSource::None;
}

void CVelaDialogKeyMapSettings::showCaptureNote(bool shown) {
    const int page = pageNumber();
    if (shown && page >= 1 && page <= static_cast<int>(std::size(kKeyMapCaptureNote))) {
        captureNote_->setGeometry(toQRect(kKeyMapCaptureNote[page - 1]));
        captureNote_->setText(QString::fromUtf8(kWindowKeysNote.shownIn(language_)));
    }
    captureNote_->setVisible(shown);
    // The Macro page's tip lies where the note shows.
    items_.item(kKeyMapMacroTip).visible = !shown;
    update();
}

void CVelaDialogKeyMapSettings::feedWindowKey(const QKeyEvent& key) {
    // A held key repeats as a release and a press; the desktop's capture reports the press only.
    if (key.isAutoRepeat() && key.type() == QEvent::KeyRelease)
        return;
    // Without a native key code the event names no physical key (an input method made it up).
    if (key.nativeScanCode() == 0)
        return;
    // The platform stamps its key events; one that carries no time (0, made up by a program)
    // is timed when the window gets it.
    const auto stamped = static_cast<KeyEventTime>(key.timestamp());
    capture().feedWindowKey(key.nativeScanCode(), key.type() == QEvent::KeyRelease,
                            stamped != 0 ? stamped : steadyEventTime());
}

bool CVelaDialogKeyMapSettings::filterWindowKey(QObject* watched, QEvent* event) {
    if (captureSource_ != CaptureSource::Window || watched != windowHandle() || !isKeyEvent(event))
        return false;
    // Recorded, never obeyed: Return, Esc, Space or Tab would act on the dialog and its fields.
    feedWindowKey(static_cast<const QKeyEvent&>(*event));
    return true;
}

void CVelaDialogKeyMapSettings::releaseCapture() {
    stopRecording();
    uninstallCapture();
}

void CVelaDialogKeyMapSettings::done(int result) {
    releaseCapture();
    QDialog::done(result);
}

void CVelaDialogKeyMapSettings::toggleSingleMode() {
    // Each click flips the choice, whichever of the two is clicked. No capture runs here: the
    // click would have stopped it first.
    editor_.toggleSingleMode();
    refreshDynamicItems();
    update();
}

void CVelaDialogKeyMapSettings::setRecordLook(const RecordControls& controls, bool recording) {
    items_.item(controls.button).active = recording;
    items_.item(controls.recordCaption).visible = !recording;
    items_.item(controls.stopCaption).visible = recording;
}

void CVelaDialogKeyMapSettings::startRecording(Recording kind) {
    const RecordControls* controls = recordControls(kind);
    if (!controls || !editor_.canStart(kind)) {
        update();
        return;
    }
    if (!installCapture())
        return;
    editor_.start(kind);
    setRecordLook(*controls, true);
    if (hasRecordScroll())
        adjustScrollRange(recordScroll_, -20000);  // the record list starts empty
    update();
}

void CVelaDialogKeyMapSettings::stopRecording() {
    const RecordControls* controls = recordControls(editor_.recording());
    if (!controls)
        return;
    uninstallCapture();
    // The releases a macro gets for keys still down are shown at once.
    if (const int added = editor_.stop(); added != 0) {
        if (hasRecordScroll())
            adjustScrollRange(recordScroll_, added);
        refreshDynamicItems();
        invalidateItems(controls->firstShown, controls->lastShown);
    }
    setRecordLook(*controls, false);
    update(toQRect(items_.item(controls->button).rect));
}

void CVelaDialogKeyMapSettings::hookedKey(std::uint32_t wParam, std::uint32_t lParam, KeyEventTime time) {
    const DecodedKey key = decodeHookedKey(wParam, lParam, capture(), shiftMemory());
    const RecordControls* controls = recordControls(editor_.recording());
    const CapturedKey captured = editor_.captureKey(key, time);
    if (controls && captured.shown) {
        if (captured.rowsAdded != 0 && hasRecordScroll())
            adjustScrollRange(recordScroll_, captured.rowsAdded);
        refreshDynamicItems();
        invalidateItems(controls->firstShown, controls->lastShown);
        if (controls->kind == Recording::Combo)
            comboText_->update();
    }
    // A key without a keyboard code is reported after the bookkeeping: the message box runs
    // its own event loop, in which the next keys already arrive.
    if (const std::optional<UnknownKey>& unknown = captured.unknown)
        showMessage(QString::asprintf("a=%d, b=%d, c=%d", unknown->code, unknown->keyboardCode, unknown->hostCode));
}
