// The key assignment dialog without the mouse: Tab over the tabs, the shown page's items and
// the buttons, the arrows over the tabs and the icons, Space and Enter as a click, Esc as
// Cancel; and what a screen reader reads of it in both languages.
#include "KeyMapFixture.h"

#include <QAccessible>
#include <QApplication>

#include "language/Language.h"

namespace {

class KeyMapKeyboardTest : public KeyMapDialogTest {
protected:
    // A key as the user types it: to the control with the keyboard focus.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = dialog->focusWidget();
        QTest::keyClick(target ? target : dialog.get(), k, modifiers);
    }
    // Tab until the ring is on `id`; fails after a round without it.
    void tabTo(int id) {
        for (int i = 0; i < 40 && dialog->focusedItem() != id; ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(dialog->focusedItem(), id);
    }
    std::vector<int> tabRound(int stops) {
        std::vector<int> seen;
        for (int i = 0; i < stops; ++i) {
            key(Qt::Key_Tab);
            seen.push_back(dialog->focusedItem());
        }
        return seen;
    }
    // A press through the reader's action, run as the reader's call returns.
    static void pressThroughReader(QAccessibleInterface* item) {
        ASSERT_NE(item, nullptr);
        QAccessibleActionInterface* action = item->actionInterface();
        ASSERT_NE(action, nullptr);
        action->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
    }
    QAccessibleInterface* accessibleChild(const QString& name) const {
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(dialog.get());
        for (int i = 0; i < top->childCount(); ++i)
            if (QAccessibleInterface* child = top->child(i); child && child->text(QAccessible::Name) == name)
                return child;
        return nullptr;
    }
};

TEST_F(KeyMapKeyboardTest, TabGoesOverTheTabsThePagesItemsAndTheButtonsRoundAgain) {
    open();
    // Uni/Combo: the tabs (one stop), Uniques, Combo, Record, New, Delete, Record, then Clear,
    // OK, Cancel and the close box. The combination's text box and the caption are no stops.
    EXPECT_EQ(tabRound(12), (std::vector<int>{90, 101, 102, 104, 105, 106, 107, kKeyMapClear, kKeyMapOk,
                                              kKeyMapCancel, kKeyMapClose, 90}));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dialog->focusedItem(), kKeyMapClose);
}

TEST_F(KeyMapKeyboardTest, ArrowsAndSpaceChooseAPageAndAnIconAsClicksDo) {
    open();
    key(Qt::Key_Tab);
    EXPECT_EQ(dialog->focusedItem(), 90);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right);
    EXPECT_EQ(dialog->focusedItem(), 93);
    EXPECT_EQ(dialog->editor().page(), KeyMapPage::Single);  // moving is no choosing
    key(Qt::Key_Space);
    EXPECT_EQ(dialog->editor().page(), KeyMapPage::Multimedia);

    key(Qt::Key_Tab);  // into the icons: the first
    EXPECT_EQ(dialog->focusedItem(), 401);
    key(Qt::Key_Right);
    key(Qt::Key_Down);  // from Play/Pause to WWW Forward, right below it
    EXPECT_EQ(dialog->focusedItem(), 410);
    key(Qt::Key_Return);
    EXPECT_EQ(dialog->editor().mediaCode(), 122);
    EXPECT_TRUE(dialog->isSelected(410));
    key(Qt::Key_Space);  // a second press undoes, as a second click does
    EXPECT_EQ(dialog->editor().mediaCode(), -1);
    EXPECT_TRUE(stillOpen());

    key(Qt::Key_Space);
    tabTo(kKeyMapOk);
    key(Qt::Key_Space);
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(config.kind[kKey][0], static_cast<int>(KeyFunctionKind::Multimedia));
    EXPECT_EQ(config.code[kKey][0], 122);
}

TEST_F(KeyMapKeyboardTest, SpaceOnComboSwitchesTheChoiceAndEnterOnCancelCancels) {
    open();
    tabTo(kKeyMapCombo);
    key(Qt::Key_Space);
    EXPECT_FALSE(dialog->editor().singleMode());
    EXPECT_TRUE(dialog->isSelected(kKeyMapCombo));
    tabTo(kKeyMapCancel);
    key(Qt::Key_Return);  // the focused Cancel, not the dialog's OK
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(KeyMapKeyboardTest, TheNumberFieldIsAStopThatTakesDigits) {
    open();
    click(91);  // Macro
    tabTo(261);
    EXPECT_EQ(dialog->focusWidget(), dialog->valueEdit());
    dialog->valueEdit()->selectAll();
    key(Qt::Key_3);
    EXPECT_EQ(dialog->valueEdit()->text(), QStringLiteral("3"));
    key(Qt::Key_Space);  // typed into the field, no click on anything
    EXPECT_TRUE(stillOpen());
    key(Qt::Key_Tab);  // leaves the field for the page's first button
    EXPECT_EQ(dialog->focusedItem(), kKeyMapAutoInterval);
    EXPECT_NE(dialog->focusWidget(), dialog->valueEdit());
}

TEST_F(KeyMapKeyboardTest, TheArrowsReachTheEntriesBeyondTheRowsShown) {
    std::vector<std::pair<std::string, KeyEventList>> macros;
    for (int m = 1; m <= 11; ++m)
        macros.emplace_back("m" + std::to_string(m), eventsOf({"A Down"}));
    config.predefinedMacros = predefined(macros);
    open();
    click(91);  // Macro
    dialog->setFocusedItem(kKeyMapMacroListRow);
    for (int i = 0; i < 8; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(dialog->focusedItem(), kKeyMapMacroListRow + 8);
    EXPECT_EQ(dialog->itemText(kKeyMapMacroListRow + 8), QStringLiteral("m9"));
    EXPECT_EQ(dialog->editor().macroList().selectedIndex(), 0);  // moving is no choosing
    // Past the last row shown: m10 is chosen as the bar chooses it, and shown on the top row.
    key(Qt::Key_Down);
    EXPECT_EQ(dialog->focusedItem(), kKeyMapMacroListRow);
    EXPECT_EQ(dialog->itemText(kKeyMapMacroListRow), QStringLiteral("m10"));
    EXPECT_EQ(dialog->editor().macroList().selectedIndex(), 9);
    key(Qt::Key_Down);
    key(Qt::Key_Down);  // m11 is the last: the ring stays on it
    EXPECT_EQ(dialog->focusedItem(), kKeyMapMacroListRow + 1);
    EXPECT_EQ(dialog->itemText(kKeyMapMacroListRow + 1), QStringLiteral("m11"));
    key(Qt::Key_Return);  // chooses the entry under the ring, as a click on the row does
    EXPECT_EQ(dialog->editor().macroList().selectedIndex(), 10);
    key(Qt::Key_Up);
    key(Qt::Key_Up);  // above the top row: m9 comes
    EXPECT_EQ(dialog->itemText(dialog->focusedItem()), QStringLiteral("m9"));
}

TEST_F(KeyMapKeyboardTest, EscCancelsEvenWithTheRingOnAnItem) {
    setKey(KeyFunctionKind::Single, 43);
    open();
    tabTo(kKeyMapOk);
    key(Qt::Key_Escape);
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(config.code[kKey][0], 43);
}

struct ReaderCase {
    const char* language;
    std::vector<const char*> tabs;
    const char* ok;
    const char* close;
    const char* mouseRow;
};

class KeyMapReaderTest : public KeyMapKeyboardTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(KeyMapReaderTest, NamesEveryTabButtonAndRowInTheDialogsLanguage) {
    const ReaderCase& c = GetParam();
    config.language = c.language;
    open();
    for (const char* tab : c.tabs) {
        QAccessibleInterface* child = accessibleChild(QString::fromUtf8(tab));
        ASSERT_NE(child, nullptr) << tab;
        EXPECT_EQ(child->role(), QAccessible::PageTab);
    }
    EXPECT_TRUE(accessibleChild(QString::fromUtf8(c.tabs[0]))->state().selected);
    EXPECT_FALSE(accessibleChild(QString::fromUtf8(c.tabs[4]))->state().selected);
    ASSERT_NE(accessibleChild(QString::fromUtf8(c.ok)), nullptr);
    ASSERT_NE(accessibleChild(QString::fromUtf8(c.close)), nullptr);

    // Pressing the Mouse tab through the reader shows its page, whose rows are list items.
    pressThroughReader(accessibleChild(QString::fromUtf8(c.tabs[4])));
    EXPECT_EQ(dialog->editor().page(), KeyMapPage::Mouse);
    QAccessibleInterface* row = accessibleChild(QString::fromUtf8(c.mouseRow));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_FALSE(row->state().selected);
    pressThroughReader(row);
    EXPECT_TRUE(row->state().selected);
    // The Uni/Combo page's items are gone from the list with their page.
    EXPECT_EQ(accessibleChild(QString::fromUtf8(c.language == std::string(kLanguageEnglish) ? "Uniques" : "单键")),
              nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, KeyMapReaderTest,
    ::testing::Values(ReaderCase{kLanguageEnglish,
                                 {"Uni/Combo", "Macro", "Emulate", "Multimedia", "Mouse", "Function", "Power"},
                                 "OK",
                                 "Close without keeping the changes",
                                 "Left Click"},
                      ReaderCase{kLanguageChinese,
                                 {"单/组合键", "宏定义", "模拟击键", "多媒体", "鼠标", "操控键", "电源键"},
                                 "确定",
                                 "关闭，不保留修改",
                                 "左键"}),
    [](const auto& shown) {
        return std::string(shown.param.language == std::string(kLanguageEnglish) ? "English" : "Chinese");
    });

}  // namespace
