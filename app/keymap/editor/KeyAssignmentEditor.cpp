#include "KeyAssignmentEditor.h"

#include <algorithm>

#include "model/KeyboardConfiguration.h"

namespace {

// The name pattern of a new entry on the page, by language; null for a language without
// patterns and for a page without a list.
const char* namePattern(KeyMapPage page, std::string_view language) {
    static constexpr SkinText kPatterns[] = {
        {"组合键%1", "New Combo %1"},
        {"宏定义%1", "New Macro %1"},
        {"模拟击键%1", "New Emu %1"},
    };
    const int index = static_cast<int>(page) - static_cast<int>(KeyMapPage::Single);
    if (index < 0 || index > 2)
        return nullptr;
    return kPatterns[index].forLanguage(language);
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
}

void KeyAssignmentEditor::chooseStartPage() {
    const KeyboardConfiguration& c = configuration_;
    const int key = c.currentKey;
    const int level = c.currentLevel;
    const int* code = c.code.find(key, level);
    const KeyEventList* events = c.events.find(key, level);
    const int keyCode = code ? *code : -1;

    // A list whose selected entry is the key's own content opens on it; otherwise the first
    // entry is selected.
    const auto selectKeysEntry = [events](KeyEventList& list, KeyEventList& record) {
        if (list.empty() || !events)
            return;
        list.selectEqualChild(*events);
        record = list.childAtRow(list.cursorPos());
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
        selectKeysEntry(macroList_, macroRecord_);
        page_ = KeyMapPage::Macro;
        break;
    case KeyFunctionKind::Emulation:
        selectKeysEntry(emuList_, emuRecord_);
        page_ = KeyMapPage::Emulation;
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
    if (int* chosen = chosenCode())
        *chosen = *chosen == code ? -1 : code;  // a second click undoes the choice
}

KeyAssignmentEditor::PageLists KeyAssignmentEditor::pageLists() {
    switch (page_) {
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
        c.predefinedCombos.copyFrom(comboList_);
        break;
    case KeyMapPage::Macro:
        if (!macroRecord_.empty())
            storeEvents(KeyFunctionKind::Macro, macroRecord_);
        c.predefinedMacros.copyFrom(macroList_);
        break;
    case KeyMapPage::Emulation:
        if (!emuRecord_.empty())
            storeEvents(KeyFunctionKind::Emulation, emuRecord_);
        c.predefinedEmulations.copyFrom(emuList_);
        break;
    case KeyMapPage::Multimedia: if (mediaCode_ > 0) store(KeyFunctionKind::Multimedia, mediaCode_); break;
    case KeyMapPage::Mouse: if (mouseCode_ > 0) store(KeyFunctionKind::Mouse, mouseCode_); break;
    case KeyMapPage::Function:
        if (functionCode_ > 0) {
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
    if (int* chosen = chosenCode())
        *chosen = -1;
    if (page_ == KeyMapPage::Single)
        singleKeyCode_ = -1;
    if (const auto [list, record] = pageLists(); list) {
        list->clear();
        record->clear();
    }
}

bool KeyAssignmentEditor::newEntry() {
    if (page_ == KeyMapPage::Single && singleMode_)
        return false;  // combinations are made in Combo mode only
    const auto [list, record] = pageLists();
    if (!list)
        return false;
    keepRecord(*list, *record);
    list->setOrAppend(200000, "");  // appends and selects the new entry
    *record = list->childAtRow(list->cursorPos());
    return true;
}

std::optional<std::string> KeyAssignmentEditor::proposedEntryName(std::string_view language) const {
    const char* pattern = namePattern(page_, language);
    const KeyEventList* list = pageList();
    if (!pattern || !list)
        return std::nullopt;
    // The first number no entry has; one of count + 1 numbers is always free.
    const std::string format = pattern;
    const std::size_t marker = format.find("%1");
    for (int n = 1; n <= list->count() + 1; ++n) {
        std::string name = format;
        name.replace(marker, 2, std::to_string(n));
        if (list->indexOfItem(name) < 0)
            return name;
    }
    return std::nullopt;
}

bool KeyAssignmentEditor::deleteEntry() {
    if (page_ == KeyMapPage::Single && singleMode_)
        return false;
    const auto [list, record] = pageLists();
    if (!list || list->empty())
        return false;
    list->removeAtRow(list->cursorPos());
    *record = list->childAtRow(list->cursorPos());
    return true;
}

ListRowClick KeyAssignmentEditor::clickListRow(int row) {
    const auto [list, record] = pageLists();
    if (!list || row < 0 || list->viewStartAt() + row >= list->count())
        return ListRowClick::Empty;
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
            (this->*rows.list).setOrAppend(itemId - rows.first, text);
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
        emuRecord_.setDelay(value);
        keepRecord(emuList_, emuRecord_);
    } else if (page_ == KeyMapPage::Macro) {
        // How often the macro plays.
        value = std::clamp(value, kMinCycles, kMaxCycles);
        macroRecord_.setCycles(value);
        keepRecord(macroList_, macroRecord_);
    }
    return value;
}
