#pragma once
// The key assignment dialog's rules, without any widget: the page shown, the working copies
// of the three predefined lists with the record list of the selected entry of each, the
// single key, the four catalogue choices and the Uniques/Combo choice; what OK writes to the
// configuration, Clear, the page the dialog opens on, New and Delete, the rows of the lists;
// the recordings (which one runs, what a captured key does to it) and the Macro page's
// editing (Auto, the delays, the mouse entries); the questions to ask before an edit throws
// away something the user made, and what the keyboard's limits cut. The dialog draws this
// state, asks the questions and turns clicks into calls on it. Qt-free.
//
// The code is split by job: KeyAssignmentEditor.cpp holds the pages, lists, OK and Clear,
// KeyAssignmentRecording.cpp the recordings and the Macro page's editing.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DecodedKey.h"
#include "keymap/KeyMapItems.h"
#include "model/KeyEventList.h"

class KeyboardConfiguration;

// The dialog's seven pages, numbered as their items are (ids 100..199 belong to page 1 ...).
// Single is the Uni/Combo page: the single key and the combinations.
enum class KeyMapPage : int { Single = 1, Macro, Emulation, Multimedia, Mouse, Function, Power };

// What the keyboard capture records into; at most one at a time.
enum class Recording { None, Single, Combo, Macro, Emulation };

// What a click on a row of the page's predefined list did.
enum class ListRowClick {
    Empty,      // the row holds no entry: nothing
    Selected,   // another entry is selected, its record list loaded
    Reselected  // the selected entry again: the dialog edits its name
};

// The Record button of each recording, the captions it switches between and its page: the
// one place that ties a recording to its items.
struct RecordControls {
    Recording kind;
    KeyMapPage page;            // where its Record button is
    int button;                 // the Record button, selected while it runs
    int recordCaption;          // "Record", shown while it does not run
    int stopCaption;            // "Stop Rec", shown while it runs
    int firstShown, lastShown;  // the items that show what it records
    // The click that stops it goes on to OK and Cancel: a capture of keys lets them through,
    // a recording swallows them.
    bool okGoesOn;
};

inline constexpr std::array<RecordControls, 4> kRecordControls{{
    {Recording::Single, KeyMapPage::Single, kKeyMapSingleRecord, kKeyMapSingleRecordCaption,
     kKeyMapSingleStopCaption, kKeyMapSingleKeyName, kKeyMapSingleKeyName, true},
    {Recording::Combo, KeyMapPage::Single, kKeyMapComboRecord, kKeyMapComboRecordCaption,
     kKeyMapComboStopCaption, kKeyMapComboRecordRow, kKeyMapComboRecordRow + 5, true},
    {Recording::Macro, KeyMapPage::Macro, kKeyMapMacroRecord, kKeyMapMacroRecordCaption,
     kKeyMapMacroStopCaption, kKeyMapMacroRecordRow, kKeyMapMacroRecordRow + 8, false},
    {Recording::Emulation, KeyMapPage::Emulation, kKeyMapEmuRecord, kKeyMapEmuRecordCaption,
     kKeyMapEmuStopCaption, kKeyMapEmuRecordRow, kKeyMapEmuRecordRow + 8, false},
}};

// The controls of `kind`; null for Recording::None.
const RecordControls* recordControls(Recording kind);
// The recording whose Record button is item `id`; None for any other item.
Recording recordingOfButton(int id);

// A captured key the single key cannot take: it has no keyboard code. The dialog reports the
// three numbers.
struct UnknownKey {
    int code;          // the key's event code
    int keyboardCode;  // its keyboard code, 0 for none
    int hostCode;      // the host code of that keyboard code, what the single key became
};

// A question to ask before an edit that throws away something the user made, in the
// language it was asked for (UTF-8).
struct Confirmation {
    std::string text;
    std::string yes;  // the button that goes ahead
    std::string no;   // the button that leaves everything as it is; the safe default
};

// What an edit of the macro did to its entries.
struct MacroEdit {
    int countChange = 0;  // entries added (negative: removed), the cut included
    int cut = 0;          // entries cut from the end to keep the macro within the keyboard's limit
};

// What a captured key did.
struct CapturedKey {
    bool shown = false;   // the recording's items show something new
    int rowsAdded = 0;    // entries appended to the record list
    std::optional<UnknownKey> unknown;
};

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
    // Commands of the mouse-action menu of the Macro page's record list.
    enum MouseMenuCommand : int {
        kMenuLeftPress = 1135, kMenuLeftRelease, kMenuLeftClick,
        kMenuRightPress, kMenuRightRelease, kMenuRightClick,
        kMenuMiddlePress, kMenuMiddleRelease, kMenuMiddleClick,
        kMenuWheelUp, kMenuWheelDown,
        kMenuDelete = 1147,
    };

    // Reads the current key's setting on the current level and the predefined lists from
    // `configuration`, which must outlive the editor, and starts on the page of the key's
    // kind. Nothing is written to the configuration before ok().
    explicit KeyAssignmentEditor(KeyboardConfiguration& configuration);

    const KeyboardConfiguration& configuration() const { return configuration_; }

    KeyMapPage page() const { return page_; }
    void setPage(KeyMapPage page) { page_ = page; }

    // Uniques (true) or Combo on the first page.
    bool singleMode() const { return singleMode_; }
    // Flips the choice.
    void toggleSingleMode();
    // Host code of the single key, -1 for none.
    int singleKeyCode() const { return singleKeyCode_; }

    // Keyboard codes chosen on the catalogue pages, -1 for none.
    int mediaCode() const { return mediaCode_; }
    int mouseCode() const { return mouseCode_; }
    int functionCode() const { return functionCode_; }
    int powerCode() const { return powerCode_; }
    // The code chosen on `page`; -1 for none and for the pages without a catalogue.
    int chosenCode(KeyMapPage page) const;
    // A click on the catalogue entry with keyboard code `code` on the page shown: chooses it,
    // or undoes the choice when it is chosen already. Nothing on the other pages.
    void clickCatalogueEntry(int code);

    const KeyEventList& comboList() const { return comboList_; }
    const KeyEventList& comboRecord() const { return comboRecord_; }
    const KeyEventList& macroList() const { return macroList_; }
    const KeyEventList& macroRecord() const { return macroRecord_; }
    const KeyEventList& emuList() const { return emuList_; }
    const KeyEventList& emuRecord() const { return emuRecord_; }

    // The predefined list of the page shown and the record list of its selected entry (pages
    // Single, Macro and Emulation); null on the catalogue pages.
    const KeyEventList* pageList() const;
    const KeyEventList* pageRecord() const;

    // Whether the user chose something on `page` since the editor opened: a key, an entry, a
    // catalogue function, an edit of the selected entry's content, Clear.
    bool choiceMade(KeyMapPage page) const;

    // OK: when a choice was made on the page shown, the key gets the page's setting, or none
    // when the page holds nothing (the single key in Uniques mode, the selected entry's
    // events, the catalogue choice); without a choice the key keeps what it had. The page's
    // predefined list is stored as edited either way, except for the entry made for the key's
    // own content while it was neither chosen nor renamed. FN goes on both levels of the key.
    // A current key or level outside the tables gets nothing; the list is stored all the same.
    void ok();
    // Clear: empties what the page shown holds (the first page's single key, list and record).
    void clear();
    // The question to ask before clear() in `language`: it names the whole list that goes.
    // None when Clear throws away no entry (a page without a list, or with an empty one).
    std::optional<Confirmation> clearConfirmation(std::string_view language) const;

    // New: appends an unnamed entry to the page's list and selects it, keeping the edits of
    // the entry selected before. False (nothing done) on a page without a list and on the
    // first page in Uniques mode.
    bool newEntry();
    // The name proposed for a new entry in `language`: the first "New Macro <n>" (...) that no
    // entry has. None for a language without names and on a page without a list.
    std::optional<std::string> proposedEntryName(std::string_view language) const;
    // Delete: removes the selected entry and selects the one that takes its place. False
    // (nothing done) where New is refused and when the list is empty.
    bool deleteEntry();
    // The question to ask before deleteEntry() in `language`, naming the entry; none where
    // deleteEntry() would do nothing.
    std::optional<Confirmation> deleteConfirmation(std::string_view language) const;

    // A click on row `row` of the page's list view.
    ListRowClick clickListRow(int row);
    // A click on row `row` of the record list view of the Macro or Emulation page: selects the
    // entry there. False for an empty row and on the other pages.
    bool clickRecordRow(int row);
    // Gives the row shown by list item `itemId` (a row of a predefined list or of the macro or
    // emulation record) the text `text`. False for any other item.
    bool setRowText(int itemId, const std::string& text);
    // The list's scroll bar moved to `position`: the entry there is selected, keeping the
    // edits of the one left. True when another entry got selected.
    bool scrollListTo(int position);
    // The record list's scroll bar moved to `position` (Macro and Emulation pages).
    void scrollRecordTo(int position);
    // The number field of the Macro page (loop count, kMinCycles..kMaxCycles) or the Emulation
    // page (delay, up to kMaxEmulationDelay) was given `value`: stores it clamped into the
    // selected entry and returns the value kept. Other pages keep nothing and return `value`.
    int setValueField(int value);

    // ---- Recordings (KeyAssignmentRecording.cpp) ----

    Recording recording() const { return recording_; }
    // Whether `kind` may start: on its page, the single key in Uniques mode, a combination
    // in Combo mode with an entry to record into, a macro or emulation with an entry.
    bool canStart(Recording kind) const;
    // Starts `kind` when it may, after stopping the one running: the record list is emptied
    // (a macro keeps its loop count and Auto choice, an emulation its delay) and the key
    // tracking starts afresh. False (nothing changed) when it may not.
    bool start(Recording kind);
    // Ends the recording running, its record kept in the selected entry. Nothing without one.
    // A macro that ends with keys down gets their releases (see releaseKeysLeftDown). Returns
    // how many entries that changed the record by (0 for everything else).
    int stop();
    // What the recording that ended last did on its own, as a note in `language`: the keys it
    // could not take because the record was full, and the releases a macro got for keys still
    // down at its end. None when there is nothing to say (and while a recording runs).
    std::optional<std::string> recordingNote(std::string_view language) const;
    // A key stroke of the capture that happened at `time`. A macro records the time since the
    // previous key as a delay.
    CapturedKey captureKey(const DecodedKey& key, KeyEventTime time);

    // ---- The Macro page's editing (KeyAssignmentRecording.cpp) ----

    // Entries the macro may hold: kMaxAutoMacroEntries with Auto, kMaxMacroEntries without.
    int macroLimit() const;
    // The Auto check box. On, the delays between the events go from the list and are set
    // aside; off, the delays set aside come back between the events they stood between, and
    // "<0 ms>" stands where none was; entries past the limit are cut from the end.
    MacroEdit toggleAutoInterval();
    // The question to ask before toggleAutoInterval() would cut entries; none when it cuts
    // nothing.
    std::optional<Confirmation> autoIntervalConfirmation(std::string_view language) const;
    // The number of the selected record entry when it is a delay ("<35 ms>" gives "35").
    std::optional<std::string> selectedDelayText() const;
    // The selected record entry becomes a delay of `milliseconds`; nothing without an entry.
    void setSelectedDelay(int milliseconds);
    // Whether row `row` of the macro's record list view holds an entry.
    bool macroRowHoldsEntry(int row) const;
    // Runs a mouse-action menu command on the entry at row `row` of the macro's record view:
    // mouse entries inserted before it (a click is two), or the entry deleted with the delay
    // that pairs with it; the macro then cut to its limit. None for a row without an entry or
    // another command.
    std::optional<MacroEdit> runMouseAction(int command, int row);
    // The question to ask before runMouseAction() would cut entries; none when it cuts nothing.
    std::optional<Confirmation> mouseActionConfirmation(int command, int row, std::string_view language) const;

private:
    struct PageLists {
        KeyEventList* list = nullptr;
        KeyEventList* record = nullptr;
    };

    void loadLists();
    void chooseStartPage();
    // Selects the entry of `list` (the list of `page`) that holds `events`, or adds one
    // holding a copy of them.
    void selectOwnEntry(KeyMapPage page, KeyEventList& list, KeyEventList& record, const KeyEventList& events);
    // `list` of `page` as OK stores it into `stored`.
    void storeList(KeyMapPage page, const KeyEventList& list, KeyEventList& stored) const;
    // pageList() and pageRecord() to edit; the lists of `page`.
    PageLists pageLists();
    PageLists pageLists(KeyMapPage page);
    void noteChoice(KeyMapPage page) { choiceMade_[static_cast<std::size_t>(page)] = true; }
    void noteChoice() { noteChoice(page_); }
    // The macro with Auto switched to `autoOn`, before any cut.
    KeyEventList macroWithAutoInterval(bool autoOn) const;
    // The delays set aside for the selected macro entry; null without one.
    const std::vector<std::string>* setAsideDelays() const;
    std::vector<std::string>* setAsideDelays();
    // Cuts the macro to its limit; how many entries went.
    int cutMacroToLimit();
    // The keyboard plays a macro's steps as they stand, so a key pressed in it and never
    // released would stay pressed: every key the macro leaves down gets its release at its
    // end, the last pressed first, each after "<0 ms>" without Auto. When the releases do not
    // fit, the macro's last events make room (counted with the keys the record left out).
    // Returns the change of the entry count.
    int releaseKeysLeftDown();

    CapturedKey captureSingle(const DecodedKey& key);
    CapturedKey captureCombo(const DecodedKey& key);
    CapturedKey recordMacroEvent(const DecodedKey& key, std::int64_t elapsed);
    CapturedKey recordEmulationKey(const DecodedKey& key);
    // Whether the key's up or down state changed, which it then notes; auto-repeats and the
    // release of a key held before the recording did not.
    bool keyStateChanged(const DecodedKey& key);
    // The record list of the selected entry is a copy; this writes it back into the entry.
    static void keepRecord(KeyEventList& list, const KeyEventList& record);
    int* chosenCode();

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
    // Per page (indexed by KeyMapPage), whether the user chose something there.
    std::array<bool, kKeyMapPageCount + 1> choiceMade_{};
    // The entry made for the key's own content, as it was made.
    struct OwnEntry {
        KeyMapPage page;
        int index;
        std::string name;
    };
    std::optional<OwnEntry> ownEntry_;
    // Per entry of macroList_, the delays that turning Auto on took out of it, in order.
    std::vector<std::vector<std::string>> setAsideDelays_;
    Recording recording_ = Recording::None;
    // The recording that ended last, how many keys it left out because it was full, and the
    // keys whose releases it added at its end (their names, in the order added).
    Recording lastRecording_ = Recording::None;
    int keysLeftOut_ = 0;
    std::vector<std::string> releasesAdded_;
    // The key tracking of the recording running.
    std::optional<KeyEventTime> lastEventTime_;  // none before the first key
    int lastEventCode_ = -1;
    std::array<bool, 256> keyIsDown_{};
};
