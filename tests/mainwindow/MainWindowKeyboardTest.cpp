// The main window without the mouse: Tab and Shift+Tab over the buttons and the keyboard
// picture, the arrows over the keys, Space and Enter as a click, Esc that ends nothing, the
// platform's shortcuts, the focus ring on screen, and what a screen reader reads through Qt's
// accessibility API in both languages.

#include "MainWindowFixture.h"

#include "language/Language.h"
#include "mainwindow/MainWindowItems.h"
#include "model/KeyTable.h"
#include "model/KeyboardConfiguration.h"

#include <QAccessible>
#include <QImage>

#include <string>
#include <vector>

namespace {

constexpr int keyId(int key) { return kMainKeyIdBase + key; }

class MainWindowKeyboardTest : public MainWindowTest {
protected:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), key, modifiers);
    }
    // Records the commands that open other windows, in the order they ran.
    void recordCommands() {
        CVelaDlg::Commands commands;
        commands.writeKeys = [this](CVelaDlg&) { ran.push_back("writeKeys"); return false; };
        commands.backlight = [this](CVelaDlg&) { ran.push_back("backlight"); };
        commands.readAll = [this](CVelaDlg&) { ran.push_back("readAll"); return false; };
        commands.firmwareUpdate = [this](CVelaDlg&) { ran.push_back("firmware"); };
        commands.keyAssignment = [this](CVelaDlg&, int key) { ran.push_back("key " + std::to_string(key)); };
        window->setCommands(commands);
    }
    QAccessibleInterface* accessible() const { return QAccessible::queryAccessibleInterface(window.get()); }
    // The child of the window's interface with this name; null when there is none.
    QAccessibleInterface* childNamed(const QString& name) const {
        QAccessibleInterface* top = accessible();
        for (int i = 0; i < top->childCount(); ++i)
            if (QAccessibleInterface* child = top->child(i); child && child->text(QAccessible::Name) == name)
                return child;
        return nullptr;
    }

    std::vector<std::string> ran;
};

TEST_F(MainWindowKeyboardTest, TabWalksTheButtonsInReadingOrderThenTheKeysAsOneStop) {
    EXPECT_EQ(window->focusedItem(), -1);  // no ring before the keyboard is used
    const std::vector<int> order = {kMainHide,      kMainHelp,     kMainExit,    kMainSave,    kMainOpen,
                                    kMainClear,     kMainWriteKeys, kMainLightSet, kMainReadAll, kMainUpdate,
                                    kMainLanguage, kMainLevel,    keyId(1)};
    for (const int id : order) {
        press(Qt::Key_Tab);
        EXPECT_EQ(window->focusedItem(), id);
    }
    press(Qt::Key_Tab);  // past the keys: round to the first again
    EXPECT_EQ(window->focusedItem(), kMainHide);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(window->focusedItem(), keyId(1));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->focusedItem(), kMainLevel);
}

TEST_F(MainWindowKeyboardTest, ArrowsGoToTheNearestKeyThatWayAndTabComesBackToIt) {
    struct Step {
        Qt::Key arrow;
        int to;
    };
    window->setFocusedItem(keyId(1));  // Esc
    const std::vector<Step> steps = {
        {Qt::Key_Left, 1},    // nothing left of Esc: it stays
        {Qt::Key_Right, 2},   // F1
        {Qt::Key_Down, 16},   // "2", right under F1 (not "1", nearer on the left)
        {Qt::Key_Down, 29},   // Q, nearer below "2" than W
        {Qt::Key_Up, 16},
        {Qt::Key_Up, 2},
        {Qt::Key_Up, 2},      // the top row: nothing above
        {Qt::Key_Left, 1},
        {Qt::Key_Down, 14},   // ~
    };
    for (const Step& step : steps) {
        press(step.arrow);
        EXPECT_EQ(window->focusedItem(), keyId(step.to)) << "arrow " << step.arrow;
    }
    // The information box tells of the focused key as it does of a key under the pointer.
    repaintNow();
    EXPECT_TRUE(window->infoText().contains(QStringLiteral("Key settings L1")));
    // The keys are one Tab stop that remembers the key left last.
    press(Qt::Key_Tab);
    EXPECT_EQ(window->focusedItem(), kMainHide);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(window->focusedItem(), keyId(14));
}

struct Activation {
    const char* name;
    int id;
    Qt::Key key;
    const char* command;
};

class MainWindowActivationTest : public MainWindowKeyboardTest,
                                 public ::testing::WithParamInterface<Activation> {};

TEST_P(MainWindowActivationTest, SpaceOrEnterRunsTheFocusedItemsCommandOnce) {
    recordCommands();
    window->setFocusedItem(GetParam().id);
    press(GetParam().key);
    EXPECT_EQ(ran, (std::vector<std::string>{GetParam().command}));
}

INSTANTIATE_TEST_SUITE_P(Items, MainWindowActivationTest,
                         ::testing::Values(Activation{"WriteKeys", kMainWriteKeys, Qt::Key_Space, "writeKeys"},
                                           Activation{"LightSet", kMainLightSet, Qt::Key_Return, "backlight"},
                                           Activation{"ReadAll", kMainReadAll, Qt::Key_Enter, "readAll"},
                                           Activation{"Update", kMainUpdate, Qt::Key_Space, "firmware"},
                                           Activation{"KeyQ", keyId(29), Qt::Key_Return, "key 29"},
                                           Activation{"KeyRight", keyId(87), Qt::Key_Space, "key 87"}),
                         [](const auto& shown) { return std::string(shown.param.name); });

TEST_F(MainWindowKeyboardTest, SpaceWithoutAFocusedItemAndEscDoNothing) {
    recordCommands();
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    press(Qt::Key_Escape);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(fakes.messageBoxes->questions().empty());
}

TEST_F(MainWindowKeyboardTest, SpaceOnTheLevelSwitchAndTheLanguageDoWhatTheirClicksDo) {
    window->setFocusedItem(kMainLevel);
    press(Qt::Key_Space);
    EXPECT_EQ(configuration.currentLevel, 1);
    window->setFocusedItem(kMainLanguage);
    const std::string before = configuration.language;
    press(Qt::Key_Space);
    EXPECT_NE(configuration.language, before);
}

TEST_F(MainWindowKeyboardTest, StandardShortcutsRunSaveOpenHelpAndExit) {
    fakes.fileDialogs->queueAnswer(std::nullopt);
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(fakes.fileDialogs->requests().size(), 1u);
    EXPECT_TRUE(fakes.fileDialogs->requests()[0].save);

    fakes.fileDialogs->queueAnswer(std::nullopt);
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(fakes.fileDialogs->requests().size(), 2u);
    EXPECT_FALSE(fakes.fileDialogs->requests()[1].save);

    press(Qt::Key_F1);
    EXPECT_EQ(fakes.helpViewer->opened().size(), 1u);

    // Quit has a key on desktops that have one for it (Ctrl+Q on X11), not on all platforms.
    const QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quit.isEmpty()) {
        QTest::keySequence(window.get(), quit.first());
        EXPECT_FALSE(window->isVisible());  // nothing unsaved: Exit ends the window
    }
}

TEST_F(MainWindowKeyboardTest, TheFocusRingIsDrawnInItsOwnWarmWhiteOnTheFocusedItemOnly) {
    const QColor ring(255, 236, 200);
    const auto ringPixels = [&](QRect rect) {
        const QImage image = window->grab().toImage();
        int count = 0;
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int y : {rect.top(), rect.top() + 1})
                count += image.pixelColor(x, y) == ring;
        return count;
    };
    const KeyRect& q = kKeyTable[28].rect;
    const QRect keyQ(q.left, q.top, q.right - q.left, q.bottom - q.top);
    EXPECT_EQ(ringPixels(keyQ), 0);
    window->setFocusedItem(keyId(29));
    // Dashed: about half of the top edge.
    EXPECT_GT(ringPixels(keyQ), keyQ.width() / 2);
    window->setFocusedItem(keyId(30));
    EXPECT_EQ(ringPixels(keyQ), 0);
}

TEST_F(MainWindowKeyboardTest, AScreenReaderFindsEveryButtonAndKeyInBothLanguages) {
    struct Expected {
        const char* language;
        std::vector<QString> names;
        QString keyDescriptionPart;
    };
    const std::vector<Expected> cases = {
        {kLanguageEnglish,
         {"Hide in the notification area", "Open the help", "Exit the program", "Save", "Open", "Clear", "WriteKeys", "LightSet", "ReadAll", "Update",
          QString::fromUtf8("简体中文"), "LevelUp / LevelDn", "Esc, key 1"},
         "Key settings L1"},
        {kLanguageChinese,
         {QString::fromUtf8("隐藏到通知区域"), QString::fromUtf8("打开帮助"), QString::fromUtf8("退出程序"),
          QString::fromUtf8("保存配置"), QString::fromUtf8("打开配置"), QString::fromUtf8("清空配置"),
          QString::fromUtf8("写入按键"), QString::fromUtf8("设置背光"), QString::fromUtf8("读取配置"),
          QString::fromUtf8("固件升级"), "English", QString::fromUtf8("上档键 / 下档键"),
          QString::fromUtf8("Esc，1号键")},
         QString()},
    };
    for (const Expected& c : cases) {
        configuration.language = c.language;
        SCOPED_TRACE(c.language);
        QAccessibleInterface* top = accessible();
        ASSERT_NE(top, nullptr);
        // The named items, then the 87 keys, then the information box.
        ASSERT_GE(top->childCount(), int(c.names.size()) + kKeyCount - 1);
        for (int i = 0; i < int(c.names.size()); ++i)
            EXPECT_EQ(top->child(i)->text(QAccessible::Name), c.names[std::size_t(i)]) << c.language << " " << i;
        QAccessibleInterface* lastKey = top->child(int(c.names.size()) + kKeyCount - 2);
        EXPECT_TRUE(lastKey->text(QAccessible::Name).startsWith(QStringLiteral("Right")));
        EXPECT_TRUE(lastKey->text(QAccessible::Name).contains(QStringLiteral("87")));
        QAccessibleInterface* esc = top->child(int(c.names.size()) - 1);
        EXPECT_EQ(esc->parent(), top);
        EXPECT_EQ(top->indexOfChild(esc), int(c.names.size()) - 1);
        EXPECT_FALSE(esc->text(QAccessible::Description).isEmpty());
        if (!c.keyDescriptionPart.isEmpty()) {
            EXPECT_TRUE(esc->text(QAccessible::Description).contains(c.keyDescriptionPart));
        }
        EXPECT_EQ(esc->rect().size(), QSize(45, 47));
    }
}

TEST_F(MainWindowKeyboardTest, AScreenReaderSeesTheFocusTheLevelAndPressesLikeAClick) {
    recordCommands();
    QAccessibleInterface* write = childNamed("WriteKeys");
    ASSERT_NE(write, nullptr);
    EXPECT_FALSE(write->state().focused);
    window->activateWindow();
    window->setFocusedItem(kMainWriteKeys);
    EXPECT_TRUE(write->state().focused);
    EXPECT_EQ(accessible()->focusChild(), write);

    QAccessibleActionInterface* action = write->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"writeKeys"}));

    QAccessibleInterface* level = childNamed("LevelUp / LevelDn");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->state().checkable);
    EXPECT_FALSE(level->state().checked);
    QAccessibleActionInterface* toggle = level->actionInterface();
    ASSERT_NE(toggle, nullptr);
    toggle->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_TRUE(level->state().checked);

    // A key's description follows its assignment.
    QAccessibleInterface* q = childNamed("Q, key 29");
    ASSERT_NE(q, nullptr);
    const QString before = q->text(QAccessible::Description);
    EXPECT_TRUE(before.contains("Not set"));
    configuration.kind[29][0] = static_cast<int>(KeyFunctionKind::Combo);
    configuration.events[29][0].setOrAppend(20000, "Left CTRL");
    configuration.events[29][0].setOrAppend(20000, "C");
    EXPECT_TRUE(q->text(QAccessible::Description).contains("Combo Left CTRL | C"));
}

}  // namespace
