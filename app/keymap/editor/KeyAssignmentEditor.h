#pragma once
// The key assignment dialog's working state, without any widget: the page shown, the working
// copies of the three predefined lists with the record list of the selected entry of each,
// the single key, the four catalogue choices, the Uniques/Combo choice and which recording
// runs. The dialog draws this state and turns clicks into calls on it. Qt-free.

#include "KeyEventList.h"

class KeyboardConfiguration;

// The dialog's seven pages, numbered as their items are (ids 100..199 belong to page 1 ...).
enum class KeyMapPage : int { Single = 1, Macro, Emulation, Multimedia, Mouse, Function, Power };

// What the keyboard capture records into; at most one at a time.
enum class Recording { None, Single, Combo, Macro, Emulation };

class KeyAssignmentEditor {
public:
    // Longest emulation delay the field accepts, milliseconds; loop count range of a macro.
    static constexpr int kMaxEmulationDelay = 6000;
    static constexpr int kMinCycles = 1;
    static constexpr int kMaxCycles = 250;
    // The FN function of the Function page: OK puts it on both levels of the key.
    static constexpr int kFnCode = 156;
    // Entries a macro holds at most, without and with the automatic interval; keys of a
    // combination and of an emulation.
    static constexpr int kMaxMacroEntries = 127;
    static constexpr int kMaxAutoMacroEntries = 254;
    static constexpr int kMaxComboKeys = 6;
    static constexpr int kMaxEmulationKeys = 6;

    // Works on `configuration`, which must outlive the editor; nothing is written to it
    // before ok().
    explicit KeyAssignmentEditor(KeyboardConfiguration& configuration);

    const KeyboardConfiguration& configuration() const { return configuration_; }
    KeyboardConfiguration& configuration() { return configuration_; }

    KeyMapPage page() const { return page_; }
    void setPage(KeyMapPage page) { page_ = page; }

    bool singleMode() const { return singleMode_; }
    void setSingleMode(bool single) { singleMode_ = single; }
    // Host code of the single key, -1 for none.
    int singleKeyCode() const { return singleKeyCode_; }
    void setSingleKeyCode(int code) { singleKeyCode_ = code; }

    // Keyboard codes chosen on the catalogue pages, -1 for none.
    int mediaCode() const { return mediaCode_; }
    int mouseCode() const { return mouseCode_; }
    int functionCode() const { return functionCode_; }
    int powerCode() const { return powerCode_; }
    int& mediaCode() { return mediaCode_; }
    int& mouseCode() { return mouseCode_; }
    int& functionCode() { return functionCode_; }
    int& powerCode() { return powerCode_; }

    const KeyEventList& comboList() const { return comboList_; }
    const KeyEventList& comboRecord() const { return comboRecord_; }
    const KeyEventList& macroList() const { return macroList_; }
    const KeyEventList& macroRecord() const { return macroRecord_; }
    const KeyEventList& emuList() const { return emuList_; }
    const KeyEventList& emuRecord() const { return emuRecord_; }
    KeyEventList& comboList() { return comboList_; }
    KeyEventList& comboRecord() { return comboRecord_; }
    KeyEventList& macroList() { return macroList_; }
    KeyEventList& macroRecord() { return macroRecord_; }
    KeyEventList& emuList() { return emuList_; }
    KeyEventList& emuRecord() { return emuRecord_; }

    // The predefined list of the page shown and the record list of its selected entry (pages
    // Single, Macro and Emulation); null on the catalogue pages.
    KeyEventList* pageList();
    KeyEventList* pageRecord();
    const KeyEventList* pageList() const;
    const KeyEventList* pageRecord() const;

    Recording recording() const { return recording_; }
    void setRecording(Recording kind) { recording_ = kind; }

private:
    void loadLists();

    KeyboardConfiguration& configuration_;
    KeyMapPage page_ = KeyMapPage::Single;
    bool singleMode_ = true;
    int singleKeyCode_ = -1;
    int mediaCode_ = -1;
    int mouseCode_ = -1;
    int functionCode_ = -1;
    int powerCode_ = -1;
    KeyEventList comboList_, comboRecord_;
    KeyEventList macroList_, macroRecord_;
    KeyEventList emuList_, emuRecord_;
    Recording recording_ = Recording::None;
};
