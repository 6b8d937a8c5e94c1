// The Uniques/Combo choice, the four Record buttons and the key strokes they record. A Record
// button installs the keyboard capture and shows "Stop Rec"; the next click in the dialog
// ends the mode again (see dispatchClick), and so does every way the dialog closes. The
// capture's key strokes arrive through KeyMapHookTarget as queued calls on the GUI thread;
// what each does to the recording is the editor's business, the dialog repaints and reports.

#include <QPlainTextEdit>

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

}  // namespace

void CVelaDialogKeyMapSettings::setKeyCapture(KeyCapture* capture) {
    releaseCapture();
    capture_ = capture;
}

void CVelaDialogKeyMapSettings::setClock(MillisecondClock clock) { clock_ = std::move(clock); }

void CVelaDialogKeyMapSettings::setMessageBoxes(MessageBoxes* boxes) { messages_ = boxes; }

KeyCapture& CVelaDialogKeyMapSettings::capture() const {
    return capture_ ? *capture_ : *libraryCapture_;
}

std::int64_t CVelaDialogKeyMapSettings::now() const { return clock_ ? clock_() : steadyMilliseconds(); }

MessageBoxes& CVelaDialogKeyMapSettings::messageBoxes() const { return messages_ ? *messages_ : *qtMessages_; }

void CVelaDialogKeyMapSettings::showMessage(const QString& text) { messageBoxes().show(this, text); }

bool CVelaDialogKeyMapSettings::confirmed(const std::optional<Confirmation>& question) {
    if (!question)
        return true;
    return messageBoxes().ask(this, QString::fromStdString(question->text), QString::fromStdString(question->yes),
                              QString::fromStdString(question->no), MessageBoxes::Default::No);
}

bool CVelaDialogKeyMapSettings::installCapture() {
    if (capture().install(hookTarget_.get())) {
        captureInstalled_ = true;
        return true;
    }
    // The Record button does not pretend: say why nothing will be recorded.
    constexpr SkinText kCaptureHeld{"现在无法捕获按键：另一个程序占用了键盘。",
                                    "Keys cannot be captured now: another program holds the keyboard."};
    constexpr SkinText kCaptureAbsent{"此处无法捕获按键：桌面不提供键盘捕获。",
                                      "Keys cannot be captured here: the desktop offers no keyboard capture."};
    const SkinText& text = capture().isAvailable() ? kCaptureHeld : kCaptureAbsent;
    showMessage(QString::fromUtf8(text.shownIn(language_)));
    return false;
}

void CVelaDialogKeyMapSettings::uninstallCapture() {
    if (!captureInstalled_)
        return;
    capture().uninstall();
    captureInstalled_ = false;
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
    editor_.stop();
    setRecordLook(*controls, false);
    update(toQRect(items_.item(controls->button).rect));
}

void CVelaDialogKeyMapSettings::hookedKey(std::uint32_t wParam, std::uint32_t lParam) {
    const DecodedKey key = decodeHookedKey(wParam, lParam, capture(), shiftMemory());
    const RecordControls* controls = recordControls(editor_.recording());
    const CapturedKey captured = editor_.captureKey(key, now());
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
