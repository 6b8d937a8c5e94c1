// What the dialog keeps of what the user made, clicked through its window: Clear, Delete and
// Remove ask first and a refusal changes nothing, a key's own macro shows as its own entry and
// OK keeps it, Enter is OK, and keys a full record left out are said.
#include "KeyMapFixture.h"

namespace {

using Names = std::vector<std::string>;

// ---- Questions before what wipes ----

struct WipeCase {
    const char* what;
    int tab;
    int listRow;  // the page's first list row
    bool comboMode;
    int button;
    const char* asked;  // a part of the question
    int countAfterYes;  // entries the page's list holds after the user said yes
};

class Wipes : public KeyMapDialogTest, public ::testing::WithParamInterface<std::tuple<WipeCase, bool>> {};

TEST_P(Wipes, AskFirstAndARefusalKeepsEverything) {
    const auto& [c, yes] = GetParam();
    const KeyEventList three = predefined({{"Copy", eventsOf({"A"})}, {"Cut", eventsOf({"B"})}, {"Paste", eventsOf({"C"})}});
    config.predefinedCombos = three;
    config.predefinedMacros = three;
    config.predefinedEmulations = three;
    open();
    click(c.tab);
    if (c.comboMode)
        click(kKeyMapCombo);
    const KeyEventList& list = *dialog->editor().pageList();
    messages.queueAnswer(yes);
    click(c.button);

    ASSERT_EQ(messages.questions().size(), 1u);
    const FakeMessageBoxes::Question& question = messages.questions()[0];
    EXPECT_TRUE(question.text.contains(QString::fromUtf8(c.asked))) << question.text.toStdString();
    EXPECT_EQ(question.no, QStringLiteral("Cancel"));
    EXPECT_EQ(question.defaultButton, MessageBoxes::Default::No) << "Enter keeps what is there";
    EXPECT_EQ(list.count(), yes ? c.countAfterYes : 3);
    EXPECT_EQ(dialog->itemText(c.listRow), yes && c.countAfterYes == 0 ? "" : yes ? "Cut" : "Copy");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Wipes,
    ::testing::Combine(
        ::testing::Values(
            WipeCase{"ClearCombos", 90, kKeyMapComboListRow, true, kKeyMapClear, "every entry of the Combo List (3 in all)", 0},
            WipeCase{"ClearMacros", 91, kKeyMapMacroListRow, false, kKeyMapClear, "every entry of the Macro List (3 in all)", 0},
            WipeCase{"ClearEmulations", 92, kKeyMapEmuListRow, false, kKeyMapClear, "every entry of the Emu List (3 in all)", 0},
            WipeCase{"DeleteCombo", 90, kKeyMapComboListRow, true, kKeyMapComboDelete, "the combination “Copy”", 2},
            WipeCase{"RemoveMacro", 91, kKeyMapMacroListRow, false, kKeyMapMacroRemove, "the macro “Copy”", 2},
            WipeCase{"RemoveEmulation", 92, kKeyMapEmuListRow, false, kKeyMapEmuRemove, "the emulation “Copy”", 2}),
        ::testing::Bool()),
    [](const auto& shown) {
        return std::string(std::get<0>(shown.param).what) + (std::get<1>(shown.param) ? "Yes" : "No");
    });

TEST_F(KeyMapDialogTest, TheQuestionIsInTheDialogsLanguage) {
    config.language = "zh-CN";
    config.predefinedMacros = predefined({{"宏定义1", eventsOf({"A Down"})}});
    open();
    click(91);
    click(kKeyMapMacroRemove);  // no answer queued: refused
    ASSERT_EQ(messages.questions().size(), 1u);
    EXPECT_EQ(messages.questions()[0].text, QStringLiteral("确定从宏列表中删除宏“宏定义1”吗？"));
    EXPECT_EQ(messages.questions()[0].yes, QStringLiteral("删除"));
    EXPECT_EQ(messages.questions()[0].no, QStringLiteral("取消"));
    EXPECT_EQ(dialog->editor().macroList().count(), 1);
}

TEST_F(KeyMapDialogTest, ARefusedClearLeavesTheKeyAsItWasOnOk) {
    config.predefinedEmulations = predefined({{"e", eventsOf({"A", "B"})}});
    setKey(KeyFunctionKind::Emulation, 0, eventsOf({"A", "B"}));
    open();
    click(kKeyMapClear);  // refused
    click(kKeyMapOk);
    EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::Emulation);
    EXPECT_EQ(config.predefinedEmulations.count(), 1);
}

// ---- The key's own content ----

struct OwnCase {
    KeyFunctionKind kind;
    int listRow;  // the first row of the page's list
    Names readBack;  // as ReadAll leaves the key: macro keys without their direction
};

class OwnEntryShown : public KeyMapDialogTest, public ::testing::WithParamInterface<OwnCase> {};

TEST_P(OwnEntryShown, AsItsOwnEntryAndOkKeepsItExactly) {
    const OwnCase& c = GetParam();
    const KeyEventList readBack = eventsOf(c.readBack);
    const KeyEventList other = predefined({{"Copy", eventsOf({"Left CONTROL", "C"})}});
    config.predefinedCombos = other;
    config.predefinedMacros = other;
    config.predefinedEmulations = other;
    setKey(c.kind, 0, readBack);
    open();
    EXPECT_EQ(dialog->itemText(c.listRow + 1), "From Keyboard 1");
    EXPECT_TRUE(dialog->isSelected(c.listRow + 1));
    if (c.kind == KeyFunctionKind::Combo) {
        EXPECT_EQ(dialog->comboText()->toPlainText(), "Left CONTROL + Left Alt + DEL");
    } else {
        EXPECT_EQ(dialog->itemText(c.listRow + 20 + 1), QString::fromStdString(c.readBack[1])) << "the record list shows it";
    }
    click(kKeyMapOk);
    EXPECT_EQ(config.kindOf(kKey, 0), c.kind);
    EXPECT_TRUE(config.events[kKey][0].sameContent(readBack));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OwnEntryShown,
                         ::testing::Values(
                             OwnCase{KeyFunctionKind::Combo, kKeyMapComboListRow, {"Left CONTROL", "Left Alt", "DEL"}},
                             OwnCase{KeyFunctionKind::Macro, kKeyMapMacroListRow, {"A", "<40 ms>", "A"}},
                             OwnCase{KeyFunctionKind::Emulation, kKeyMapEmuListRow, {"A", "B", "A"}}),
                         [](const auto& shown) { return "Kind" + std::to_string(static_cast<int>(shown.param.kind)); });

TEST_F(KeyMapDialogTest, AKeyLookedAtOnOtherPagesIsKeptByOk) {
    config.predefinedMacros = predefined({{"m", eventsOf({"B Down"})}});
    setKey(KeyFunctionKind::Macro, 0, eventsOf({"A", "<40 ms>", "A"}));
    open();
    for (int tab : {90, 92, 93, 94, 95, 96})
        click(tab);
    click(kKeyMapOk);
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::Macro);
    EXPECT_EQ(config.events[kKey][0].items(), (Names{"A", "<40 ms>", "A"}));
}

// ---- Enter is OK ----

TEST_F(KeyMapDialogTest, EnterStoresTheKeyJustCaptured) {
    setKey(KeyFunctionKind::Single, 43);
    open();
    click(kKeyMapSingleRecord);
    keys.stroke(0x42);  // B
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(stillOpen()) << "a key while capturing belongs to the capture";
    EXPECT_TRUE(recording(Recording::Single));
    click(103);  // an area without an action: stops the capture
    ASSERT_FALSE(recording(Recording::Single));
    QTest::keyClick(dialog.get(), Qt::Key_Enter);
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::Single);
    EXPECT_EQ(config.code[kKey][0], 60) << "B";
}

TEST_F(KeyMapDialogTest, EnterStoresTheChoiceOfACataloguePage) {
    open();
    click(93);
    click(407);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(config.kindOf(kKey, 0), KeyFunctionKind::Multimedia);
    EXPECT_EQ(config.code[kKey][0], 113);
}

// ---- Keys a full record left out ----

TEST_F(KeyMapDialogTest, KeysACombinationHasNoRoomForAreSaidWhenTheRecordingStops) {
    config.predefinedCombos = predefined({{"c", eventsOf({"A"})}}, 6);
    open();
    click(kKeyMapCombo);
    click(kKeyMapComboRecord);
    for (int vk = 0x41; vk < 0x41 + 8; ++vk)
        keys.stroke(vk);
    EXPECT_TRUE(messages.texts().empty()) << "nothing is said while keys come";
    click(kKeyMapComboRecord);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              QStringLiteral("A combination holds at most 6 keys: the keys pressed after that were not recorded (2)."));
    EXPECT_EQ(dialog->editor().comboRecord().count(), 6);
}

}  // namespace
