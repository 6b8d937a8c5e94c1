// The Uniques/Combo choice, the four Record buttons and the key strokes they record. A Record
// button installs the keyboard capture and shows "Stop Rec"; the next click in the dialog
// ends the mode again (see dispatchClick), and so does every way the dialog closes. The
// capture's key strokes arrive through KeyMapHookTarget as queued calls on the GUI thread.

#include <QPlainTextEdit>

#include "KeyMapHookTarget.h"
#include "KeyboardConfiguration.h"
#include "SkinQt.h"
#include "ShellServices.h"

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

void CVelaDialogKeyMapSettings::showMessage(const QString& text) {
    if (messages_)
        messages_->show(this, text);
    else
        qtMessages_->show(this, text);
}

bool CVelaDialogKeyMapSettings::installCapture() {
    if (capture().install(hookTarget_.get())) {
        captureInstalled_ = true;
        return true;
    }
    // The Record button does not pretend: say why nothing will be recorded.
    const bool chinese = language_ == "zh-CN";
    QString text;
    if (capture().isAvailable())
        text = chinese ? QStringLiteral("现在无法捕获按键：另一个程序占用了键盘。")
                       : QStringLiteral("Keys cannot be captured now: another program holds the keyboard.");
    else
        text = chinese ? QStringLiteral("此处无法捕获按键：桌面不提供键盘捕获。")
                       : QStringLiteral("Keys cannot be captured here: the desktop offers no keyboard capture.");
    showMessage(text);
    return false;
}

void CVelaDialogKeyMapSettings::uninstallCapture() {
    if (!captureInstalled_)
        return;
    capture().uninstall();
    captureInstalled_ = false;
}

void CVelaDialogKeyMapSettings::releaseCapture() {
    if (editor_.recording() == Recording::Single)
        stopSingleCapture();
    if (editor_.recording() == Recording::Combo)
        stopComboCapture();
    if (editor_.recording() == Recording::Macro)
        stopMacroRecording();
    if (editor_.recording() == Recording::Emulation)
        stopEmuRecording();
    uninstallCapture();
}

void CVelaDialogKeyMapSettings::done(int result) {
    releaseCapture();
    QDialog::done(result);
}

void CVelaDialogKeyMapSettings::resetKeyTracking() {
    keyIsDown_.fill(false);
    lastEventCode_ = -1;
    lastEventTime_.reset();
}

void CVelaDialogKeyMapSettings::toggleSingleMode() {
    // Each click flips the choice, whichever of the two is clicked. No capture runs here: the
    // click would have stopped it first.
    editor_.toggleSingleMode();
    refreshDynamicItems();
    update();
}

void CVelaDialogKeyMapSettings::setRecordLook(int buttonId, int recordCaption, int stopCaption, bool recording) {
    items_.item(buttonId).active = recording;
    items_.item(recordCaption).visible = !recording;
    items_.item(stopCaption).visible = recording;
}

void CVelaDialogKeyMapSettings::startSingleCapture() {
    if (!editor_.singleMode()) {
        update();
        return;
    }
    resetKeyTracking();
    if (!installCapture())
        return;
    setRecordLook(kKeyMapSingleRecord, 154, 155, true);
    editor_.setRecording(Recording::Single);
    update();
}

void CVelaDialogKeyMapSettings::stopSingleCapture() {
    uninstallCapture();
    editor_.setRecording(Recording::None);
    setRecordLook(kKeyMapSingleRecord, 154, 155, false);
    update(toQRect(items_.item(kKeyMapSingleRecord).rect));
}

void CVelaDialogKeyMapSettings::startComboCapture() {
    if (editor_.comboList().empty() || editor_.singleMode())
        return;  // a combination is recorded into an existing entry
    resetKeyTracking();
    if (!installCapture())
        return;
    setRecordLook(kKeyMapComboRecord, 159, 160, true);
    editor_.setRecording(Recording::Combo);
    editor_.comboRecord().clear();  // a new recording replaces the old keys
    update();
}

void CVelaDialogKeyMapSettings::stopComboCapture() {
    uninstallCapture();
    if (editor_.comboList().selectedIndex() < editor_.comboList().count())
        editor_.comboList().setChildAtRow(editor_.comboList().cursorPos(), editor_.comboRecord());
    editor_.setRecording(Recording::None);
    setRecordLook(kKeyMapComboRecord, 159, 160, false);
    update(toQRect(items_.item(kKeyMapComboRecord).rect));
}

void CVelaDialogKeyMapSettings::startMacroRecording() {
    if (editor_.macroList().empty())
        return;
    resetKeyTracking();
    if (!installCapture())
        return;
    setRecordLook(kKeyMapMacroRecord, 267, 268, true);
    editor_.setRecording(Recording::Macro);
    // The recording replaces the events; the loop count and the Auto choice stay.
    const int cycles = editor_.macroRecord().cycles();
    const bool autoInterval = editor_.macroRecord().isAutoInterval();
    editor_.macroRecord().clear();
    editor_.macroRecord().setCycles(cycles);
    editor_.macroRecord().setAutoInterval(autoInterval);
    adjustScrollRange(recordScroll_, -20000);
    update();
}

void CVelaDialogKeyMapSettings::stopMacroRecording() {
    uninstallCapture();
    if (editor_.macroList().selectedIndex() < editor_.macroList().count())
        editor_.macroList().setChildAtRow(editor_.macroList().cursorPos(), editor_.macroRecord());
    editor_.setRecording(Recording::None);
    setRecordLook(kKeyMapMacroRecord, 267, 268, false);
    update(toQRect(items_.item(kKeyMapMacroRecord).rect));
}

void CVelaDialogKeyMapSettings::startEmuRecording() {
    if (editor_.emuList().empty())
        return;
    resetKeyTracking();
    if (!installCapture())
        return;
    setRecordLook(kKeyMapEmuRecord, 352, 353, true);
    editor_.setRecording(Recording::Emulation);
    const int delay = editor_.emuRecord().delay();
    editor_.emuRecord().clear();
    editor_.emuRecord().setDelay(delay);
    adjustScrollRange(recordScroll_, -20000);
    update();
}

void CVelaDialogKeyMapSettings::stopEmuRecording() {
    uninstallCapture();
    if (editor_.emuList().selectedIndex() < editor_.emuList().count())
        editor_.emuList().setChildAtRow(editor_.emuList().cursorPos(), editor_.emuRecord());
    editor_.setRecording(Recording::None);
    setRecordLook(kKeyMapEmuRecord, 352, 353, false);
    update(toQRect(items_.item(kKeyMapEmuRecord).rect));
}

void CVelaDialogKeyMapSettings::onHookedKey(std::uint32_t wParam, std::uint32_t lParam) {
    const DecodedKey key = decodeHookedKey(wParam, lParam, capture(), shiftMemory());
    const std::int64_t time = now();
    const std::int64_t elapsed = lastEventTime_ ? clampedDelay(time, *lastEventTime_) : 0;

    // A key without a keyboard code is reported after the bookkeeping: the message box runs
    // its own event loop, in which the next keys already arrive.
    QString unknownKey;
    if (editor_.recording() == Recording::Single) {
        if (!key.released && key.code != lastEventCode_) {
            const KeyCatalogue& catalogue = editor_.configuration().catalogue;
            const int k = catalogue.keyboardCodeOfHost(key.code & KeyCatalogue::kHostCodeMask);
            editor_.setSingleKeyCode(catalogue.hostCodeOfKeyboard(k));
            if (editor_.singleKeyCode() != key.code)
                unknownKey = QString::asprintf("a=%d, b=%d, c=%d", key.code, k, editor_.singleKeyCode());
            refreshDynamicItems();
            invalidateItems(158);
        }
    } else if (editor_.recording() == Recording::Combo) {
        captureCombo(key);
    } else if (editor_.recording() == Recording::Macro) {
        recordMacroEvent(key, elapsed);
    } else if (editor_.recording() == Recording::Emulation) {
        recordEmulationKey(key);
    }
    // Every key counts for the next one's delay and repeat test, also one a branch ignored.
    lastEventTime_ = time;
    lastEventCode_ = key.code;

    if (!unknownKey.isEmpty())
        showMessage(unknownKey);
}

void CVelaDialogKeyMapSettings::captureCombo(const DecodedKey& key) {
    // A held key repeats its press with the same code and is taken once; releases only
    // separate two presses of one key.
    if (key.released || key.code == lastEventCode_ || editor_.comboRecord().count() >= KeyAssignmentEditor::kMaxComboKeys)
        return;
    editor_.comboRecord().setOrAppend(KeyEventList::kAppendRow, editor_.configuration().catalogue.nameOfHostCode(key.code, false));
    refreshDynamicItems();
    invalidateItems(kKeyMapComboRecordRow, kKeyMapComboRecordRow + 5);
    comboText_->update();
}

void CVelaDialogKeyMapSettings::recordMacroEvent(const DecodedKey& key, std::int64_t elapsed) {
    // Only a change of the key's state counts: a press of a key that is up, a release of one
    // that is down. Auto-repeats and the release of a key held before Record are dropped.
    bool& down = keyIsDown_[static_cast<std::size_t>(key.vk)];
    if (key.released != down)
        return;
    down = !key.released;
    const bool autoInterval = editor_.macroRecord().isAutoInterval();
    // A delay stands between two events: none before the first one recorded, also when
    // ignored keys came before it, so the events keep the even places that Auto relies on.
    if (lastEventTime_ && !editor_.macroRecord().empty() && !autoInterval && editor_.macroRecord().count() < KeyAssignmentEditor::kMaxMacroEntries) {
        editor_.macroRecord().setOrAppend(KeyEventList::kAppendRow, "<" + std::to_string(elapsed) + " ms>");
        adjustScrollRange(recordScroll_, +1);
    }
    if (editor_.macroRecord().count() < macroLimit()) {
        editor_.macroRecord().setOrAppend(KeyEventList::kAppendRow, editor_.configuration().catalogue.nameOfHostCode(key.code, true));
        adjustScrollRange(recordScroll_, +1);
    }
    refreshDynamicItems();
    invalidateItems(kKeyMapMacroRecordRow, kKeyMapMacroRecordRow + 8);
}

void CVelaDialogKeyMapSettings::recordEmulationKey(const DecodedKey& key) {
    bool& down = keyIsDown_[static_cast<std::size_t>(key.vk)];
    if (key.released != down)
        return;
    down = !key.released;
    if (key.released || editor_.emuRecord().count() >= KeyAssignmentEditor::kMaxEmulationKeys || key.code == lastEventCode_)
        return;
    editor_.emuRecord().setOrAppend(KeyEventList::kAppendRow, editor_.configuration().catalogue.nameOfHostCode(key.code, false));
    adjustScrollRange(recordScroll_, +1);
    refreshDynamicItems();
    invalidateItems(kKeyMapEmuRecordRow, kKeyMapEmuRecordRow + 8);
}
