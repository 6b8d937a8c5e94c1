#include "KeyAssignmentEditor.h"

#include "KeyboardConfiguration.h"

KeyAssignmentEditor::KeyAssignmentEditor(KeyboardConfiguration& configuration) : configuration_(configuration) {
    loadLists();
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

KeyEventList* KeyAssignmentEditor::pageList() {
    switch (page_) {
    case KeyMapPage::Single: return &comboList_;
    case KeyMapPage::Macro: return &macroList_;
    case KeyMapPage::Emulation: return &emuList_;
    default: return nullptr;
    }
}

KeyEventList* KeyAssignmentEditor::pageRecord() {
    switch (page_) {
    case KeyMapPage::Single: return &comboRecord_;
    case KeyMapPage::Macro: return &macroRecord_;
    case KeyMapPage::Emulation: return &emuRecord_;
    default: return nullptr;
    }
}

const KeyEventList* KeyAssignmentEditor::pageList() const { return const_cast<KeyAssignmentEditor*>(this)->pageList(); }

const KeyEventList* KeyAssignmentEditor::pageRecord() const { return const_cast<KeyAssignmentEditor*>(this)->pageRecord(); }
