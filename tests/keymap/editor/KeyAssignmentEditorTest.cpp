// The key assignment editor's pages and lists without a dialog: the page it starts on, what
// OK writes, Clear, New and Delete, the rows of the lists and the number field.
#include "EditorFixture.h"

namespace {

// ---- The page the editor starts on ----

struct StartCase {
    const char* what;
    int kind;  // as stored
    int code;
    KeyMapPage page;
    bool singleMode;
};

class StartPage : public EditorTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPage, FollowsTheKeysKindAndTakesItsCode) {
    const StartCase& c = GetParam();
    config.kind[kKey][0] = c.kind;
    config.code[kKey][0] = c.code;
    const KeyAssignmentEditor& e = open();
    EXPECT_EQ(e.page(), c.page);
    EXPECT_EQ(e.singleMode(), c.singleMode);
    EXPECT_EQ(e.singleKeyCode(), c.kind == 1 ? config.catalogue.hostCodeOf(c.code) : -1);
    for (KeyMapPage p : {KeyMapPage::Multimedia, KeyMapPage::Mouse, KeyMapPage::Function, KeyMapPage::Power})
        EXPECT_EQ(e.chosenCode(p), p == c.page ? c.code : -1) << "page " << static_cast<int>(p);
    EXPECT_EQ(e.recording(), Recording::None);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StartPage,
    ::testing::Values(StartCase{"NotSet", 0, 0, KeyMapPage::Single, true},
                      StartCase{"Single", 1, 43, KeyMapPage::Single, true},
                      StartCase{"Combo", 2, 0, KeyMapPage::Single, false},
                      StartCase{"Macro", 3, 0, KeyMapPage::Macro, true},
                      StartCase{"Emulation", 4, 0, KeyMapPage::Emulation, true},
                      StartCase{"Multimedia", 5, 113, KeyMapPage::Multimedia, true},
                      StartCase{"Mouse", 6, 126, KeyMapPage::Mouse, true},
                      StartCase{"Function", 7, 157, KeyMapPage::Function, true},
                      StartCase{"Power", 8, 76, KeyMapPage::Power, true},
                      StartCase{"KindOutOfRange", 42, 113, KeyMapPage::Single, true}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, StartsOnTheLevelShownAndNotOnTheOther) {
    config.kind[kKey][1] = static_cast<int>(KeyFunctionKind::Power);
    config.code[kKey][1] = 76;
    EXPECT_EQ(open().page(), KeyMapPage::Single);
    config.currentLevel = 1;
    EXPECT_EQ(open().page(), KeyMapPage::Power);
}

TEST_F(EditorTest, AKeyOutsideTheTablesStartsOnTheFirstPage) {
    config.currentKey = 200;
    config.currentLevel = 3;
    const KeyAssignmentEditor& e = open();
    EXPECT_EQ(e.page(), KeyMapPage::Single);
    EXPECT_TRUE(e.singleMode());
    EXPECT_EQ(e.singleKeyCode(), -1);
}

// The key's own combination, macro or emulation is selected among the entries, its content in
// the record list; when no entry holds it, it gets an entry of its own (KeepingTest).
TEST_F(EditorTest, EachListSelectsTheKeysOwnEntry) {
    const KeyEventList own = eventsOf({"Left CONTROL", "C"});
    struct Case {
        KeyFunctionKind kind;
        const KeyEventList& (KeyAssignmentEditor::*list)() const;
        const KeyEventList& (KeyAssignmentEditor::*record)() const;
    };
    const Case cases[] = {
        {KeyFunctionKind::Combo, &KeyAssignmentEditor::comboList, &KeyAssignmentEditor::comboRecord},
        {KeyFunctionKind::Macro, &KeyAssignmentEditor::macroList, &KeyAssignmentEditor::macroRecord},
        {KeyFunctionKind::Emulation, &KeyAssignmentEditor::emuList, &KeyAssignmentEditor::emuRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        for (KeyEventList* stored : {&config.predefinedCombos, &config.predefinedMacros, &config.predefinedEmulations}) {
            *stored = predefined({{"first", eventsOf({"A"})}, {"own", own}, {"last", eventsOf({"B"})}});
            stored->setView(0, 2);
        }
        setKey(c.kind, 0, own);
        const KeyAssignmentEditor& e = open();
        EXPECT_EQ((e.*c.list)().selectedIndex(), 1);
        EXPECT_TRUE((e.*c.record)().sameContent(own));

    }
}

TEST_F(EditorTest, AListStoredWithASelectionOpensOnIt) {
    config.predefinedMacros = predefined({{"a", eventsOf({"A Down"})}, {"b", eventsOf({"B Down"})}});
    config.predefinedMacros.setView(0, 1);
    const KeyAssignmentEditor& e = open();
    EXPECT_EQ(e.macroList().selectedIndex(), 1);
    EXPECT_EQ(e.macroList().sizeOfView(), KeyboardConfiguration::kMacroViewRows);
    EXPECT_EQ(e.macroRecord().items(), Names{"B Down"});
    EXPECT_EQ(e.comboList().sizeOfView(), KeyboardConfiguration::kComboViewRows);
}

// ---- OK ----

struct OkCase {
    const char* what;
    void (*edit)(KeyAssignmentEditor&);
    int kind;  // what the key holds afterwards
    int code;
};

class OkWritesThePageShown : public EditorTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkWritesThePageShown, KindAndCode) {
    const OkCase& c = GetParam();
    setKey(KeyFunctionKind::Single, 43);  // an old setting to replace
    KeyAssignmentEditor& e = open();
    c.edit(e);
    e.ok();
    EXPECT_EQ(config.kind[kKey][0], c.kind);
    if (c.kind != 0) {
        EXPECT_EQ(config.code[kKey][0], c.code);
    }
    EXPECT_EQ(config.kind[kKey][1], 0) << "the other level stays";
}

void choose(KeyAssignmentEditor& e, KeyMapPage page, int code) {
    e.setPage(page);
    e.clickCatalogueEntry(code);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, OkWritesThePageShown,
    ::testing::Values(
        OkCase{"SingleKept", [](KeyAssignmentEditor&) {}, 1, 43},
        OkCase{"Multimedia", [](KeyAssignmentEditor& e) { choose(e, KeyMapPage::Multimedia, 113); }, 5, 113},
        OkCase{"Mouse", [](KeyAssignmentEditor& e) { choose(e, KeyMapPage::Mouse, 199); }, 6, 199},
        OkCase{"Function", [](KeyAssignmentEditor& e) { choose(e, KeyMapPage::Function, 157); }, 7, 157},
        OkCase{"Power", [](KeyAssignmentEditor& e) { choose(e, KeyMapPage::Power, 76); }, 8, 76},
        OkCase{"SecondChoiceWins",
               [](KeyAssignmentEditor& e) {
                   choose(e, KeyMapPage::Power, 76);
                   e.clickCatalogueEntry(77);
               },
               8, 77},
        OkCase{"UndoneChoiceClearsTheKey",
               [](KeyAssignmentEditor& e) {
                   choose(e, KeyMapPage::Multimedia, 113);
                   e.clickCatalogueEntry(113);
               },
               0, 0},
        OkCase{"APageOnlyLookedAtKeepsTheKey",
               [](KeyAssignmentEditor& e) {
                   choose(e, KeyMapPage::Multimedia, 113);
                   e.setPage(KeyMapPage::Mouse);
               },
               1, 43},
        OkCase{"BackOnThePageChosenOn",
               [](KeyAssignmentEditor& e) {
                   choose(e, KeyMapPage::Multimedia, 113);
                   e.setPage(KeyMapPage::Mouse);
                   e.setPage(KeyMapPage::Multimedia);
               },
               5, 113},
        OkCase{"EmptyCataloguePageKeepsTheKey", [](KeyAssignmentEditor& e) { e.setPage(KeyMapPage::Power); }, 1, 43},
        OkCase{"ClearedSingleKeyClearsTheKey", [](KeyAssignmentEditor& e) { e.clear(); }, 0, 0},
        OkCase{"ClearedCataloguePageClearsTheKey",
               [](KeyAssignmentEditor& e) {
                   e.setPage(KeyMapPage::Power);
                   e.clear();
               },
               0, 0},
        OkCase{"ComboModeWithoutEntriesClearsTheKey", [](KeyAssignmentEditor& e) { e.toggleSingleMode(); }, 0, 0},
        OkCase{"EmptyMacroPageKeepsTheKey", [](KeyAssignmentEditor& e) { e.setPage(KeyMapPage::Macro); }, 1, 43},
        OkCase{"NewEmptyMacroClearsTheKey",
               [](KeyAssignmentEditor& e) {
                   e.setPage(KeyMapPage::Macro);
                   e.newEntry();
               },
               0, 0},
        OkCase{"EmptyEmulationPageKeepsTheKey", [](KeyAssignmentEditor& e) { e.setPage(KeyMapPage::Emulation); }, 1, 43}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, OkGivesASingleKeyWithoutKeyboardCodeNothing) {
    setKey(KeyFunctionKind::Single, 0);
    KeyAssignmentEditor& e = open();
    e.toggleSingleMode();
    e.toggleSingleMode();  // Uniques chosen again
    e.ok();
    EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::NotSet);
}

struct EventsCase {
    KeyMapPage page;
    bool comboMode;
    KeyFunctionKind kind;
};

class OkWritesTheSelectedEntry : public EditorTest, public ::testing::WithParamInterface<EventsCase> {};

TEST_P(OkWritesTheSelectedEntry, AndOnlyThePagesList) {
    const EventsCase& c = GetParam();
    const KeyEventList content = eventsOf({"Left CONTROL", "C"});
    config.predefinedCombos = predefined({{"a", eventsOf({"A"})}, {"c", content}}, 6);
    config.predefinedMacros = predefined({{"a", eventsOf({"A Down"})}, {"m", content}});
    config.predefinedEmulations = predefined({{"a", eventsOf({"A"})}, {"e", content}});
    KeyAssignmentEditor& e = open();
    // An edit of every list; only the one of the page shown is stored.
    for (KeyMapPage p : {KeyMapPage::Single, KeyMapPage::Macro, KeyMapPage::Emulation}) {
        e.setPage(p);
        if (p == KeyMapPage::Single)
            e.toggleSingleMode();
        ASSERT_EQ(e.clickListRow(1), ListRowClick::Selected);
        ASSERT_TRUE(e.newEntry());
        if (p == KeyMapPage::Single)
            e.toggleSingleMode();
    }
    e.setPage(c.page);
    if (c.comboMode)
        e.toggleSingleMode();
    ASSERT_EQ(e.clickListRow(1), ListRowClick::Selected);
    e.ok();
    EXPECT_EQ(config.kindOf(kKey, 0), c.kind);
    EXPECT_TRUE(config.events[kKey][0].sameContent(content));
    const KeyEventList* stored[] = {&config.predefinedCombos, &config.predefinedMacros, &config.predefinedEmulations};
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(stored[p - 1]->count(), p == static_cast<int>(c.page) ? 3 : 2) << "list of page " << p;
}

INSTANTIATE_TEST_SUITE_P(Lists, OkWritesTheSelectedEntry,
                         ::testing::Values(EventsCase{KeyMapPage::Single, true, KeyFunctionKind::Combo},
                                           EventsCase{KeyMapPage::Macro, false, KeyFunctionKind::Macro},
                                           EventsCase{KeyMapPage::Emulation, false, KeyFunctionKind::Emulation}),
                         [](const auto& shown) { return "Page" + std::to_string(static_cast<int>(shown.param.page)); });

TEST_F(EditorTest, OkInUniquesModeStoresTheCombinationsListButNotAnEntry) {
    config.predefinedCombos = predefined({{"c", eventsOf({"A", "B"})}}, 6);
    setKey(KeyFunctionKind::Single, 43);
    KeyAssignmentEditor& e = open();
    e.ok();
    EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::Single);
    EXPECT_EQ(config.predefinedCombos.count(), 1);
}

class FnRule : public EditorTest, public ::testing::WithParamInterface<int> {};

TEST_P(FnRule, FnGoesOnBothLevelsOtherFunctionsOnlyOnTheCurrentOne) {
    const int level = GetParam();
    const int other = 1 - level;
    config.currentLevel = level;
    config.kind[kKey][other] = static_cast<int>(KeyFunctionKind::Multimedia);
    config.code[kKey][other] = 113;

    KeyAssignmentEditor& dpi = open();
    choose(dpi, KeyMapPage::Function, 157);
    dpi.ok();
    EXPECT_EQ(config.kindOf(kKey, level), KeyFunctionKind::Function);
    EXPECT_EQ(config.kindOf(kKey, other), KeyFunctionKind::Multimedia);
    EXPECT_EQ(config.code[kKey][other], 113);

    KeyAssignmentEditor& fn = open();
    choose(fn, KeyMapPage::Function, KeyAssignmentEditor::kFnCode);
    fn.ok();
    for (int l : {0, 1}) {
        EXPECT_EQ(config.kindOf(kKey, l), KeyFunctionKind::Function) << "level " << l;
        EXPECT_EQ(config.code[kKey][l], KeyAssignmentEditor::kFnCode) << "level " << l;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FnRule, ::testing::Values(0, 1));

TEST_F(EditorTest, OkForAKeyOutsideTheTablesStoresOnlyTheList) {
    config.currentKey = 200;
    config.currentLevel = 3;
    config.predefinedMacros = predefined({{"m", eventsOf({"A Down"})}});
    KeyAssignmentEditor& e = open();
    e.setPage(KeyMapPage::Macro);
    ASSERT_TRUE(e.newEntry());
    e.ok();
    for (int key = 0; key < kKeyRows; ++key)
        ASSERT_EQ(config.kind[key][0] + config.kind[key][1], 0) << key;
    EXPECT_EQ(config.predefinedMacros.count(), 2);

    choose(e, KeyMapPage::Function, KeyAssignmentEditor::kFnCode);
    e.ok();  // FN's other level is outside the tables too
    for (int key = 0; key < kKeyRows; ++key)
        ASSERT_EQ(config.kind[key][0] + config.kind[key][1], 0) << key;
}

// ---- Clear ----

class ClearEmptiesThePage : public EditorTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClearEmptiesThePage, AndNothingElse) {
    const KeyMapPage page = KeyMapPage(GetParam());
    const KeyEventList two = predefined({{"a", eventsOf({"A"})}, {"b", eventsOf({"B"})}});
    config.predefinedCombos = two;
    config.predefinedMacros = two;
    config.predefinedEmulations = two;
    setKey(KeyFunctionKind::Single, 43);
    KeyAssignmentEditor& e = open();
    const std::pair<KeyMapPage, int> choices[] = {
        {KeyMapPage::Multimedia, 113}, {KeyMapPage::Mouse, 126}, {KeyMapPage::Function, 157}, {KeyMapPage::Power, 76}};
    for (const auto& [p, code] : choices)
        choose(e, p, code);
    e.setPage(page);
    e.clear();

    const KeyEventList* lists[] = {&e.comboList(), &e.macroList(), &e.emuList()};
    const KeyEventList* records[] = {&e.comboRecord(), &e.macroRecord(), &e.emuRecord()};
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(lists[p - 1]->count(), p == GetParam() ? 0 : 2) << "list of page " << p;
        EXPECT_EQ(records[p - 1]->empty(), p == GetParam()) << "record of page " << p;
    }
    EXPECT_EQ(e.singleKeyCode() < 0, page == KeyMapPage::Single);
    for (const auto& [p, code] : choices)
        EXPECT_EQ(e.chosenCode(p), p == page ? -1 : code) << "page " << static_cast<int>(p);
}

INSTANTIATE_TEST_SUITE_P(Pages, ClearEmptiesThePage, ::testing::Range(1, 8));

// ---- New and Delete ----

struct RefusalCase {
    const char* what;
    KeyMapPage page;
    bool comboMode;
    bool allowed;
};

class NewAndDeleteWhere : public EditorTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(NewAndDeleteWhere, OnlyOnListPagesAndCombinationsInComboMode) {
    const RefusalCase& c = GetParam();
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, eventsOf({"A"}));
    e.setPage(c.page);
    if (c.comboMode)
        e.toggleSingleMode();
    const int before = e.pageList() ? e.pageList()->count() : 0;
    EXPECT_EQ(e.newEntry(), c.allowed);
    EXPECT_EQ(e.pageList() ? e.pageList()->count() : 0, before + (c.allowed ? 1 : 0));
    EXPECT_EQ(e.deleteEntry(), c.allowed);
    EXPECT_EQ(e.deleteEntry(), c.allowed);
    EXPECT_FALSE(e.deleteEntry()) << "the list is empty";
    EXPECT_EQ(e.pageList() ? e.pageList()->count() : 0, c.allowed ? 0 : before);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, NewAndDeleteWhere,
    ::testing::Values(RefusalCase{"Uniques", KeyMapPage::Single, false, false},
                      RefusalCase{"Combo", KeyMapPage::Single, true, true},
                      RefusalCase{"Macro", KeyMapPage::Macro, false, true},
                      RefusalCase{"Emulation", KeyMapPage::Emulation, false, true},
                      RefusalCase{"Mouse", KeyMapPage::Mouse, false, false}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, NewAppendsAnUnnamedEntryAndSelectsIt) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Emulation, eventsOf({"A"}));
    ASSERT_TRUE(e.newEntry());
    EXPECT_EQ(e.emuList().items(), (Names{"e", ""}));
    EXPECT_EQ(e.emuList().selectedIndex(), 1);
    EXPECT_TRUE(e.emuRecord().empty());
    EXPECT_EQ(e.emuRecord().delay(), KeyEventList::kDefaultDelay);
}

struct NameCase {
    const char* language;
    KeyMapPage page;
    Names existing;
    std::optional<std::string> proposed;
};

class ProposedName : public EditorTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ProposedName, IsTheFirstNumberNoEntryHas) {
    const NameCase& c = GetParam();
    for (KeyEventList* list : {&config.predefinedCombos, &config.predefinedMacros, &config.predefinedEmulations}) {
        *list = KeyEventList(9);
        for (const std::string& name : c.existing)
            list->append(name, {});
    }
    KeyAssignmentEditor& e = open();
    e.setPage(c.page);
    EXPECT_EQ(e.proposedEntryName(c.language), c.proposed);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProposedName,
    ::testing::Values(NameCase{"en-US", KeyMapPage::Macro, {}, "New Macro 1"},
                      NameCase{"en-US", KeyMapPage::Macro, {"New Macro 1", "New Macro 3"}, "New Macro 2"},
                      NameCase{"en-US", KeyMapPage::Macro, {"New Macro 2", "New Macro 1"}, "New Macro 3"},
                      NameCase{"en-US", KeyMapPage::Emulation, {"New Emu 1"}, "New Emu 2"},
                      NameCase{"en-US", KeyMapPage::Single, {"New Macro 1"}, "New Combo 1"},
                      NameCase{"zh-CN", KeyMapPage::Macro, {"宏定义1"}, "宏定义2"},
                      NameCase{"zh-CN", KeyMapPage::Single, {}, "组合键1"},
                      NameCase{"fr-FR", KeyMapPage::Macro, {}, std::nullopt},
                      NameCase{"en-US", KeyMapPage::Power, {}, std::nullopt}),
    [](const auto& shown) { return "Case" + std::to_string(shown.index); });

TEST_F(EditorTest, DeleteSelectsTheEntryThatTakesItsPlace) {
    config.predefinedEmulations = predefined({{"a", eventsOf({"A"})}, {"b", eventsOf({"B"})}, {"c", eventsOf({"C"})}});
    config.predefinedEmulations.setView(0, 1);
    KeyAssignmentEditor& e = open();
    e.setPage(KeyMapPage::Emulation);
    ASSERT_TRUE(e.deleteEntry());
    EXPECT_EQ(e.emuList().items(), (Names{"a", "c"}));
    EXPECT_EQ(e.emuRecord().items(), Names{"C"});
    ASSERT_TRUE(e.deleteEntry());  // the last one: the one before it takes its place
    EXPECT_EQ(e.emuList().items(), Names{"a"});
    EXPECT_EQ(e.emuRecord().items(), Names{"A"});
}

// ---- Rows ----

TEST_F(EditorTest, AClickOnAListRowSelectsItsEntryAndASecondOneRenames) {
    config.predefinedMacros = predefined({{"a", eventsOf({"A Down"})}, {"b", eventsOf({"B Down"})}});
    KeyAssignmentEditor& e = open();
    e.setPage(KeyMapPage::Macro);
    EXPECT_EQ(e.clickListRow(2), ListRowClick::Empty);
    EXPECT_EQ(e.clickListRow(-1), ListRowClick::Empty);
    EXPECT_EQ(e.clickListRow(1), ListRowClick::Selected);
    EXPECT_EQ(e.macroList().selectedIndex(), 1);
    EXPECT_EQ(e.macroRecord().items(), Names{"B Down"});
    EXPECT_EQ(e.clickListRow(1), ListRowClick::Reselected);
    EXPECT_EQ(e.macroList().selectedIndex(), 1);
    e.setPage(KeyMapPage::Mouse);
    EXPECT_EQ(e.clickListRow(0), ListRowClick::Empty) << "no list on this page";
}

// An edit of the record list that is not written back at once (a renamed record row) reaches
// its entry when the selection moves on, whichever way it moves.
struct LeaveCase {
    const char* what;
    void (*leave)(KeyAssignmentEditor&);
};

class RecordEditsFollowTheEntry : public EditorTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RecordEditsFollowTheEntry, WhenAnotherEntryIsSelected) {
    config.predefinedMacros = predefined({{"a", eventsOf({"A Down"})}, {"b", eventsOf({"B Down"})}});
    KeyAssignmentEditor& e = open();
    e.setPage(KeyMapPage::Macro);
    ASSERT_TRUE(e.setRowText(kKeyMapMacroRecordRow, "X Down"));
    EXPECT_EQ(e.macroList().child(0).items(), Names{"A Down"}) << "not yet";
    GetParam().leave(e);
    EXPECT_NE(e.macroList().selectedIndex(), 0);
    EXPECT_EQ(e.macroList().child(0).items(), Names{"X Down"});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RecordEditsFollowTheEntry,
    ::testing::Values(LeaveCase{"ClickedRow", [](KeyAssignmentEditor& e) { e.clickListRow(1); }},
                      LeaveCase{"Scrolled", [](KeyAssignmentEditor& e) { EXPECT_TRUE(e.scrollListTo(1)); }},
                      LeaveCase{"New", [](KeyAssignmentEditor& e) { e.newEntry(); }}),
    [](const auto& shown) { return std::string(shown.param.what); });

TEST_F(EditorTest, ScrollingToTheSelectedEntryChangesNothing) {
    config.predefinedMacros = predefined({{"a", eventsOf({"A Down"})}, {"b", eventsOf({"B Down"})}});
    KeyAssignmentEditor& e = open();
    e.setPage(KeyMapPage::Macro);
    EXPECT_FALSE(e.scrollListTo(0));
    EXPECT_TRUE(e.scrollListTo(7)) << "clamped to the last entry";
    EXPECT_EQ(e.macroList().selectedIndex(), 1);
    EXPECT_EQ(e.macroRecord().items(), Names{"B Down"});
    e.setPage(KeyMapPage::Power);
    EXPECT_FALSE(e.scrollListTo(0));
}

TEST_F(EditorTest, ARecordRowIsSelectedOnlyWhereItHoldsAnEntry) {
    KeyAssignmentEditor& e = openWithEntries(KeyMapPage::Macro, eventsOf({"A Down", "<10 ms>", "A UP"}));
    EXPECT_TRUE(e.clickRecordRow(2));
    EXPECT_EQ(e.macroRecord().cursorPos(), 2);
    EXPECT_FALSE(e.clickRecordRow(3));
    EXPECT_FALSE(e.clickRecordRow(-1));
    EXPECT_EQ(e.macroRecord().cursorPos(), 2);
    e.setPage(KeyMapPage::Single);
    EXPECT_FALSE(e.clickRecordRow(0)) << "the combination's record has no rows to select";
}

struct RowTextCase {
    int item;
    const KeyEventList& (KeyAssignmentEditor::*list)() const;  // null: no list takes it
    int index;
};

class RowText : public EditorTest, public ::testing::WithParamInterface<RowTextCase> {};

TEST_P(RowText, GoesToTheListRowTheItemShows) {
    const RowTextCase& c = GetParam();
    for (KeyEventList* list : {&config.predefinedCombos, &config.predefinedMacros, &config.predefinedEmulations})
        *list = predefined({{"first", eventsOf({"A", "B"})}, {"second", {}}});
    KeyAssignmentEditor& e = open();
    EXPECT_EQ(e.setRowText(c.item, "renamed"), c.list != nullptr);
    if (c.list) {
        EXPECT_EQ((e.*c.list)().items()[static_cast<std::size_t>(c.index)], "renamed");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, RowText,
    ::testing::Values(RowTextCase{kKeyMapComboListRow + 1, &KeyAssignmentEditor::comboList, 1},
                      RowTextCase{kKeyMapMacroListRow, &KeyAssignmentEditor::macroList, 0},
                      RowTextCase{kKeyMapEmuListRow + 1, &KeyAssignmentEditor::emuList, 1},
                      RowTextCase{kKeyMapMacroRecordRow + 1, &KeyAssignmentEditor::macroRecord, 1},
                      RowTextCase{kKeyMapEmuRecordRow, &KeyAssignmentEditor::emuRecord, 0},
                      RowTextCase{kKeyMapComboRecordRow, nullptr, 0},
                      RowTextCase{kKeyMapComboListRow + 6, nullptr, 0},
                      RowTextCase{kKeyMapSingleKeyName, nullptr, 0}),
    [](const auto& shown) { return "Item" + std::to_string(shown.param.item); });

// ---- The number field ----

struct FieldCase {
    KeyMapPage page;
    int typed;
    int kept;
};

class NumberField : public EditorTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(NumberField, ClampsAndStoresIntoTheSelectedEntry) {
    const FieldCase& c = GetParam();
    KeyAssignmentEditor& e = openWithEntries(c.page, eventsOf({"A"}));
    EXPECT_EQ(e.setValueField(c.typed), c.kept);
    if (c.page == KeyMapPage::Macro) {
        EXPECT_EQ(e.macroRecord().cycles(), c.kept);
        EXPECT_EQ(e.macroList().child(0).cycles(), c.kept);
    } else if (c.page == KeyMapPage::Emulation) {
        EXPECT_EQ(e.emuRecord().delay(), c.kept);
        EXPECT_EQ(e.emuList().child(0).delay(), c.kept);
    }
    if (c.page != KeyMapPage::Macro) {
        EXPECT_EQ(e.macroRecord().cycles(), KeyEventList::kDefaultCycles);
    }
    if (c.page != KeyMapPage::Emulation) {
        EXPECT_EQ(e.emuRecord().delay(), KeyEventList::kDefaultDelay);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberField,
    ::testing::Values(FieldCase{KeyMapPage::Emulation, 7000, 6000}, FieldCase{KeyMapPage::Emulation, 6000, 6000},
                      FieldCase{KeyMapPage::Emulation, 250, 250}, FieldCase{KeyMapPage::Emulation, 0, 0},
                      FieldCase{KeyMapPage::Macro, 300, 250}, FieldCase{KeyMapPage::Macro, 250, 250},
                      FieldCase{KeyMapPage::Macro, 0, 1}, FieldCase{KeyMapPage::Macro, 7, 7},
                      FieldCase{KeyMapPage::Single, 9, 9}),
    [](const auto& shown) { return "Case" + std::to_string(shown.index); });

}  // namespace
