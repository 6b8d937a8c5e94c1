#include "KeyAssignmentEditor.h"

#include <algorithm>

#include "KeyAssignmentTexts.h"
#include "model/KeyboardConfiguration.h"

namespace {

// What each page with a list names and asks in its language.
struct ListTexts {
    SkinText newEntry;  // the name pattern of a new entry
    SkinText clear;     // the question before Clear
    SkinText remove;    // the question before Delete (Remove)
    SkinText removeButton;
};

// The texts of the page's list; null for a page without a list.
const ListTexts* listTexts(KeyMapPage page) {
    static constexpr ListTexts kTexts[] = {
        {{"组合键%1", "New Combo %1"}, keymap_texts::kClearCombos, keymap_texts::kDeleteCombo, keymap_texts::kDelete},
        {{"宏定义%1", "New Macro %1"}, keymap_texts::kClearMacros, keymap_texts::kRemoveMacro, keymap_texts::kRemove},
        {{"模拟击键%1", "New Emu %1"}, keymap_texts::kClearEmulations, keymap_texts::kRemoveEmulation,
         keymap_texts::kRemove},
    };
    const int index = static_cast<int>(page) - static_cast<int>(KeyMapPage::Single);
    if (index < 0 || index > 2)
        return nullptr;
    return &kTexts[index];
}

// The first name `pattern` gives with n = 1, 2, ... that no entry of `list` has; one of
// count + 1 numbers is always free.
std::string firstFreeName(std::string_view pattern, const KeyEventList& list) {
    for (int n = 1;; ++n) {
        std::string name = keymap_texts::fillIn(pattern, {std::to_string(n)});
        if (list.indexOfItem(name) < 0 || n > list.count())
            return name;
    }
}

// A macro entry without its direction: the keyboard keeps a key's code, not whether it goes
// down or up, so a macro read back names "A" where it was recorded as "A Down".
std::string_view withoutDirection(std::string_view entry) {
    for (std::string_view direction : {std::string_view(" Down"), std::string_view(" UP")}) {
        if (entry.size() > direction.size() && entry.ends_with(direction))
            return entry.substr(0, entry.size() - direction.size());
    }
    return entry;
}

bool sameOnKeyboard(std::string_view a, std::string_view b) {
    return a == b || withoutDirection(a) == b || a == withoutDirection(b);
}

// Whether `entry` is what `keys` hold as far as the keyboard tells them apart.
bool holdsTheSame(const KeyEventList& entry, const KeyEventList& keys) {
    if (entry.count() != keys.count() || entry.cycles() != keys.cycles() ||
        entry.isAutoInterval() != keys.isAutoInterval() || entry.delay() != keys.delay())
        return false;
    for (std::size_t i = 0; i < entry.items().size(); ++i) {
        if (!sameOnKeyboard(entry.items()[i], keys.items()[i]))
            return false;
    }
    return true;
}

Confirmation confirmation(std::string text, const SkinText& yes, std::string_view language) {
    return {std::move(text), yes.shownIn(language), keymap_texts::kCancel.shownIn(language)};
}

}  // namespace

KeyAssignmentEditor::KeyAssignmentEditor(KeyboardConfiguration& configuration) : configuration_(configuration) {
    loadLists();
    chooseStartPage();
}

void KeyAssignmentEditor::keepRecord(KeyEventList& list, const KeyEventList& record) {
    list.setChildAtRow(list.cursorPos(), record);
}

void KeyAssignmentEditor::loadLists() {
    // The copies keep the stored view, so the dialog opens on the entry selected last.
    comboList_.copyFrom(configuration_.predefinedCombos);
    comboList_.setSizeOfView(KeyboardConfiguration::kComboViewRows);
    comboRecord_ = comboList_.childAtRow(comboList_.cursorPos());
    macroList_.copyFrom(configuration_.predefinedMacros);
    macroList_.setSizeOfView(KeyboardConfiguration::kMacroViewRows);
    macroRecord_ = macroList_.childAtRow(macroList_.cursorPos());
    emuList_.copyFrom(configuration_.predefinedEmulations);
    emuList_.setSizeOfView(KeyboardConfiguration::kEmulationViewRows);
    emuRecord_ = emuList_.childAtRow(emuList_.cursorPos());
    setAsideDelays_.assign(static_cast<std::size_t>(macroList_.count()), {});
}

void KeyAssignmentEditor::selectOwnEntry(KeyMapPage page, KeyEventList& list, KeyEventList& record,
                                         const KeyEventList& events) {
    if (events.empty())
        return;  // nothing of the key's own to show
    for (int i = 0; i < list.count(); ++i) {
        if (holdsTheSame(list.child(i), events)) {
            list.scrollTo(i);
            record = list.childAtRow(list.cursorPos());
            return;
        }
    }
    // No entry holds it: it gets one of its own, so that the page shows what the key does
    // and OK keeps it.
    const std::string name = firstFreeName(keymap_texts::kKeyboardEntry.shownIn(configuration_.language), list);
    list.setOrAppend(KeyEventList::kAppendRow, name);  // appends and selects it
    list.setChildAtRow(list.cursorPos(), events);
    record = list.childAtRow(list.cursorPos());
    ownEntry_ = OwnEntry{page, list.selectedIndex(), name};
    if (&list == &macroList_)
        setAsideDelays_.emplace_back();
}

void KeyAssignmentEditor::storeList(KeyMapPage page, const KeyEventList& list, KeyEventList& stored) const {
    // Opening a key and looking leaves the lists as they were: the entry made to show the
    // key's own content stays only once the user chose on its page or named it.
    const bool dropOwnEntry = ownEntry_ && ownEntry_->page == page && !choiceMade(page) &&
                              ownEntry_->index < list.count() &&
                              list.items()[static_cast<std::size_t>(ownEntry_->index)] == ownEntry_->name;
    if (!dropOwnEntry) {
        stored.copyFrom(list);
        return;
    }
    // Without a choice the selection is still where the stored list had it before the entry.
    const int viewStartAt = stored.viewStartAt();
    const int cursorPos = stored.cursorPos();
    stored.copyFrom(list);
    stored.removeAtRow(ownEntry_->index - stored.viewStartAt());
    stored.setView(viewStartAt, cursorPos);
}

void KeyAssignmentEditor::chooseStartPage() {
    const KeyboardConfiguration& c = configuration_;
    const int key = c.currentKey;
    const int level = c.currentLevel;
    const int* code = c.code.find(key, level);
    const KeyEventList* events = c.events.find(key, level);
    const int keyCode = code ? *code : -1;

    // The list opens on the entry that holds the key's own content.
    const auto selectKeysEntry = [this, events](KeyEventList& list, KeyEventList& record) {
        if (events)
            selectOwnEntry(page_, list, record, *events);
    };

    // Uniques, as the table starts, unless the key holds a combination.
    singleMode_ = true;
    page_ = KeyMapPage::Single;
    switch (c.kindOf(key, level)) {
    case KeyFunctionKind::Single:
        singleKeyCode_ = c.catalogue.hostCodeOf(keyCode);
        break;
    case KeyFunctionKind::Combo:
        singleMode_ = false;
        selectKeysEntry(comboList_, comboRecord_);
        break;
    case KeyFunctionKind::Macro:
        page_ = KeyMapPage::Macro;
        selectKeysEntry(macroList_, macroRecord_);
        break;
    case KeyFunctionKind::Emulation:
        page_ = KeyMapPage::Emulation;
        selectKeysEntry(emuList_, emuRecord_);
        break;
    case KeyFunctionKind::Multimedia: mediaCode_ = keyCode; page_ = KeyMapPage::Multimedia; break;
    case KeyFunctionKind::Mouse: mouseCode_ = keyCode; page_ = KeyMapPage::Mouse; break;
    case KeyFunctionKind::Function: functionCode_ = keyCode; page_ = KeyMapPage::Function; break;
    case KeyFunctionKind::Power: powerCode_ = keyCode; page_ = KeyMapPage::Power; break;
    case KeyFunctionKind::NotSet: break;
    }
}

int* KeyAssignmentEditor::chosenCode() {
    switch (page_) {
    case KeyMapPage::Multimedia: return &mediaCode_;
    case KeyMapPage::Mouse: return &mouseCode_;
    case KeyMapPage::Function: return &functionCode_;
    case KeyMapPage::Power: return &powerCode_;
    default: return nullptr;
    }
}

int KeyAssignmentEditor::chosenCode(KeyMapPage page) const {
    switch (page) {
    case KeyMapPage::Multimedia: return mediaCode_;
    case KeyMapPage::Mouse: return mouseCode_;
    case KeyMapPage::Function: return functionCode_;
    case KeyMapPage::Power: return powerCode_;
    default: return -1;
    }
}

void KeyAssignmentEditor::clickCatalogueEntry(int code) {
    if (int* chosen = chosenCode()) {
        *chosen = *chosen == code ? -1 : code;  // a second click undoes the choice
        noteChoice();
    }
}

void KeyAssignmentEditor::toggleSingleMode() {
    singleMode_ = !singleMode_;
    noteChoice(KeyMapPage::Single);
}

bool KeyAssignmentEditor::choiceMade(KeyMapPage page) const { return choiceMade_[static_cast<std::size_t>(page)]; }

KeyAssignmentEditor::PageLists KeyAssignmentEditor::pageLists() { return pageLists(page_); }

KeyAssignmentEditor::PageLists KeyAssignmentEditor::pageLists(KeyMapPage page) {
    switch (page) {
    case KeyMapPage::Single: return {&comboList_, &comboRecord_};
    case KeyMapPage::Macro: return {&macroList_, &macroRecord_};
    case KeyMapPage::Emulation: return {&emuList_, &emuRecord_};
    default: return {};
    }
}

const KeyEventList* KeyAssignmentEditor::pageList() const { return const_cast<KeyAssignmentEditor*>(this)->pageLists().list; }

const KeyEventList* KeyAssignmentEditor::pageRecord() const { return const_cast<KeyAssignmentEditor*>(this)->pageLists().record; }

void KeyAssignmentEditor::ok() {
    KeyboardConfiguration& c = configuration_;
    const int key = c.currentKey;
    const int level = c.currentLevel;
    // A current key or level outside the tables has no setting to write; the page's
    // predefined list is still stored.
    int* kind = c.kind.find(key, level);
    int* code = c.code.find(key, level);
    KeyEventList* events = c.events.find(key, level);
    const auto store = [&](KeyFunctionKind k, int value) {
        if (kind) {
            *kind = static_cast<int>(k);
            *code = value;
        }
    };
    const auto storeEvents = [&](KeyFunctionKind k, const KeyEventList& list) {
        if (kind) {
            *kind = static_cast<int>(k);
            events->copyFrom(list);
        }
    };
    // Without a choice on the page shown the key keeps what it had, whatever the page shows:
    // a page looked at is not a page chosen.
    if (!choiceMade(page_))
        kind = nullptr;
    if (kind)
        *kind = static_cast<int>(KeyFunctionKind::NotSet);

    switch (page_) {
    case KeyMapPage::Single:
        if (singleMode_) {
            const int k = singleKeyCode_ >= 0 ? c.catalogue.keyboardCodeOfHost(singleKeyCode_ & KeyCatalogue::kHostCodeMask) : 0;
            if (k > 0)
                store(KeyFunctionKind::Single, k);
        } else if (!comboRecord_.empty()) {
            storeEvents(KeyFunctionKind::Combo, comboRecord_);
        }
        storeList(KeyMapPage::Single, comboList_, c.predefinedCombos);
        break;
    case KeyMapPage::Macro:
        if (!macroRecord_.empty())
            storeEvents(KeyFunctionKind::Macro, macroRecord_);
        storeList(KeyMapPage::Macro, macroList_, c.predefinedMacros);
        break;
    case KeyMapPage::Emulation:
        if (!emuRecord_.empty())
            storeEvents(KeyFunctionKind::Emulation, emuRecord_);
        storeList(KeyMapPage::Emulation, emuList_, c.predefinedEmulations);
        break;
    case KeyMapPage::Multimedia: if (mediaCode_ > 0) store(KeyFunctionKind::Multimedia, mediaCode_); break;
    case KeyMapPage::Mouse: if (mouseCode_ > 0) store(KeyFunctionKind::Mouse, mouseCode_); break;
    case KeyMapPage::Function:
        if (kind && functionCode_ > 0) {
            store(KeyFunctionKind::Function, functionCode_);
            // FN reaches the other level, so the key must carry FN on both levels.
            if (functionCode_ == kFnCode) {
                if (int* otherKind = c.kind.find(key, 1 - level)) {
                    *otherKind = static_cast<int>(KeyFunctionKind::Function);
                    *c.code.find(key, 1 - level) = kFnCode;
                }
            }
        }
        break;
    case KeyMapPage::Power: if (powerCode_ > 0) store(KeyFunctionKind::Power, powerCode_); break;
    }
}

void KeyAssignmentEditor::clear() {
    noteChoice();
    if (int* chosen = chosenCode())
        *chosen = -1;
    if (page_ == KeyMapPage::Single)
        singleKeyCode_ = -1;
    if (const auto [list, record] = pageLists(); list) {
        list->clear();
        record->clear();
    }
    if (page_ == KeyMapPage::Macro)
        setAsideDelays_.clear();
}

std::optional<Confirmation> KeyAssignmentEditor::clearConfirmation(std::string_view language) const {
    const ListTexts* texts = listTexts(page_);
    const KeyEventList* list = pageList();
    if (!texts || !list || list->empty())
        return std::nullopt;
    const std::string text = keymap_texts::fillIn(texts->clear.shownIn(language), {std::to_string(list->count())});
    return confirmation(text, keymap_texts::kClear, language);
}

bool KeyAssignmentEditor::newEntry() {
    if (page_ == KeyMapPage::Single && singleMode_)
        return false;  // combinations are made in Combo mode only
    const auto [list, record] = pageLists();
    if (!list)
        return false;
    noteChoice();
    keepRecord(*list, *record);
    list->setOrAppend(200000, "");  // appends and selects the new entry
    *record = list->childAtRow(list->cursorPos());
    if (page_ == KeyMapPage::Macro)
        setAsideDelays_.emplace_back();
    return true;
}

std::optional<std::string> KeyAssignmentEditor::proposedEntryName(std::string_view language) const {
    const ListTexts* texts = listTexts(page_);
    const char* pattern = texts ? texts->newEntry.forLanguage(language) : nullptr;
    const KeyEventList* list = pageList();
    if (!pattern || !list)
        return std::nullopt;
    return firstFreeName(pattern, *list);
}

bool KeyAssignmentEditor::deleteEntry() {
    if (page_ == KeyMapPage::Single && singleMode_)
        return false;
    const auto [list, record] = pageLists();
    if (!list || list->empty())
        return false;
    noteChoice();
    if (page_ == KeyMapPage::Macro && list->selectedIndex() < static_cast<int>(setAsideDelays_.size()))
        setAsideDelays_.erase(setAsideDelays_.begin() + list->selectedIndex());
    list->removeAtRow(list->cursorPos());
    *record = list->childAtRow(list->cursorPos());
    return true;
}

std::optional<Confirmation> KeyAssignmentEditor::deleteConfirmation(std::string_view language) const {
    const ListTexts* texts = listTexts(page_);
    const KeyEventList* list = pageList();
    if (!texts || !list || list->empty() || (page_ == KeyMapPage::Single && singleMode_))
        return std::nullopt;
    std::string name = list->itemAtRow(list->cursorPos());
    if (name.empty())
        name = keymap_texts::kUnnamed.shownIn(language);
    const std::string text = keymap_texts::fillIn(texts->remove.shownIn(language), {name});
    return confirmation(text, texts->removeButton, language);
}

ListRowClick KeyAssignmentEditor::clickListRow(int row) {
    const auto [list, record] = pageLists();
    if (!list || row < 0 || list->viewStartAt() + row >= list->count())
        return ListRowClick::Empty;
    // Clicking an entry chooses it, also the one selected already.
    noteChoice();
    // The record list belongs to the entry selected so far.
    keepRecord(*list, *record);
    if (row == list->cursorPos())
        return ListRowClick::Reselected;
    list->setView(list->viewStartAt(), row);
    *record = list->childAtRow(row);
    return ListRowClick::Selected;
}

bool KeyAssignmentEditor::clickRecordRow(int row) {
    KeyEventList* record = page_ == KeyMapPage::Macro || page_ == KeyMapPage::Emulation ? pageLists().record : nullptr;
    if (!record || row < 0 || record->viewStartAt() + row >= record->count())
        return false;
    record->setView(record->viewStartAt(), row);
    return true;
}

bool KeyAssignmentEditor::setRowText(int itemId, const std::string& text) {
    struct Rows {
        int first, count;
        KeyEventList KeyAssignmentEditor::*list;
    };
    static constexpr Rows kRows[] = {
        {kKeyMapComboListRow, KeyboardConfiguration::kComboViewRows, &KeyAssignmentEditor::comboList_},
        {kKeyMapMacroListRow, KeyboardConfiguration::kMacroViewRows, &KeyAssignmentEditor::macroList_},
        {kKeyMapEmuListRow, KeyboardConfiguration::kEmulationViewRows, &KeyAssignmentEditor::emuList_},
        {kKeyMapMacroRecordRow, KeyboardConfiguration::kMacroViewRows, &KeyAssignmentEditor::macroRecord_},
        {kKeyMapEmuRecordRow, KeyboardConfiguration::kEmulationViewRows, &KeyAssignmentEditor::emuRecord_},
    };
    for (const Rows& rows : kRows) {
        if (itemId >= rows.first && itemId < rows.first + rows.count) {
            KeyEventList& list = this->*rows.list;
            list.setOrAppend(itemId - rows.first, text);
            // A record row is the entry's content; a list row only its name.
            if (&list == &macroRecord_)
                noteChoice(KeyMapPage::Macro);
            else if (&list == &emuRecord_)
                noteChoice(KeyMapPage::Emulation);
            return true;
        }
    }
    return false;
}

bool KeyAssignmentEditor::scrollListTo(int position) {
    const auto [list, record] = pageLists();
    if (!list)
        return false;
    const int before = list->selectedIndex();
    keepRecord(*list, *record);
    list->scrollTo(position);
    if (list->selectedIndex() == before)
        return false;
    noteChoice();
    *record = list->childAtRow(list->cursorPos());
    return true;
}

void KeyAssignmentEditor::scrollRecordTo(int position) {
    if (page_ == KeyMapPage::Macro)
        macroRecord_.scrollTo(position);
    else if (page_ == KeyMapPage::Emulation)
        emuRecord_.scrollTo(position);
}

int KeyAssignmentEditor::setValueField(int value) {
    if (page_ == KeyMapPage::Emulation) {
        // The pause between the keys of an emulation.
        value = std::min(value, kMaxEmulationDelay);
        noteChoice();
        emuRecord_.setDelay(value);
        keepRecord(emuList_, emuRecord_);
    } else if (page_ == KeyMapPage::Macro) {
        // How often the macro plays.
        value = std::clamp(value, kMinCycles, kMaxCycles);
        noteChoice();
        macroRecord_.setCycles(value);
        keepRecord(macroList_, macroRecord_);
    }
    return value;
}
