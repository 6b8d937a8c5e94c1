// The recordings of the key assignment editor (the single key, a combination, a macro, an
// emulation) and the Macro page's editing: the Auto check box, the delays and the mouse
// entries. Every edit of a macro is written back into the selected entry of the list at once.
#include "KeyAssignmentEditor.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "KeyAssignmentTexts.h"
#include "model/KeyboardConfiguration.h"

namespace {

constexpr const char* kZeroDelay = "<0 ms>";

// Keyboard codes of the mouse entries a macro can hold.
constexpr int kMouseLeft = 130;
constexpr int kMouseRight = 131;
constexpr int kMouseMiddle = 132;
constexpr int kWheelUp = 133;
constexpr int kWheelDown = 134;

bool isDelayEntry(const std::string& entry) { return !entry.empty() && entry.front() == '<'; }

// A key event of a macro is the key's name with its direction (KeyCatalogue::nameOfHostCode);
// mouse entries and keys without a name have none.
constexpr std::string_view kPressSuffix = " Down";
constexpr std::string_view kReleaseSuffix = " UP";

// The key `entry` presses or releases, without the direction; empty for any other entry.
std::string_view keyOf(std::string_view entry, std::string_view suffix) {
    if (entry.size() <= suffix.size() || entry.substr(entry.size() - suffix.size()) != suffix)
        return {};
    return entry.substr(0, entry.size() - suffix.size());
}

// The keys the entries leave down, in the order they were pressed: pressed and not released
// after.
std::vector<std::string> keysLeftDown(const std::vector<std::string>& entries) {
    std::vector<std::string> down;
    for (const std::string& entry : entries) {
        if (const std::string_view pressed = keyOf(entry, kPressSuffix); !pressed.empty()) {
            down.emplace_back(pressed);
        } else if (const std::string_view released = keyOf(entry, kReleaseSuffix); !released.empty()) {
            if (const auto it = std::find(down.begin(), down.end(), released); it != down.end())
                down.erase(it);
        }
    }
    return down;
}

std::string delayEntry(std::int64_t milliseconds) { return "<" + std::to_string(milliseconds) + " ms>"; }

// A key the recording shows, `rows` entries added for it.
CapturedKey shownKey(int rows) {
    CapturedKey key;
    key.shown = true;
    key.rowsAdded = rows;
    return key;
}

}  // namespace

const RecordControls* recordControls(Recording kind) {
    for (const RecordControls& controls : kRecordControls) {
        if (controls.kind == kind)
            return &controls;
    }
    return nullptr;
}

Recording recordingOfButton(int id) {
    for (const RecordControls& controls : kRecordControls) {
        if (controls.button == id)
            return controls.kind;
    }
    return Recording::None;
}

bool KeyAssignmentEditor::canStart(Recording kind) const {
    const RecordControls* controls = recordControls(kind);
    if (!controls || controls->page != page_)
        return false;
    switch (kind) {
    case Recording::Single: return singleMode_;
    // A combination is recorded into an existing entry.
    case Recording::Combo: return !singleMode_ && !comboList_.empty();
    case Recording::Macro: return !macroList_.empty();
    case Recording::Emulation: return !emuList_.empty();
    case Recording::None: break;
    }
    return false;
}

bool KeyAssignmentEditor::start(Recording kind) {
    if (!canStart(kind))
        return false;
    stop();
    recording_ = kind;
    lastRecording_ = Recording::None;
    keysLeftOut_ = 0;
    releasesAdded_.clear();
    keyIsDown_.fill(false);
    lastEventCode_ = -1;
    lastEventTime_.reset();
    // A new recording replaces the old keys; the single key changes only with a key taken.
    if (const RecordControls* controls = recordControls(kind); controls && kind != Recording::Single)
        noteChoice(controls->page);
    switch (kind) {
    case Recording::Combo: comboRecord_.clear(); break;
    case Recording::Macro: {
        // The loop count and the Auto choice stay; delays set aside belonged to the old keys.
        const int cycles = macroRecord_.cycles();
        const bool autoInterval = macroRecord_.isAutoInterval();
        macroRecord_.clear();
        macroRecord_.setCycles(cycles);
        macroRecord_.setAutoInterval(autoInterval);
        if (std::vector<std::string>* delays = setAsideDelays())
            delays->clear();
        break;
    }
    case Recording::Emulation: {
        const int delay = emuRecord_.delay();
        emuRecord_.clear();
        emuRecord_.setDelay(delay);
        break;
    }
    case Recording::Single:
    case Recording::None: break;
    }
    return true;
}

int KeyAssignmentEditor::stop() {
    int countChange = 0;
    switch (recording_) {
    case Recording::Combo: keepRecord(comboList_, comboRecord_); break;
    case Recording::Macro:
        countChange = releaseKeysLeftDown();
        keepRecord(macroList_, macroRecord_);
        break;
    case Recording::Emulation: keepRecord(emuList_, emuRecord_); break;
    case Recording::Single:
    case Recording::None: break;
    }
    lastRecording_ = recording_;
    recording_ = Recording::None;
    return countChange;
}

int KeyAssignmentEditor::releaseKeysLeftDown() {
    std::vector<std::string> down = keysLeftDown(macroRecord_.items());
    if (down.empty())
        return 0;
    const int before = macroRecord_.count();
    // A delay that no event follows (its event found the record full) has nothing to time.
    while (!macroRecord_.empty() && isDelayEntry(macroRecord_.items().back()))
        macroRecord_.removeAtRow(KeyEventList::kAppendRow);
    const std::size_t perRelease = macroRecord_.isAutoInterval() ? 1 : 2;
    while (!down.empty() && static_cast<std::size_t>(macroRecord_.count()) + perRelease * down.size() >
                                static_cast<std::size_t>(macroLimit())) {
        // The last event goes, with the delay before it; which keys are down changes with it.
        macroRecord_.removeAtRow(KeyEventList::kAppendRow);
        ++keysLeftOut_;
        while (!macroRecord_.empty() && isDelayEntry(macroRecord_.items().back()))
            macroRecord_.removeAtRow(KeyEventList::kAppendRow);
        down = keysLeftDown(macroRecord_.items());
    }
    for (auto key = down.rbegin(); key != down.rend(); ++key) {
        if (!macroRecord_.isAutoInterval() && !macroRecord_.empty())
            macroRecord_.setOrAppend(KeyEventList::kAppendRow, kZeroDelay);
        macroRecord_.setOrAppend(KeyEventList::kAppendRow, *key + std::string(kReleaseSuffix));
        releasesAdded_.push_back(*key);
    }
    return macroRecord_.count() - before;
}

std::optional<std::string> KeyAssignmentEditor::recordingNote(std::string_view language) const {
    std::string note;
    const SkinText* full = nullptr;
    int limit = 0;
    switch (lastRecording_) {
    case Recording::Combo: full = &keymap_texts::kComboFull; limit = kMaxComboKeys; break;
    case Recording::Macro: full = &keymap_texts::kMacroFull; limit = macroLimit(); break;
    case Recording::Emulation: full = &keymap_texts::kEmulationFull; limit = kMaxEmulationKeys; break;
    case Recording::Single:
    case Recording::None: return std::nullopt;
    }
    if (keysLeftOut_ > 0)
        note = keymap_texts::fillIn(full->shownIn(language), {std::to_string(limit), std::to_string(keysLeftOut_)});
    if (!releasesAdded_.empty()) {
        std::string keys;
        for (const std::string& key : releasesAdded_)
            keys += (keys.empty() ? "" : ", ") + key;
        if (!note.empty())
            note += "\n\n";
        note += keymap_texts::fillIn(keymap_texts::kReleasesAdded.shownIn(language), {keys});
    }
    if (note.empty())
        return std::nullopt;
    return note;
}

CapturedKey KeyAssignmentEditor::captureKey(const DecodedKey& key, KeyEventTime time) {
    const std::int64_t elapsed = lastEventTime_ ? clampedDelay(time, *lastEventTime_) : 0;
    CapturedKey result;
    switch (recording_) {
    case Recording::Single: result = captureSingle(key); break;
    case Recording::Combo: result = captureCombo(key); break;
    case Recording::Macro: result = recordMacroEvent(key, elapsed); break;
    case Recording::Emulation: result = recordEmulationKey(key); break;
    case Recording::None: break;
    }
    // Every key counts for the next one's delay and repeat test, also one a branch ignored.
    lastEventTime_ = time;
    lastEventCode_ = key.code;
    return result;
}

CapturedKey KeyAssignmentEditor::captureSingle(const DecodedKey& key) {
    // The last key pressed; a held key's repeats change nothing.
    if (key.released || key.code == lastEventCode_)
        return {};
    const KeyCatalogue& catalogue = configuration_.catalogue;
    const int k = catalogue.keyboardCodeOfHost(key.code & KeyCatalogue::kHostCodeMask);
    singleKeyCode_ = catalogue.hostCodeOfKeyboard(k);
    noteChoice(KeyMapPage::Single);
    CapturedKey result = shownKey(0);
    if (singleKeyCode_ != key.code)
        result.unknown = UnknownKey{key.code, k, singleKeyCode_};
    return result;
}

CapturedKey KeyAssignmentEditor::captureCombo(const DecodedKey& key) {
    // A held key repeats its press with the same code and is taken once; releases only
    // separate two presses of one key.
    if (key.released || key.code == lastEventCode_)
        return {};
    if (comboRecord_.count() >= kMaxComboKeys) {
        ++keysLeftOut_;
        return {};
    }
    comboRecord_.setOrAppend(KeyEventList::kAppendRow, configuration_.catalogue.nameOfHostCode(key.code, false));
    return shownKey(1);
}

bool KeyAssignmentEditor::keyStateChanged(const DecodedKey& key) {
    if (key.vk < 0 || key.vk >= static_cast<int>(keyIsDown_.size()))
        return false;
    bool& down = keyIsDown_[static_cast<std::size_t>(key.vk)];
    if (key.released != down)
        return false;
    down = !key.released;
    return true;
}

CapturedKey KeyAssignmentEditor::recordMacroEvent(const DecodedKey& key, std::int64_t elapsed) {
    // Only a change of the key's state counts: a press of a key that is up, a release of one
    // that is down.
    if (!keyStateChanged(key))
        return {};
    CapturedKey result = shownKey(0);
    // A delay stands between two events: none before the first one recorded, also when
    // ignored keys came before it, so the events keep the even places that Auto relies on.
    if (lastEventTime_ && !macroRecord_.empty() && !macroRecord_.isAutoInterval() &&
        macroRecord_.count() < kMaxMacroEntries) {
        macroRecord_.setOrAppend(KeyEventList::kAppendRow, delayEntry(elapsed));
        ++result.rowsAdded;
    }
    if (macroRecord_.count() < macroLimit()) {
        macroRecord_.setOrAppend(KeyEventList::kAppendRow, configuration_.catalogue.nameOfHostCode(key.code, true));
        ++result.rowsAdded;
    } else {
        ++keysLeftOut_;
    }
    return result;
}

CapturedKey KeyAssignmentEditor::recordEmulationKey(const DecodedKey& key) {
    // Keys typed in turn, each press once: held keys and releases add nothing.
    if (!keyStateChanged(key) || key.released || key.code == lastEventCode_)
        return {};
    if (emuRecord_.count() >= kMaxEmulationKeys) {
        ++keysLeftOut_;
        return {};
    }
    emuRecord_.setOrAppend(KeyEventList::kAppendRow, configuration_.catalogue.nameOfHostCode(key.code, false));
    return shownKey(1);
}

int KeyAssignmentEditor::macroLimit() const {
    return macroRecord_.isAutoInterval() ? kMaxAutoMacroEntries : kMaxMacroEntries;
}

const std::vector<std::string>* KeyAssignmentEditor::setAsideDelays() const {
    const int index = macroList_.selectedIndex();
    if (macroList_.empty() || index < 0 || index >= static_cast<int>(setAsideDelays_.size()))
        return nullptr;
    return &setAsideDelays_[static_cast<std::size_t>(index)];
}

std::vector<std::string>* KeyAssignmentEditor::setAsideDelays() {
    return const_cast<std::vector<std::string>*>(std::as_const(*this).setAsideDelays());
}

KeyEventList KeyAssignmentEditor::macroWithAutoInterval(bool autoOn) const {
    KeyEventList rebuilt(macroRecord_.sizeOfView());
    rebuilt.setCycles(macroRecord_.cycles());
    rebuilt.setAutoInterval(autoOn);
    const std::vector<std::string>* delays = setAsideDelays();
    const std::vector<std::string>& entries = macroRecord_.items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (autoOn) {
            // The events stand at the even places; the delays between them go.
            if (i % 2 == 0)
                rebuilt.setOrAppend(KeyEventList::kAppendRow, entries[i]);
        } else {
            // Each delay set aside comes back where it stood, before the event it preceded.
            if (i > 0)
                rebuilt.setOrAppend(KeyEventList::kAppendRow,
                                    delays && i - 1 < delays->size() ? (*delays)[i - 1] : kZeroDelay);
            rebuilt.setOrAppend(KeyEventList::kAppendRow, entries[i]);
        }
    }
    return rebuilt;
}

int KeyAssignmentEditor::cutMacroToLimit() {
    int cut = 0;
    for (; macroRecord_.count() > macroLimit(); ++cut)
        macroRecord_.removeAtRow(KeyEventList::kAppendRow);
    return cut;
}

MacroEdit KeyAssignmentEditor::toggleAutoInterval() {
    noteChoice(KeyMapPage::Macro);
    const bool autoOn = !macroRecord_.isAutoInterval();
    const int before = macroRecord_.count();
    std::vector<std::string> dropped;
    for (std::size_t i = 1; autoOn && i < macroRecord_.items().size(); i += 2)
        dropped.push_back(macroRecord_.items()[i]);

    macroRecord_ = macroWithAutoInterval(autoOn);
    // Kept with the entry until Auto goes off again, so that the recording's timing is not
    // lost by looking at the other setting.
    if (std::vector<std::string>* delays = setAsideDelays())
        *delays = std::move(dropped);
    // Events of a long automatic macro that no longer fit once delays stand between them
    // are cut from the end, as the menu's edits cut.
    MacroEdit edit;
    edit.cut = cutMacroToLimit();
    edit.countChange = macroRecord_.count() - before;
    keepRecord(macroList_, macroRecord_);
    return edit;
}

std::optional<Confirmation> KeyAssignmentEditor::autoIntervalConfirmation(std::string_view language) const {
    if (!macroRecord_.isAutoInterval())
        return std::nullopt;  // turning Auto on never cuts
    const int needed = macroWithAutoInterval(false).count();
    if (needed <= kMaxMacroEntries)
        return std::nullopt;
    const std::string text = keymap_texts::fillIn(
        keymap_texts::kAutoOffCuts.shownIn(language),
        {std::to_string(kMaxMacroEntries), std::to_string(needed), std::to_string(needed - kMaxMacroEntries)});
    return Confirmation{text, keymap_texts::kTurnAutoOff.shownIn(language),
                        keymap_texts::kKeepAuto.shownIn(language)};
}

std::optional<std::string> KeyAssignmentEditor::selectedDelayText() const {
    // Only a delay entry such as "<35 ms>" can be edited.
    const std::string entry = macroRecord_.itemAtRow(macroRecord_.cursorPos());
    const std::size_t close = entry.find('>');
    if (!isDelayEntry(entry) || close != entry.size() - 1)
        return std::nullopt;
    const int digits = std::max(0, static_cast<int>(entry.size()) - 5);
    return entry.substr(1, static_cast<std::size_t>(digits));
}

void KeyAssignmentEditor::setSelectedDelay(int milliseconds) {
    if (macroRecord_.viewStartAt() + macroRecord_.cursorPos() >= macroRecord_.count())
        return;
    noteChoice(KeyMapPage::Macro);
    macroRecord_.setOrAppend(macroRecord_.cursorPos(), delayEntry(milliseconds));
    keepRecord(macroList_, macroRecord_);
}

bool KeyAssignmentEditor::macroRowHoldsEntry(int row) const {
    return row >= 0 && row < KeyboardConfiguration::kMacroViewRows && macroRecord_.viewStartAt() + row < macroRecord_.count();
}

std::optional<MacroEdit> KeyAssignmentEditor::runMouseAction(int command, int row) {
    if (command < kMenuLeftPress || command > kMenuDelete || !macroRowHoldsEntry(row))
        return std::nullopt;
    noteChoice(KeyMapPage::Macro);
    const int before = macroRecord_.count();
    // With Auto on, the delays set aside stay beside the events they stood between.
    std::vector<std::string>* delays = macroRecord_.isAutoInterval() ? setAsideDelays() : nullptr;
    const std::size_t index = static_cast<std::size_t>(macroRecord_.viewStartAt() + row);
    const bool autoOn = macroRecord_.isAutoInterval();
    const bool targetIsDelay = isDelayEntry(macroRecord_.itemAtRow(row));
    // Insertions go before the entry, so the entry inserted last ends up first.
    const auto insertDelay = [&] {
        if (!autoOn)
            macroRecord_.insertAtRow(row, kZeroDelay);
    };

    int mouseCode = 0;
    bool twice = false;
    switch (command) {
    case kMenuLeftPress: case kMenuLeftRelease: mouseCode = kMouseLeft; break;
    case kMenuRightPress: case kMenuRightRelease: mouseCode = kMouseRight; break;
    case kMenuMiddlePress: case kMenuMiddleRelease: mouseCode = kMouseMiddle; break;
    case kMenuWheelUp: mouseCode = kWheelUp; break;
    case kMenuWheelDown: mouseCode = kWheelDown; break;
    case kMenuLeftClick: mouseCode = kMouseLeft; twice = true; break;
    case kMenuRightClick: mouseCode = kMouseRight; twice = true; break;
    case kMenuMiddleClick: mouseCode = kMouseMiddle; twice = true; break;
    default: break;
    }

    if (command == kMenuDelete) {
        macroRecord_.removeAtRow(row);
        if (!autoOn && !macroRecord_.empty()) {
            // Events and delays alternate: the entry's partner goes with it, the one that
            // followed it, or the one before it when it was the last.
            const int at = static_cast<int>(index);
            const int partner = at < macroRecord_.count() ? at : at - 1;
            macroRecord_.removeAtRow(partner - macroRecord_.viewStartAt());
        }
        // The same for a delay set aside: the one after the event, or before the last one.
        if (delays && !delays->empty())
            delays->erase(delays->begin() + static_cast<std::ptrdiff_t>(std::min(index, delays->size() - 1)));
    } else if (mouseCode != 0) {
        // A mouse button entry has no direction; a click is two of them. The result keeps
        // events and delays alternating on both sides of the target.
        const std::string mouse = configuration_.catalogue.nameOfKeyboardCode(mouseCode);
        // Each event inserted brings a gap of its own, "<0 ms>" as the menu inserts it.
        if (delays)
            delays->insert(delays->begin() + static_cast<std::ptrdiff_t>(std::min(index, delays->size())),
                           twice ? 2u : 1u, std::string(kZeroDelay));
        for (int n = 0; n < (twice ? 2 : 1); ++n) {
            if (targetIsDelay) {
                macroRecord_.insertAtRow(row, mouse);
                insertDelay();
            } else {
                insertDelay();
                macroRecord_.insertAtRow(row, mouse);
            }
        }
    }

    MacroEdit edit;
    edit.cut = cutMacroToLimit();
    edit.countChange = macroRecord_.count() - before;
    keepRecord(macroList_, macroRecord_);
    return edit;
}

std::optional<Confirmation> KeyAssignmentEditor::mouseActionConfirmation(int command, int row,
                                                                         std::string_view language) const {
    // What the command cuts is seen on a trial copy, so the question and the edit agree.
    KeyAssignmentEditor trial(*this);
    const std::optional<MacroEdit> edit = trial.runMouseAction(command, row);
    if (!edit || edit->cut == 0)
        return std::nullopt;
    const std::string text = keymap_texts::fillIn(keymap_texts::kInsertCuts.shownIn(language),
                                                  {std::to_string(macroLimit()), std::to_string(edit->cut)});
    return Confirmation{text, keymap_texts::kInsert.shownIn(language),
                        keymap_texts::kCancel.shownIn(language)};
}
