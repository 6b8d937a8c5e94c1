// What the key assignment editor keeps of what the user made: OK changes a key only after a
// choice on the page shown, a key's own combination, macro or emulation gets an entry of its
// own, the questions before Clear, Delete and Remove, the delays Auto sets aside, and the
// notes on keys a full record left out.
#include "EditorFixture.h"

namespace {

constexpr int kOldPower = 76;  // the key's setting before the editor opens: Power, Sleep

// ---- OK without a choice keeps the key ----

struct ChoiceCase {
    const char* what;
    KeyMapPage page;
    void (*act)(KeyAssignmentEditor&);
    bool choice;  // the act chooses: OK stores the page
};

class WhatIsAChoice : public EditorTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(WhatIsAChoice, OkChangesTheKeyOnlyAfterOne) {
    const ChoiceCase& c = GetParam();
    const KeyEventList content = eventsOf({"A Down", "<40 ms>", "A UP"});
    config.predefinedCombos = predefined({{"c1", eventsOf({"A", "B"})}, {"c2", eventsOf({"C"})}}, 6);
    config.predefinedMacros = predefined({{"m1", content}, {"m2", eventsOf({"B Down"})}});
    config.predefinedEmulations = predefined({{"e1", eventsOf({"A", "B"})}, {"e2", eventsOf({"C"})}});
    setKey(KeyFunctionKind::Power, kOldPower);
    KeyAssignmentEditor& e = open();
    e.setPage(c.page);
    c.act(e);
    EXPECT_EQ(e.choiceMade(c.page), c.choice);
    e.ok();
    if (c.choice) {
        EXPECT_NE(config.kindOf(kKey, 0), KeyFunctionKind::Power);
    } else {
        EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::Power);
        EXPECT_EQ(config.code[kKey][0], kOldPower);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Acts, WhatIsAChoice,
    ::testing::Values(
        ChoiceCase{"OnlyLooking", KeyMapPage::Macro, [](KeyAssignmentEditor&) {}, false},
        ChoiceCase{"SelectingAnEntry", KeyMapPage::Macro, [](KeyAssignmentEditor& e) { e.clickListRow(1); }, true},
        ChoiceCase{"ClickingTheSelectedEntry", KeyMapPage::Emulation,
                   [](KeyAssignmentEditor& e) { e.clickListRow(0); }, true},
        ChoiceCase{"ClickingAnEmptyRow", KeyMapPage::Macro, [](KeyAssignmentEditor& e) { e.clickListRow(5); }, false},
        ChoiceCase{"ScrollingToAnotherEntry", KeyMapPage::Emulation,
                   [](KeyAssignmentEditor& e) { e.scrollListTo(1); }, true},
        ChoiceCase{"ScrollingTheRecord", KeyMapPage::Macro, [](KeyAssignmentEditor& e) { e.scrollRecordTo(2); }, false},
        ChoiceCase{"SelectingARecordRow", KeyMapPage::Macro, [](KeyAssignmentEditor& e) { e.clickRecordRow(1); },
                   false},
        ChoiceCase{"RenamingAnEntry", KeyMapPage::Macro,
                   [](KeyAssignmentEditor& e) { e.setRowText(kKeyMapMacroListRow, "renamed"); }, false},
        ChoiceCase{"EditingARecordRow", KeyMapPage::Macro,
                   [](KeyAssignmentEditor& e) { e.setRowText(kKeyMapMacroRecordRow, "B Down"); }, true},
        ChoiceCase{"LoopCount", KeyMapPage::Macro, [](KeyAssignmentEditor& e) { e.setValueField(3); }, true},
        ChoiceCase{"EmulationDelay", KeyMapPage::Emulation, [](KeyAssignmentEditor& e) { e.setValueField(80); }, true},
        ChoiceCase{"Auto", KeyMapPage::Macro, [](KeyAssignmentEditor& e) { e.toggleAutoInterval(); }, true},
        ChoiceCase{"ADelay", KeyMapPage::Macro,
                   [](KeyAssignmentEditor& e) {
                       e.clickRecordRow(1);
                       e.setSelectedDelay(5);
                   },
                   true},
        ChoiceCase{"AMouseAction", KeyMapPage::Macro,
                   [](KeyAssignmentEditor& e) { e.runMouseAction(KeyAssignmentEditor::kMenuWheelUp, 0); }, true},
        ChoiceCase{"RecordingAMacro", KeyMapPage::Macro, [](KeyAssignmentEditor& e) { e.start(Recording::Macro); },
                   true},
        ChoiceCase{"New", KeyMapPage::Emulation, [](KeyAssignmentEditor& e) { e.newEntry(); }, true},
        ChoiceCase{"Delete", KeyMapPage::Macro, [](KeyAssignmentEditor& e) { e.deleteEntry(); }, true},
        ChoiceCase{"Clear", KeyMapPage::Emulation, [](KeyAssignmentEditor& e) { e.clear(); }, true},
        ChoiceCase{"ComboMode", KeyMapPage::Single, [](KeyAssignmentEditor& e) { e.toggleSingleMode(); }, true},
        ChoiceCase{"SingleKeyRecordStartedOnly", KeyMapPage::Single,
                   [](KeyAssignmentEditor& e) {
                       e.start(Recording::Single);
                       e.stop();
                   },
                   false},
        ChoiceCase{"SingleKeyTaken", KeyMapPage::Single,
                   [](KeyAssignmentEditor& e) {
                       e.start(Recording::Single);
                       e.captureKey(press(0x42), 0);
                   },
                   true},
        ChoiceCase{"CatalogueEntry", KeyMapPage::Mouse, [](KeyAssignmentEditor& e) { e.clickCatalogueEntry(126); },
                   true},
        ChoiceCase{"CatalogueEntryOnAnotherPage", KeyMapPage::Mouse,
                   [](KeyAssignmentEditor& e) {
                       e.setPage(KeyMapPage::Multimedia);
                       e.clickCatalogueEntry(113);
                       e.setPage(KeyMapPage::Mouse);
                   },
                   false}),
    [](const auto& shown) { return std::string(shown.param.what); });

// ---- A key's own content ----

struct OwnCase {
    KeyFunctionKind kind;
    KeyEventList KeyboardConfiguration::*stored;
    const KeyEventList& (KeyAssignmentEditor::*list)() const;
    const KeyEventList& (KeyAssignmentEditor::*record)() const;
    KeyMapPage page;
};

class OwnEntry : public EditorTest, public ::testing::WithParamInterface<OwnCase> {
protected:
    // As the keyboard gives it back: names without direction, a loop count, a delay.
    static KeyEventList readBack() {
        KeyEventList keys = eventsOf({"A", "<40 ms>", "A"});
        keys.setCycles(2);
        keys.setDelay(55);
        return keys;
    }
};

TEST_P(OwnEntry, AKeyHoldingWhatNoEntryHoldsGetsAnEntryOfItsOwnKeptByOk) {
    const OwnCase& c = GetParam();
    config.*c.stored = predefined({{"first", eventsOf({"B"})}, {"From Keyboard 1", eventsOf({"C"})}});
    const KeyEventList keys = readBack();
    setKey(c.kind, 0, keys);
    KeyAssignmentEditor& e = open();
    EXPECT_EQ(e.page(), c.page);
    const KeyEventList& list = (e.*c.list)();
    EXPECT_EQ(list.items(), (Names{"first", "From Keyboard 1", "From Keyboard 2"}));
    EXPECT_EQ(list.selectedIndex(), 2);
    EXPECT_TRUE(list.child(2).sameContent(keys));
    EXPECT_TRUE((e.*c.record)().sameContent(keys));

    config.markSaved();
    e.ok();
    EXPECT_EQ(config.kindOf(kKey, 0), c.kind);
    EXPECT_TRUE(config.events[kKey][0].sameContent(keys));
    EXPECT_FALSE(config.hasUnsavedChanges()) << "a look changes nothing, the lists neither";
}

struct KeepCase {
    const char* what;
    void (*act)(KeyAssignmentEditor&);
};

class OwnEntryKept : public EditorTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(OwnEntryKept, InTheListOnceChosenOrNamed) {
    config.predefinedMacros = predefined({{"first", eventsOf({"B Down"})}, {"second", eventsOf({"C Down"})}});
    config.predefinedMacros.setView(0, 1);
    setKey(KeyFunctionKind::Macro, 0, eventsOf({"A", "<40 ms>", "A"}));
    KeyAssignmentEditor& e = open();
    GetParam().act(e);
    e.ok();
    EXPECT_EQ(config.predefinedMacros.count(), 3);
    EXPECT_TRUE(config.predefinedMacros.child(2).sameContent(eventsOf({"A", "<40 ms>", "A"})));

    // Opened again, the entry that holds it is selected; no second one is made.
    KeyAssignmentEditor& again = open();
    EXPECT_EQ(again.macroList().count(), 3);
    EXPECT_EQ(again.macroList().selectedIndex(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OwnEntryKept,
    ::testing::Values(KeepCase{"Chosen", [](KeyAssignmentEditor& e) { e.clickListRow(2); }},
                      KeepCase{"LoopCountSet", [](KeyAssignmentEditor& e) { e.setValueField(1); }},
                      KeepCase{"Renamed", [](KeyAssignmentEditor& e) { e.setRowText(kKeyMapMacroListRow + 2, "Mine"); }}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, WithoutAChoiceTheListKeepsItsSelectionAndOtherEditsButNotTheOwnEntry) {
    config.predefinedMacros = predefined({{"first", eventsOf({"B Down"})}, {"second", eventsOf({"C Down"})}});
    config.predefinedMacros.setView(0, 1);
    setKey(KeyFunctionKind::Macro, 0, eventsOf({"A"}));
    KeyAssignmentEditor& e = open();
    e.setRowText(kKeyMapMacroListRow, "renamed");
    e.ok();
    EXPECT_EQ(config.predefinedMacros.items(), (Names{"renamed", "second"}));
    EXPECT_EQ(config.predefinedMacros.selectedIndex(), 1);
}

TEST_P(OwnEntry, IsNamedInTheLanguageShown) {
    const OwnCase& c = GetParam();
    config.language = "zh-CN";
    setKey(c.kind, 0, readBack());
    EXPECT_EQ((open().*c.list)().items(), Names{"来自键盘1"});
}

TEST_P(OwnEntry, AKeyWithNothingRecordedAddsNoEntry) {
    const OwnCase& c = GetParam();
    config.*c.stored = predefined({{"first", eventsOf({"B"})}});
    setKey(c.kind, 0, KeyEventList(9));
    EXPECT_EQ((open().*c.list)().count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OwnEntry,
    ::testing::Values(OwnCase{KeyFunctionKind::Combo, &KeyboardConfiguration::predefinedCombos,
                              &KeyAssignmentEditor::comboList, &KeyAssignmentEditor::comboRecord, KeyMapPage::Single},
                      OwnCase{KeyFunctionKind::Macro, &KeyboardConfiguration::predefinedMacros,
                              &KeyAssignmentEditor::macroList, &KeyAssignmentEditor::macroRecord, KeyMapPage::Macro},
                      OwnCase{KeyFunctionKind::Emulation, &KeyboardConfiguration::predefinedEmulations,
                              &KeyAssignmentEditor::emuList, &KeyAssignmentEditor::emuRecord, KeyMapPage::Emulation}),
    [](const auto& shown) { return "Kind" + std::to_string(static_cast<int>(shown.param.kind)); });

// The keyboard keeps a macro's keys without their direction: an entry recorded as "A Down"
// holds what reads back as "A". Anything else that differs makes the key's content its own.
struct MatchCase {
    const char* what;
    Names entry;
    Names key;
    int keyCycles;
    bool matches;
};

class MatchOnTheKeyboard : public EditorTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchOnTheKeyboard, SelectsTheRecordedEntryForWhatReadsBack) {
    const MatchCase& c = GetParam();
    const KeyEventList entry = eventsOf(c.entry);
    KeyEventList key = eventsOf(c.key);
    key.setCycles(c.keyCycles);
    config.predefinedMacros = predefined({{"other", eventsOf({"Z Down"})}, {"recorded", entry}});
    setKey(KeyFunctionKind::Macro, 0, key);
    const KeyAssignmentEditor& e = open();
    EXPECT_EQ(e.macroList().count(), c.matches ? 2 : 3);
    EXPECT_EQ(e.macroList().selectedIndex(), c.matches ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Macros, MatchOnTheKeyboard,
    ::testing::Values(
        MatchCase{"Same", {"A Down", "<40 ms>", "A UP"}, {"A Down", "<40 ms>", "A UP"}, 1, true},
        MatchCase{"ReadBack", {"A Down", "<40 ms>", "A UP"}, {"A", "<40 ms>", "A"}, 1, true},
        MatchCase{"KeyNamedDown", {"Page Down Down", "Page Down UP"}, {"Page Down", "Page Down"}, 1, true},
        MatchCase{"OtherDelay", {"A Down", "<40 ms>", "A UP"}, {"A", "<41 ms>", "A"}, 1, false},
        MatchCase{"OtherKey", {"A Down", "<40 ms>", "A UP"}, {"A", "<40 ms>", "B"}, 1, false},
        MatchCase{"DownIsNotUp", {"A Down", "<40 ms>", "A UP"}, {"A UP", "<40 ms>", "A Down"}, 1, false},
        MatchCase{"OtherLoopCount", {"A Down"}, {"A"}, 2, false},
        MatchCase{"Longer", {"A Down"}, {"A", "<5 ms>", "A"}, 1, false}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, AReadBackMacroLookedAtElsewhereIsKeptExactly) {
    config.predefinedMacros = predefined({{"m", eventsOf({"B Down", "<10 ms>", "B UP"})}});
    KeyEventList key = eventsOf({"A", "<40 ms>", "A"});
    setKey(KeyFunctionKind::Macro, 0, key);
    KeyAssignmentEditor& e = open();
    e.setPage(KeyMapPage::Single);
    e.setPage(KeyMapPage::Multimedia);
    e.setPage(KeyMapPage::Macro);
    e.ok();
    EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::Macro);
    EXPECT_EQ(config.events[kKey][0].items(), key.items());
}

// ---- Questions before Clear, Delete and Remove ----

struct QuestionCase {
    const char* what;
    KeyMapPage page;
    bool comboMode;
    const char* language;
    const char* clearText;   // a part of Clear's question; null: none asked
    const char* deleteText;  // a part of Delete's question; null: none asked
    const char* deleteYes;
};

class Questions : public EditorTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(Questions, NameWhatGoesInTheLanguageShown) {
    const QuestionCase& c = GetParam();
    for (KeyEventList* list : {&config.predefinedCombos, &config.predefinedMacros, &config.predefinedEmulations})
        *list = predefined({{"Copy", eventsOf({"A"})}, {"", eventsOf({"B"})}, {"Paste", eventsOf({"C"})}});
    KeyAssignmentEditor& e = open();
    e.setPage(c.page);
    if (c.comboMode)
        e.toggleSingleMode();
    const std::optional<Confirmation> clear = e.clearConfirmation(c.language);
    ASSERT_EQ(clear.has_value(), c.clearText != nullptr);
    if (clear) {
        EXPECT_NE(clear->text.find(c.clearText), std::string::npos) << clear->text;
    }
    const std::optional<Confirmation> remove = e.deleteConfirmation(c.language);
    ASSERT_EQ(remove.has_value(), c.deleteText != nullptr);
    if (remove) {
        EXPECT_NE(remove->text.find(c.deleteText), std::string::npos) << remove->text;
        EXPECT_EQ(remove->yes, c.deleteYes);
        // The entry without a name is named as such.
        ASSERT_EQ(e.clickListRow(1), ListRowClick::Selected);
        const std::optional<Confirmation> unnamed = e.deleteConfirmation(c.language);
        ASSERT_TRUE(unnamed);
        EXPECT_NE(unnamed->text.find(std::string(c.language) == "zh-CN" ? "“（未命名）”" : "“(unnamed)”"),
                  std::string::npos)
            << unnamed->text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Questions,
    ::testing::Values(
        QuestionCase{"ComboEnglish", KeyMapPage::Single, true, "en-US",
                     "every entry of the Combo List (3 in all), not only the selected one",
                     "Delete the combination “Copy” from the Combo List?", "Delete"},
        QuestionCase{"ComboChinese", KeyMapPage::Single, true, "zh-CN", "组合键列表中的全部条目（共 3 个）",
                     "删除组合键“Copy”", "删除"},
        QuestionCase{"UniquesClearsTheListButDeletesNothing", KeyMapPage::Single, false, "en-US",
                     "Combo List (3 in all)", nullptr, nullptr},
        QuestionCase{"MacroEnglish", KeyMapPage::Macro, false, "en-US",
                     "every entry of the Macro List (3 in all), not only the selected one",
                     "Remove the macro “Copy” from the Macro List?", "Remove"},
        QuestionCase{"MacroChinese", KeyMapPage::Macro, false, "zh-CN", "宏列表中的全部条目（共 3 个）",
                     "从宏列表中删除宏“Copy”", "删除"},
        QuestionCase{"EmulationEnglish", KeyMapPage::Emulation, false, "en-US", "Emu List (3 in all)",
                     "Remove the emulation “Copy” from the Emu List?", "Remove"},
        QuestionCase{"EmulationChinese", KeyMapPage::Emulation, false, "zh-CN", "模拟击键列表中的全部条目（共 3 个）",
                     "删除模拟击键“Copy”", "删除"},
        QuestionCase{"CataloguePageAsksNothing", KeyMapPage::Mouse, false, "en-US", nullptr, nullptr, nullptr}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, AnEmptyListIsClearedAndDeletedWithoutAQuestion) {
    for (KeyMapPage page : {KeyMapPage::Single, KeyMapPage::Macro, KeyMapPage::Emulation}) {
        KeyAssignmentEditor& e = open();
        e.setPage(page);
        if (page == KeyMapPage::Single)
            e.toggleSingleMode();
        EXPECT_FALSE(e.clearConfirmation("en-US")) << static_cast<int>(page);
        EXPECT_FALSE(e.deleteConfirmation("en-US")) << static_cast<int>(page);
    }
}

TEST_F(EditorTest, AQuestionsButtonsAreTheActionAndCancel) {
    config.predefinedMacros = predefined({{"m", eventsOf({"A Down"})}});
    KeyAssignmentEditor& e = open();
    e.setPage(KeyMapPage::Macro);
    const std::optional<Confirmation> english = e.clearConfirmation("en-US");
    ASSERT_TRUE(english);
    EXPECT_EQ(english->yes, "Clear");
    EXPECT_EQ(english->no, "Cancel");
    const std::optional<Confirmation> chinese = e.clearConfirmation("zh-CN");
    ASSERT_TRUE(chinese);
    EXPECT_EQ(chinese->yes, "清空");
    EXPECT_EQ(chinese->no, "取消");
}

// ---- The delays Auto sets aside ----

struct AsideCase {
    const char* what;
    void (*editWithAuto)(KeyAssignmentEditor&);
    Names afterAutoOff;
};

class DelaysSetAside : public EditorTest, public ::testing::WithParamInterface<AsideCase> {};

TEST_P(DelaysSetAside, ComeBackBetweenTheEventsTheyStoodBetween) {
    config.predefinedMacros = predefined({{"m", eventsOf({"A Down", "<40 ms>", "A UP", "<15 ms>", "B Down", "<7 ms>", "B UP"})},
                                          {"other", eventsOf({"C Down", "<9 ms>", "C UP"})}});
    KeyAssignmentEditor& e = open();
    e.setPage(KeyMapPage::Macro);
    e.toggleAutoInterval();
    GetParam().editWithAuto(e);
    e.toggleAutoInterval();
    EXPECT_EQ(e.macroRecord().items(), GetParam().afterAutoOff);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DelaysSetAside,
    ::testing::Values(
        AsideCase{"None", [](KeyAssignmentEditor&) {}, {"A Down", "<40 ms>", "A UP", "<15 ms>", "B Down", "<7 ms>", "B UP"}},
        AsideCase{"MouseEntryInserted",
                  [](KeyAssignmentEditor& e) { e.runMouseAction(KeyAssignmentEditor::kMenuWheelUp, 1); },
                  {"A Down", "<40 ms>", "Mouse Wheel Up", "<0 ms>", "A UP", "<15 ms>", "B Down", "<7 ms>", "B UP"}},
        AsideCase{"ClickInsertedFirst",
                  [](KeyAssignmentEditor& e) { e.runMouseAction(KeyAssignmentEditor::kMenuLeftClick, 0); },
                  {"Mouse Key Left", "<0 ms>", "Mouse Key Left", "<0 ms>", "A Down", "<40 ms>", "A UP", "<15 ms>",
                   "B Down", "<7 ms>", "B UP"}},
        AsideCase{"EventDeleted",
                  [](KeyAssignmentEditor& e) { e.runMouseAction(KeyAssignmentEditor::kMenuDelete, 1); },
                  {"A Down", "<40 ms>", "B Down", "<7 ms>", "B UP"}},
        AsideCase{"LastEventDeleted",
                  [](KeyAssignmentEditor& e) { e.runMouseAction(KeyAssignmentEditor::kMenuDelete, 3); },
                  {"A Down", "<40 ms>", "A UP", "<15 ms>", "B Down"}},
        AsideCase{"AnotherEntryLookedAt",
                  [](KeyAssignmentEditor& e) {
                      e.clickListRow(1);
                      e.toggleAutoInterval();  // the other entry's own Auto, which has nothing to restore
                      e.clickListRow(0);
                  },
                  {"A Down", "<40 ms>", "A UP", "<15 ms>", "B Down", "<7 ms>", "B UP"}},
        AsideCase{"RecordedAgain",
                  [](KeyAssignmentEditor& e) {
                      e.start(Recording::Macro);
                      e.captureKey(press(kA), 0);
                      e.captureKey(release(kA), 30);
                      e.stop();
                  },
                  {"A Down", "<0 ms>", "A UP"}}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, DelaysSetAsideStayWithTheirEntryWhenAnEntryBeforeItGoes) {
    config.predefinedMacros = predefined({{"first", eventsOf({"A Down", "<40 ms>", "A UP"})},
                                          {"second", eventsOf({"B Down", "<25 ms>", "B UP"})}});
    KeyAssignmentEditor& e = open();
    e.setPage(KeyMapPage::Macro);
    e.toggleAutoInterval();
    ASSERT_EQ(e.clickListRow(1), ListRowClick::Selected);
    e.toggleAutoInterval();
    ASSERT_EQ(e.clickListRow(0), ListRowClick::Selected);
    ASSERT_TRUE(e.deleteEntry());
    ASSERT_EQ(e.macroList().items(), Names{"second"});
    e.toggleAutoInterval();
    EXPECT_EQ(e.macroRecord().items(), (Names{"B Down", "<25 ms>", "B UP"}));
}

// ---- Keys a full record left out ----

struct LimitNoteCase {
    const char* what;
    KeyMapPage page;
    Recording kind;
    int keys;  // different keys pressed and released one after another
    const char* language;
    const char* note;  // null: none
};

class LimitNote : public EditorTest, public ::testing::WithParamInterface<LimitNoteCase> {};

TEST_P(LimitNote, SaysHowManyKeysWereLeftOut) {
    const LimitNoteCase& c = GetParam();
    KeyAssignmentEditor& e = openWithEntries(c.page, KeyEventList(9));
    ASSERT_TRUE(e.start(c.kind));
    for (int i = 0; i < c.keys; ++i)
        type({press(kA + i % 26), release(kA + i % 26)}, 5);
    EXPECT_FALSE(e.recordingNote(c.language)) << "not while it records";
    e.stop();
    const std::optional<std::string> note = e.recordingNote(c.language);
    ASSERT_EQ(note.has_value(), c.note != nullptr);
    if (note) {
        EXPECT_EQ(*note, c.note);
    }
    ASSERT_TRUE(e.start(c.kind));
    e.stop();
    EXPECT_FALSE(e.recordingNote(c.language)) << "a new recording starts afresh";
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, LimitNote,
    ::testing::Values(
        LimitNoteCase{"ComboFits", KeyMapPage::Single, Recording::Combo, 6, "en-US", nullptr},
        LimitNoteCase{"ComboFull", KeyMapPage::Single, Recording::Combo, 8, "en-US",
                      "A combination holds at most 6 keys: the keys pressed after that were not recorded (2)."},
        LimitNoteCase{"EmulationFull", KeyMapPage::Emulation, Recording::Emulation, 7, "zh-CN",
                      "一个模拟击键最多包含 6 个按键，之后按下的按键未被录制（1 个）。"},
        LimitNoteCase{"MacroFits", KeyMapPage::Macro, Recording::Macro, 32, "en-US", nullptr},
        // 32 strokes are 64 events: 127 entries hold 64 events with the delays between them.
        LimitNoteCase{"MacroFull", KeyMapPage::Macro, Recording::Macro, 34, "en-US",
                      "The keyboard holds at most 127 entries in a macro: the key presses and releases after that "
                      "were not recorded (4)."}),
    [](const auto& shown) { return std::string(shown.param.what); });

}  // namespace
