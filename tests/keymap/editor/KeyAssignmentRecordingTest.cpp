// The key assignment editor's recordings without a dialog or a keyboard capture: which one may
// run, one at a time, what each captured key does (the single key, a combination, a macro with
// its measured delays, an emulation), the limits, and the Macro page's editing.
#include "EditorFixture.h"

namespace {


// ---- The table of the Record buttons ----

const SkinItem* findItem(int id) {
    for (const SkinItem& item : kKeyMapItems) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

TEST(RecordControlsTable, NamesItemsOfTheRecordingsOwnPage) {
    for (const RecordControls& c : kRecordControls) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(recordControls(c.kind), &c);
        EXPECT_EQ(recordingOfButton(c.button), c.kind);
        const int page = static_cast<int>(c.page);
        const SkinItem* button = findItem(c.button);
        const SkinItem* record = findItem(c.recordCaption);
        const SkinItem* stop = findItem(c.stopCaption);
        ASSERT_TRUE(button && record && stop);
        for (const SkinItem* item : {button, record, stop})
            EXPECT_EQ(item->id / 100, page) << item->id;
        EXPECT_FALSE(button->textOnly) << "the button is clicked";
        EXPECT_TRUE(record->textOnly && stop->textOnly) << "the captions are labels";
        EXPECT_TRUE(record->visible);
        EXPECT_FALSE(stop->visible) << "Stop Rec shows only while it runs";
        for (int id = c.firstShown; id <= c.lastShown; ++id) {
            ASSERT_NE(findItem(id), nullptr) << id;
            EXPECT_EQ(id / 100, page) << id;
        }
    }
    EXPECT_EQ(recordControls(Recording::None), nullptr);
    EXPECT_EQ(recordingOfButton(kKeyMapOk), Recording::None);
    EXPECT_EQ(recordingOfButton(kKeyMapSingleRecordCaption), Recording::None) << "a caption is no button";
}

TEST(RecordControlsTable, OnlyTheCapturesOfKeysLetOkThrough) {
    for (const RecordControls& c : kRecordControls)
        EXPECT_EQ(c.okGoesOn, c.kind == Recording::Single || c.kind == Recording::Combo) << static_cast<int>(c.kind);
}

// ---- Which recording may start ----

struct StartCase {
    const char* what;
    Recording kind;
    KeyMapPage page;
    bool comboMode;
    bool entries;  // every predefined list holds one entry
    bool allowed;
};

class WhichMayStart : public EditorTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(WhichMayStart, OnItsPageWithItsConditions) {
    const StartCase& c = GetParam();
    if (c.entries) {
        config.predefinedCombos = predefined({{"c", eventsOf({"A"})}}, 6);
        config.predefinedMacros = predefined({{"m", eventsOf({"A Down"})}});
        config.predefinedEmulations = predefined({{"e", eventsOf({"A"})}});
    }
    KeyAssignmentEditor& e = open();
    e.setPage(c.page);
    if (c.comboMode)
        e.toggleSingleMode();
    EXPECT_EQ(e.canStart(c.kind), c.allowed);
    EXPECT_EQ(e.start(c.kind), c.allowed);
    EXPECT_EQ(e.recording(), c.allowed ? c.kind : Recording::None);
    if (!c.allowed) {
        EXPECT_EQ(e.comboRecord().items(), c.entries ? Names{"A"} : Names{}) << "a refusal changes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, WhichMayStart,
    ::testing::Values(StartCase{"SingleInUniques", Recording::Single, KeyMapPage::Single, false, false, true},
                      StartCase{"SingleInCombo", Recording::Single, KeyMapPage::Single, true, true, false},
                      StartCase{"SingleElsewhere", Recording::Single, KeyMapPage::Macro, false, true, false},
                      StartCase{"ComboWithAnEntry", Recording::Combo, KeyMapPage::Single, true, true, true},
                      StartCase{"ComboWithoutEntries", Recording::Combo, KeyMapPage::Single, true, false, false},
                      StartCase{"ComboInUniques", Recording::Combo, KeyMapPage::Single, false, true, false},
                      StartCase{"MacroWithAnEntry", Recording::Macro, KeyMapPage::Macro, false, true, true},
                      StartCase{"MacroWithoutEntries", Recording::Macro, KeyMapPage::Macro, false, false, false},
                      StartCase{"MacroElsewhere", Recording::Macro, KeyMapPage::Emulation, false, true, false},
                      StartCase{"EmulationWithAnEntry", Recording::Emulation, KeyMapPage::Emulation, false, true, true},
                      StartCase{"EmulationWithoutEntries", Recording::Emulation, KeyMapPage::Emulation, false, false, false},
                      StartCase{"None", Recording::None, KeyMapPage::Single, false, true, false}),
    [](const auto& shown) { return std::string(shown.param.what); });

// ---- One recording at a time ----

TEST_F(EditorTest, StartingAnotherRecordingStopsTheFirstAndKeepsWhatItRecorded) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Single, eventsOf({"Old"}));
    ASSERT_TRUE(e.start(Recording::Combo));
    type({press(kA), press(kB)});
    e.setPage(KeyMapPage::Macro);
    ASSERT_TRUE(e.start(Recording::Macro));
    EXPECT_EQ(e.recording(), Recording::Macro);
    EXPECT_EQ(e.comboList().child(0).items(), (Names{"A", "B"})) << "the combination was kept in its entry";
    type({press(kA)});
    EXPECT_EQ(e.comboRecord().items(), (Names{"A", "B"})) << "keys reach only the recording running";
    EXPECT_EQ(e.macroRecord().items(), Names{"A Down"});
}

TEST_F(EditorTest, TheSingleKeyAndTheCombinationTakeTurns) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Single, eventsOf({"Old"}));
    e.toggleSingleMode();  // back to Uniques
    ASSERT_TRUE(e.start(Recording::Single));
    type({press(kA)});
    e.toggleSingleMode();
    ASSERT_TRUE(e.start(Recording::Combo));
    type({press(kB)});
    EXPECT_EQ(e.singleKeyCode(), kA);
    EXPECT_EQ(e.comboRecord().items(), Names{"B"});
}

TEST_F(EditorTest, ARefusedStartLeavesTheRunningRecordingAlone) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, eventsOf({"Old"}));
    ASSERT_TRUE(e.start(Recording::Macro));
    type({press(kA)});
    EXPECT_FALSE(e.start(Recording::Emulation)) << "not on its page";
    EXPECT_EQ(e.recording(), Recording::Macro);
    EXPECT_EQ(e.macroList().child(0).items(), Names{"Old"}) << "not stopped, so not yet kept";
}

// A new recording replaces the entry's keys but keeps its settings; stopping writes the
// keys into the selected entry.
struct KeepCase {
    Recording kind;
    KeyMapPage page;
    const KeyEventList& (KeyAssignmentEditor::*list)() const;
    const KeyEventList& (KeyAssignmentEditor::*record)() const;
};

class StartAndStop : public EditorTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(StartAndStop, ReplaceTheKeysKeepTheSettingsAndStoreIntoTheEntry) {
    const KeepCase& c = GetParam();
    KeyEventList old = eventsOf({"Old"});
    old.setCycles(7);
    old.setAutoInterval(true);
    old.setDelay(250);
    KeyAssignmentEditor& e = openWithEntries(c.page, old);
    ASSERT_TRUE(e.start(c.kind));
    const KeyEventList& record = (e.*c.record)();
    EXPECT_TRUE(record.empty());
    if (c.kind == Recording::Macro) {
        EXPECT_EQ(record.cycles(), 7);
        EXPECT_TRUE(record.isAutoInterval());
    }
    if (c.kind == Recording::Emulation) {
        EXPECT_EQ(record.delay(), 250);
    }
    EXPECT_EQ((e.*c.list)().child(0).items(), Names{"Old"}) << "kept until the recording stops";
    type({press(kA), release(kA)});
    ASSERT_FALSE(record.empty());
    e.stop();
    EXPECT_EQ(e.recording(), Recording::None);
    EXPECT_TRUE((e.*c.list)().child(0).sameContent(record));
    e.stop();  // nothing runs: harmless
    EXPECT_EQ(e.recording(), Recording::None);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StartAndStop,
    ::testing::Values(KeepCase{Recording::Combo, KeyMapPage::Single, &KeyAssignmentEditor::comboList,
                               &KeyAssignmentEditor::comboRecord},
                      KeepCase{Recording::Macro, KeyMapPage::Macro, &KeyAssignmentEditor::macroList,
                               &KeyAssignmentEditor::macroRecord},
                      KeepCase{Recording::Emulation, KeyMapPage::Emulation, &KeyAssignmentEditor::emuList,
                               &KeyAssignmentEditor::emuRecord}),
    [](const auto& shown) { return "Kind" + std::to_string(static_cast<int>(shown.param.kind)); });

TEST_F(EditorTest, KeysWithoutARecordingChangeNothing) {
    setKey(KeyFunctionKind::Single, 43);
    KeyAssignmentEditor& e = open();
    const int before = e.singleKeyCode();
    type({press(kB), release(kB)});
    EXPECT_FALSE(last.shown);
    EXPECT_EQ(e.singleKeyCode(), before);
}

// Each start forgets the keys seen before it: a key pressed before counts as a new press, and
// its release (the key was down before Record) is no event of the new recording.
TEST_F(EditorTest, AStartForgetsTheKeysBefore) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, eventsOf({"Old"}));
    ASSERT_TRUE(e.start(Recording::Macro));
    type({press(kA)});
    e.stop();
    ASSERT_TRUE(e.start(Recording::Macro));
    type({release(kA), press(kA)}, 10);
    EXPECT_EQ(e.macroRecord().items(), Names{"A Down"}) << "no delay before the first event either";

    e.setPage(KeyMapPage::Single);
    e.toggleSingleMode();
    ASSERT_TRUE(e.start(Recording::Combo));
    type({press(kA)});
    EXPECT_EQ(e.comboRecord().items(), Names{"A"}) << "A was the last key seen, yet it is new here";
}

// ---- The single key ----

TEST_F(EditorTest, TheSingleKeyIsTheLastKeyPressed) {
    KeyAssignmentEditor& e = open();
    ASSERT_TRUE(e.start(Recording::Single));
    type({press(kA)});
    EXPECT_TRUE(last.shown);
    EXPECT_FALSE(last.unknown);
    EXPECT_EQ(e.singleKeyCode(), kA);
    type({release(kA)});
    EXPECT_FALSE(last.shown) << "releases change nothing";
    type({press(kB), press(kB)});
    EXPECT_FALSE(last.shown) << "a held key's repeat changes nothing";
    EXPECT_EQ(e.singleKeyCode(), kB);
    e.ok();
    EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::Single);
    EXPECT_EQ(config.code[kKey][0], config.catalogue.keyboardCodeOfHost(kB));
}

TEST_F(EditorTest, ASingleKeyWithoutKeyboardCodeIsReportedAndStoresNothing) {
    KeyAssignmentEditor& e = open();
    ASSERT_TRUE(e.start(Recording::Single));
    type({press(124)});  // F13
    ASSERT_TRUE(last.unknown);
    EXPECT_EQ(last.unknown->code, 124);
    EXPECT_EQ(last.unknown->keyboardCode, 0);
    EXPECT_EQ(last.unknown->hostCode, 1023);
    EXPECT_EQ(e.singleKeyCode(), 1023);
    EXPECT_EQ(e.recording(), Recording::Single) << "the capture goes on";
    e.ok();
    EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::NotSet);
}

// ---- The combination ----

TEST_F(EditorTest, ACombinationTakesEachPressOnceUpToSixKeys) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Single, eventsOf({"Old"}));
    ASSERT_TRUE(e.start(Recording::Combo));
    type({press(kA), press(kA), press(kA)});  // held
    type({release(kA)});
    EXPECT_FALSE(last.shown);
    type({press(kA)});  // pressed again
    EXPECT_TRUE(last.shown);
    EXPECT_EQ(last.rowsAdded, 1);
    type({press(0xA2), press(0x2E), press(0xFF)});
    EXPECT_EQ(e.comboRecord().items(), (Names{"A", "A", "Left CONTROL", "DEL", "-- --"}));
    type({press(0x43)});
    type({press(0x44)});
    EXPECT_FALSE(last.shown) << "a seventh key";
    EXPECT_EQ(e.comboRecord().count(), KeyAssignmentEditor::kMaxComboKeys);
}

// ---- The macro ----

struct Step {
    DecodedKey key;
    std::int64_t waitAfter;
};

struct MacroCase {
    const char* what;
    bool autoInterval;
    std::vector<Step> steps;
    Names entries;
    KeyEventTime start = 100000;  // the event clock at the first key
};

class MacroRecording : public EditorTest, public ::testing::WithParamInterface<MacroCase> {};

TEST_P(MacroRecording, RecordsEventsWithTheDelaysBetweenThem) {
    const MacroCase& c = GetParam();
    KeyAssignmentEditor& e = recordingMacro(c.autoInterval);
    clockMs = c.start;
    for (const Step& step : c.steps) {
        type({step.key});
        clockMs += static_cast<KeyEventTime>(step.waitAfter);  // modulo 2^32, as the clock runs
    }
    EXPECT_EQ(e.macroRecord().items(), c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, MacroRecording,
    ::testing::Values(
        MacroCase{"MeasuredDelay", false, {{press(kA), 40}, {release(kA), 0}}, {"A Down", "<40 ms>", "A UP"}},
        MacroCase{"DelayAtMost6000", false, {{press(kA), 10000}, {release(kA), 0}}, {"A Down", "<6000 ms>", "A UP"}},
        MacroCase{"ClockGoingBackIsZero", false, {{press(kA), -50}, {release(kA), 0}}, {"A Down", "<0 ms>", "A UP"}},
        MacroCase{"ClockWrappingAround", false, {{press(kA), 40}, {release(kA), 0}}, {"A Down", "<40 ms>", "A UP"},
                  0xFFFFFFF0u},
        MacroCase{"HeldKeyTimedFromItsLastRepeat", false,
                  {{press(kA), 500}, {press(kA), 30}, {press(kA), 20}, {release(kA), 0}},
                  {"A Down", "<20 ms>", "A UP"}},
        MacroCase{"ReleaseOfAKeyHeldBeforeIsIgnored", false, {{release(kB), 15}, {press(kA), 0}}, {"A Down"}},
        MacroCase{"TwoKeysOverlapping", false,
                  {{press(kA), 5}, {press(kB), 6}, {release(kA), 7}, {release(kB), 0}},
                  {"A Down", "<5 ms>", "B Down", "<6 ms>", "A UP", "<7 ms>", "B UP"}},
        MacroCase{"AutoRecordsNoDelays", true, {{press(kA), 40}, {release(kA), 0}}, {"A Down", "A UP"}}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, AMacroEventReportsTheEntriesItAdded) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, KeyEventList(9));
    ASSERT_TRUE(e.start(Recording::Macro));
    type({press(kA)});
    EXPECT_EQ(last.rowsAdded, 1);
    type({press(kA)});  // a repeat
    EXPECT_FALSE(last.shown);
    type({release(kA)});
    EXPECT_EQ(last.rowsAdded, 2) << "the delay and the event";
}

struct LimitCase {
    bool autoInterval;
    int limit;
};

class MacroLimit : public EditorTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MacroLimit, EventsBeyondTheLimitAreDroppedAndTheMacroEndsOnAnEvent) {
    KeyAssignmentEditor& e = recordingMacro(GetParam().autoInterval);
    EXPECT_EQ(e.macroLimit(), GetParam().limit);
    for (int i = 0; i < 150; ++i)
        type({press(kA + i % 20), release(kA + i % 20)}, 5);
    EXPECT_EQ(e.macroRecord().count(), GetParam().limit);
    EXPECT_EQ(e.macroRecord().items().back().find('<'), std::string::npos);
    EXPECT_EQ(last.rowsAdded, 0);
    EXPECT_TRUE(last.shown);
}

INSTANTIATE_TEST_SUITE_P(Auto, MacroLimit, ::testing::Values(LimitCase{false, 127}, LimitCase{true, 254}),
                         [](const auto& shown) { return std::string(shown.param.autoInterval ? "On" : "Off"); });

// ---- Keys a macro leaves down ----

// The keyboard plays a macro's steps as they stand: a key the recording saw pressed and not
// released would stay pressed. Stopping gives every such key its release.
struct HeldCase {
    const char* what;
    bool autoInterval;
    std::vector<DecodedKey> keys;  // 5 ms apart
    Names entries;
    const char* note;  // null: none
};

class KeysLeftDown : public EditorTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(KeysLeftDown, GetTheirReleasesWhenTheRecordingStops) {
    const HeldCase& c = GetParam();
    KeyAssignmentEditor& e = recordingMacro(c.autoInterval);
    type(c.keys, 5);
    const int recorded = e.macroRecord().count();
    EXPECT_EQ(e.stop(), static_cast<int>(c.entries.size()) - recorded) << "the entries the releases added";
    EXPECT_EQ(e.macroRecord().items(), c.entries);
    EXPECT_EQ(e.macroList().child(0).items(), c.entries) << "kept in the entry as it was completed";
    const std::optional<std::string> note = e.recordingNote("en-US");
    EXPECT_EQ(note.value_or("(none)"), c.note ? c.note : "(none)");
}

constexpr int kShiftL = 0xA0, kCtrlL = 0xA2, kAltL = 0xA4;

INSTANTIATE_TEST_SUITE_P(
    Recordings, KeysLeftDown,
    ::testing::Values(
        HeldCase{"NothingDown", false, {press(kA), release(kA)}, {"A Down", "<5 ms>", "A UP"}, nullptr},
        HeldCase{"ShiftHeldOverAStroke", false, {press(kShiftL), press(kA), release(kA)},
                 {"Left SHIFT Down", "<5 ms>", "A Down", "<5 ms>", "A UP", "<0 ms>", "Left SHIFT UP"},
                 "Keys still down when the recording ended were given their release at the end of the macro, so "
                 "that it leaves no key pressed: Left SHIFT."},
        HeldCase{"LastPressedReleasedFirst", false, {press(kCtrlL), press(kAltL)},
                 {"Left CONTROL Down", "<5 ms>", "Left Alt Down", "<0 ms>", "Left Alt UP", "<0 ms>", "Left CONTROL UP"},
                 "Keys still down when the recording ended were given their release at the end of the macro, so "
                 "that it leaves no key pressed: Left Alt, Left CONTROL."},
        HeldCase{"AutoWithoutDelays", true, {press(kA), press(kB), release(kA)},
                 {"A Down", "B Down", "A UP", "B UP"},
                 "Keys still down when the recording ended were given their release at the end of the macro, so "
                 "that it leaves no key pressed: B."},
        // A key down before Record: its release is no event of the recording, nothing to add.
        HeldCase{"HeldBeforeRecord", false, {release(kB), press(kA), release(kA)}, {"A Down", "<5 ms>", "A UP"},
                 nullptr},
        // Held and auto-repeating: one press recorded, one release added.
        HeldCase{"Repeating", false, {press(kA), press(kA), press(kA)}, {"A Down", "<0 ms>", "A UP"},
                 "Keys still down when the recording ended were given their release at the end of the macro, so "
                 "that it leaves no key pressed: A."}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, AKeyHeldWhenStartingAnotherRecordingIsReleasedToo) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, KeyEventList(9));
    ASSERT_TRUE(e.start(Recording::Macro));
    type({press(kA)});
    e.setPage(KeyMapPage::Emulation);
    ASSERT_TRUE(e.start(Recording::Emulation));
    EXPECT_EQ(e.macroList().child(0).items(), (Names{"A Down", "<0 ms>", "A UP"}));
}

// A recording cut at the keyboard's limit may have lost the releases of keys it recorded
// pressed. The releases still come: the last events make room for them.
class HeldAtTheLimit : public EditorTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HeldAtTheLimit, MakeRoomForTheReleasesAtTheEnd) {
    KeyAssignmentEditor& e = recordingMacro(GetParam().autoInterval);
    // Shift held over strokes of A..Z, until the record is full and beyond: the press of the
    // last stroke recorded has no room for its release.
    type({press(kShiftL)});
    const int strokes = GetParam().autoInterval ? 128 : 33;
    for (int i = 0; i < strokes; ++i)
        type({press(kA + i % 26), release(kA + i % 26)}, 5);
    e.stop();
    const Names& entries = e.macroRecord().items();
    EXPECT_EQ(e.macroRecord().count(), GetParam().limit);
    EXPECT_EQ(entries.back(), "Left SHIFT UP");
    // The stroke cut in half went whole: every key pressed in the macro is released in it.
    int down = 0;
    for (const std::string& entry : entries)
        down += entry.ends_with(" Down") ? 1 : entry.ends_with(" UP") ? -1 : 0;
    EXPECT_EQ(down, 0);
    // Without Auto: Shift, 31 strokes, the release; with Auto: Shift, 126 strokes, the release.
    // Left out: the rest of the strokes typed, and the press that made room.
    const int recordedStrokes = GetParam().autoInterval ? 126 : 31;
    const std::string leftOut = std::to_string((strokes - recordedStrokes) * 2);
    EXPECT_EQ(e.recordingNote("en-US").value_or(""),
              "The keyboard holds at most " + std::to_string(GetParam().limit) +
                  " entries in a macro: the key presses and releases after that were not recorded (" + leftOut +
                  ").\n\nKeys still down when the recording ended were given their release at the end of the "
                  "macro, so that it leaves no key pressed: Left SHIFT.");
}

INSTANTIATE_TEST_SUITE_P(Auto, HeldAtTheLimit, ::testing::Values(LimitCase{false, 127}, LimitCase{true, 254}),
                         [](const auto& shown) { return std::string(shown.param.autoInterval ? "On" : "Off"); });

// ---- The emulation ----

TEST_F(EditorTest, AnEmulationTakesKeysTypedInTurnUpToSix) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Emulation, eventsOf({"Old"}));
    ASSERT_TRUE(e.start(Recording::Emulation));
    type({release(kA)});  // held before Record
    EXPECT_FALSE(last.shown);
    type({press(kA), release(kA), press(kB), release(kB)});
    type({press(kA), press(kA), press(kA)});  // held: once
    EXPECT_FALSE(last.shown);
    type({release(kA)});
    EXPECT_FALSE(last.shown) << "releases add nothing";
    EXPECT_EQ(e.emuRecord().items(), (Names{"A", "B", "A"}));
    for (int vk : {0x43, 0x44, 0x45, 0x46})
        type({press(vk), release(vk)});
    EXPECT_EQ(e.emuRecord().items(), (Names{"A", "B", "A", "C", "D", "E"}));
    EXPECT_EQ(e.emuRecord().count(), KeyAssignmentEditor::kMaxEmulationKeys);
}

TEST_F(EditorTest, AKeyOutsideTheVirtualKeyRangeIsIgnored) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Emulation, eventsOf({"Old"}));
    ASSERT_TRUE(e.start(Recording::Emulation));
    type({DecodedKey{false, 256, 256}, DecodedKey{false, -1, 5}});
    EXPECT_TRUE(e.emuRecord().empty());
}

// ---- The Macro page's editing ----

TEST_F(EditorTest, AutoSetsTheDelaysAsideAndOffBringsThemBack) {
    const Names recorded{"A Down", "<40 ms>", "A UP", "<15 ms>", "B Down"};
    KeyEventList content = eventsOf(recorded);
    content.setCycles(3);
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, content);
    EXPECT_FALSE(e.autoIntervalConfirmation("en-US")) << "turning Auto on loses nothing";
    EXPECT_EQ(e.toggleAutoInterval().countChange, -2);
    EXPECT_EQ(e.macroRecord().items(), (Names{"A Down", "A UP", "B Down"}));
    EXPECT_TRUE(e.macroRecord().isAutoInterval());
    EXPECT_EQ(e.macroRecord().cycles(), 3);
    EXPECT_TRUE(e.macroList().child(0).sameContent(e.macroRecord()));
    EXPECT_FALSE(e.autoIntervalConfirmation("en-US")) << "a short macro fits without Auto";
    EXPECT_EQ(e.toggleAutoInterval().countChange, +2);
    EXPECT_EQ(e.macroRecord().items(), recorded);
    EXPECT_FALSE(e.macroRecord().isAutoInterval());
    EXPECT_TRUE(e.macroList().child(0).sameContent(e.macroRecord()));
}

TEST_F(EditorTest, AMacroAutomaticFromTheStartGetsZeroDelays) {
    KeyEventList content = eventsOf({"A Down", "A UP", "B Down"});
    content.setAutoInterval(true);
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, content);
    e.toggleAutoInterval();
    EXPECT_EQ(e.macroRecord().items(), (Names{"A Down", "<0 ms>", "A UP", "<0 ms>", "B Down"}));
}

TEST_F(EditorTest, AutoOffCutsALongMacroToTheLimitAndSaysSoFirst) {
    KeyEventList content(9);
    for (int i = 0; i < 200; ++i)
        content.append(i % 2 ? "A UP" : "A Down", {});
    content.setAutoInterval(true);
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, content);
    const std::optional<Confirmation> english = e.autoIntervalConfirmation("en-US");
    ASSERT_TRUE(english);
    // 200 events need 399 entries with the delays; 127 fit.
    EXPECT_NE(english->text.find("at most 127 entries"), std::string::npos) << english->text;
    EXPECT_NE(english->text.find("would need 399, so the last 272"), std::string::npos) << english->text;
    EXPECT_EQ(english->yes, "Turn it off");
    EXPECT_EQ(english->no, "Keep it on");
    const std::optional<Confirmation> chinese = e.autoIntervalConfirmation("zh-CN");
    ASSERT_TRUE(chinese);
    EXPECT_NE(chinese->text.find("最多容纳 127 项。此宏将需要 399 项，末尾的 272 项"), std::string::npos) << chinese->text;
    EXPECT_EQ(chinese->no, "保留自动延时");

    const MacroEdit edit = e.toggleAutoInterval();
    EXPECT_EQ(edit.countChange, 127 - 200);
    EXPECT_EQ(edit.cut, 399 - 127);
    EXPECT_EQ(e.macroRecord().count(), KeyAssignmentEditor::kMaxMacroEntries);
    EXPECT_EQ(e.macroRecord().items().back(), "A UP");
}

struct DelayCase {
    const char* entry;
    std::optional<std::string> number;
};

class SelectedDelay : public EditorTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(SelectedDelay, OnlyADelayEntryGivesItsNumber) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, eventsOf({GetParam().entry}));
    EXPECT_EQ(e.selectedDelayText(), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Entries, SelectedDelay,
                         ::testing::Values(DelayCase{"<35 ms>", "35"}, DelayCase{"<0 ms>", "0"},
                                           DelayCase{"<12345 ms>", "12345"}, DelayCase{"A Down", std::nullopt},
                                           DelayCase{"<35 ms", std::nullopt}, DelayCase{"<35> ms", std::nullopt}),
                         [](const auto& shown) { return "Case" + std::to_string(shown.index); });

TEST_F(EditorTest, TheSelectedDelayIsReplacedAndStored) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, eventsOf({"A Down", "<40 ms>", "A UP"}));
    ASSERT_TRUE(e.clickRecordRow(1));
    e.setSelectedDelay(12345);
    EXPECT_EQ(e.macroRecord().items(), (Names{"A Down", "<12345 ms>", "A UP"}));
    EXPECT_EQ(e.macroList().child(0).items(), e.macroRecord().items());
    EXPECT_EQ(e.selectedDelayText(), "12345");

    KeyAssignmentEditor& empty = openWithEntries(KeyMapPage::Macro, KeyEventList(9));
    empty.setSelectedDelay(5);
    EXPECT_TRUE(empty.macroRecord().empty()) << "no entry to replace";
}

struct MouseCase {
    const char* what;
    bool autoInterval;
    Names before;
    int row;
    int command;
    std::optional<int> added;
    Names after;
};

class MouseAction : public EditorTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseAction, ChangesTheRecordAndReportsTheCountChange) {
    const MouseCase& c = GetParam();
    KeyEventList content = eventsOf(c.before);
    content.setAutoInterval(c.autoInterval);
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, content);
    EXPECT_FALSE(e.mouseActionConfirmation(c.command, c.row, "en-US")) << "nothing is cut";
    const std::optional<MacroEdit> edit = e.runMouseAction(c.command, c.row);
    EXPECT_EQ(edit ? std::optional(edit->countChange) : std::nullopt, c.added);
    EXPECT_EQ(e.macroRecord().items(), c.after);
    EXPECT_EQ(e.macroList().child(0).items(), c.after);
}

const Names kPressRelease{"A Down", "<40 ms>", "A UP"};

INSTANTIATE_TEST_SUITE_P(
    Commands, MouseAction,
    ::testing::Values(
        MouseCase{"ClickIsFourEntries", false, kPressRelease, 2, KeyAssignmentEditor::kMenuRightClick, 4,
                  {"A Down", "<40 ms>", "Mouse Key Right", "<0 ms>", "Mouse Key Right", "<0 ms>", "A UP"}},
        MouseCase{"WheelBeforeADelay", false, kPressRelease, 1, KeyAssignmentEditor::kMenuWheelUp, 2,
                  {"A Down", "<0 ms>", "Mouse Wheel Up", "<40 ms>", "A UP"}},
        MouseCase{"MiddleWithAuto", true, {"A Down", "A UP"}, 1, KeyAssignmentEditor::kMenuMiddleRelease, 1,
                  {"A Down", "Mouse Key Middle", "A UP"}},
        MouseCase{"DeleteTakesThePartner", false, kPressRelease, 1, KeyAssignmentEditor::kMenuDelete, -2, {"A Down"}},
        MouseCase{"DeleteTheOnlyEntry", false, {"A Down"}, 0, KeyAssignmentEditor::kMenuDelete, -1, {}},
        MouseCase{"EmptyRow", false, kPressRelease, 3, KeyAssignmentEditor::kMenuLeftPress, std::nullopt, kPressRelease},
        MouseCase{"RowPastTheView", false, kPressRelease, 9, KeyAssignmentEditor::kMenuLeftPress, std::nullopt,
                  kPressRelease},
        MouseCase{"NoCommand", false, kPressRelease, 0, 1134, std::nullopt, kPressRelease},
        MouseCase{"UnusedCommandChangesNothing", false, kPressRelease, 0, 1146, 0, kPressRelease}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, MouseEntriesPastTheLimitAreCutFromTheEndAndSaidFirst) {
    KeyEventList content(9);
    for (int i = 0; i < KeyAssignmentEditor::kMaxMacroEntries; ++i)
        content.append(i % 2 ? "<5 ms>" : "A Down", {});
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, content);
    const std::optional<Confirmation> question = e.mouseActionConfirmation(KeyAssignmentEditor::kMenuLeftClick, 0, "en-US");
    ASSERT_TRUE(question);
    EXPECT_NE(question->text.find("at most 127 entries"), std::string::npos) << question->text;
    EXPECT_NE(question->text.find("cut off the last 4 entries"), std::string::npos) << question->text;
    EXPECT_EQ(question->yes, "Insert");
    EXPECT_EQ(e.macroRecord().count(), KeyAssignmentEditor::kMaxMacroEntries) << "asking changes nothing";
    EXPECT_EQ(e.macroRecord().items().front(), "A Down");

    const std::optional<MacroEdit> edit = e.runMouseAction(KeyAssignmentEditor::kMenuLeftClick, 0);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->countChange, 0);
    EXPECT_EQ(edit->cut, 4);
    EXPECT_EQ(e.macroRecord().count(), KeyAssignmentEditor::kMaxMacroEntries);
    EXPECT_EQ(e.macroRecord().items().front(), "Mouse Key Left");
    EXPECT_EQ(e.macroRecord().items().back(), "A Down") << "the list's own end was cut";
}

TEST_F(EditorTest, OnlyRowsOfTheViewThatHoldAnEntryTakeAMenu) {
    KeyEventList content(9);
    for (int i = 0; i < 20; ++i)
        content.append("A Down", {});
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, content);
    EXPECT_TRUE(e.macroRowHoldsEntry(0));
    EXPECT_TRUE(e.macroRowHoldsEntry(8));
    EXPECT_FALSE(e.macroRowHoldsEntry(9)) << "the view has nine rows";
    EXPECT_FALSE(e.macroRowHoldsEntry(-1));
}

}  // namespace
