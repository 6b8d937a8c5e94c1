// The program's message boxes (SkinnedMessageBox behind QtMessageBoxes): what the keyboard and
// closing answer for each kind of box, the texts and buttons they show, a parent that goes away
// while one is open, and screenshots of each kind in both languages.
#include "shell/QtShellServices.h"
#include "shell/SkinnedMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "ModalDriver.h"

#include <functional>
#include <vector>

namespace {

// Runs `act` on the first message box that opens (see ModalDriver).
class BoxDriver : public ModalDriver {
public:
    explicit BoxDriver(const std::function<void(SkinnedMessageBox&)>& act)
        : ModalDriver([act](QWidget* modal) {
              auto* box = qobject_cast<SkinnedMessageBox*>(modal);
              ASSERT_NE(box, nullptr) << "not a skinned message box";
              act(*box);
          }) {}
};

enum class Kind { Show, AskYes, AskNo, AskToSave };

// The answer of a box as the index of its button: show() 0; ask() 0 yes, 1 no; askToSave()
// 0 Save, 1 Discard, 2 Cancel.
int runBox(Kind kind, QWidget* parent = nullptr) {
    QtMessageBoxes boxes;
    const QString text = QStringLiteral("Save the changes?");
    switch (kind) {
    case Kind::Show: boxes.show(parent, text); return 0;
    case Kind::AskYes:
    case Kind::AskNo:
        return boxes.ask(parent, text, QStringLiteral("Yes"), QStringLiteral("No"),
                         kind == Kind::AskYes ? MessageBoxes::Default::Yes : MessageBoxes::Default::No)
                   ? 0
                   : 1;
    case Kind::AskToSave:
        switch (boxes.askToSave(parent, text, QStringLiteral("Save"), QStringLiteral("Discard"),
                                QStringLiteral("Cancel"))) {
        case MessageBoxes::SaveChoice::Save: return 0;
        case MessageBoxes::SaveChoice::Discard: return 1;
        case MessageBoxes::SaveChoice::Cancel: return 2;
        }
    }
    return -1;
}

// What the user does in the box.
enum class Action { Enter, Return, Escape, Close, Space, TabSpace, TabTabSpace, BacktabSpace, TabEnter };

void perform(SkinnedMessageBox& box, Action action) {
    QWidget* focused = box.focusWidget();
    ASSERT_NE(focused, nullptr) << "no button has the focus";
    // Keys go where the keyboard sends them: to the focused button, which passes on what it
    // does not handle.
    auto key = [&box](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(box.focusWidget(), k, m);
    };
    switch (action) {
    case Action::Enter: key(Qt::Key_Enter); break;
    case Action::Return: key(Qt::Key_Return); break;
    case Action::Escape: key(Qt::Key_Escape); break;
    case Action::Close: box.close(); break;
    case Action::Space: key(Qt::Key_Space); break;
    case Action::TabSpace: key(Qt::Key_Tab); key(Qt::Key_Space); break;
    case Action::TabTabSpace: key(Qt::Key_Tab); key(Qt::Key_Tab); key(Qt::Key_Space); break;
    case Action::BacktabSpace: key(Qt::Key_Backtab, Qt::ShiftModifier); key(Qt::Key_Space); break;
    case Action::TabEnter: key(Qt::Key_Tab); key(Qt::Key_Return); break;
    }
}

struct KeyCase {
    const char* name;
    Kind kind;
    Action action;
    int answer;
};

class MessageBoxKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MessageBoxKeys, GiveTheDocumentedAnswer) {
    const KeyCase& c = GetParam();
    BoxDriver driver([&](SkinnedMessageBox& box) { perform(box, c.action); });
    const int answer = runBox(c.kind);
    EXPECT_TRUE(driver.acted());
    EXPECT_FALSE(driver.timedOut()) << "the box stayed open";
    EXPECT_EQ(answer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxKeys,
    ::testing::Values(
        KeyCase{"ShowEnter", Kind::Show, Action::Enter, 0}, KeyCase{"ShowEscape", Kind::Show, Action::Escape, 0},
        KeyCase{"ShowSpace", Kind::Show, Action::Space, 0}, KeyCase{"ShowClose", Kind::Show, Action::Close, 0},
        KeyCase{"AskEnterIsYes", Kind::AskYes, Action::Enter, 0},
        KeyCase{"AskReturnIsYes", Kind::AskYes, Action::Return, 0},
        KeyCase{"AskEnterIsDefaultNo", Kind::AskNo, Action::Return, 1},
        KeyCase{"AskEscapeIsNo", Kind::AskYes, Action::Escape, 1},
        KeyCase{"AskCloseIsNo", Kind::AskYes, Action::Close, 1},
        KeyCase{"AskSpacePressesFocusedDefault", Kind::AskYes, Action::Space, 0},
        KeyCase{"AskTabThenSpaceIsNo", Kind::AskYes, Action::TabSpace, 1},
        KeyCase{"AskTabWrapsAround", Kind::AskYes, Action::TabTabSpace, 0},
        KeyCase{"AskFocusStartsOnDefaultNo", Kind::AskNo, Action::TabSpace, 0},
        KeyCase{"AskEnterAfterTabStillDefault", Kind::AskYes, Action::TabEnter, 0},
        KeyCase{"SaveEnterIsSave", Kind::AskToSave, Action::Enter, 0},
        KeyCase{"SaveEscapeIsCancel", Kind::AskToSave, Action::Escape, 2},
        KeyCase{"SaveCloseIsCancel", Kind::AskToSave, Action::Close, 2},
        KeyCase{"SaveTabSpaceIsDiscard", Kind::AskToSave, Action::TabSpace, 1},
        KeyCase{"SaveTwoTabsIsCancel", Kind::AskToSave, Action::TabTabSpace, 2},
        KeyCase{"SaveBacktabWrapsToCancel", Kind::AskToSave, Action::BacktabSpace, 2}),
    [](const ::testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.name); });

struct TextCase {
    const char* name;
    Kind kind;
    SkinnedMessageBox::Icon icon;
    std::vector<QString> buttons;
    int defaultButton;
};

class MessageBoxTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(MessageBoxTexts, ShowCaptionTextIconAndButtons) {
    const TextCase& c = GetParam();
    QString caption, text, labelText;
    std::vector<QString> buttons;
    int defaultButton = -1;
    SkinnedMessageBox::Icon icon{};
    BoxDriver driver([&](SkinnedMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("messageText")))
            labelText = label->isVisible() ? label->text() : QString();
        icon = box.icon();
        for (QPushButton* b : box.buttons()) {
            if (b->isVisible())
                buttons.push_back(b->text());
        }
        defaultButton = int(box.buttons().indexOf(box.defaultButton()));
        box.reject();
    });
    runBox(c.kind);
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(caption, QStringLiteral("KelvaneX30"));
    EXPECT_EQ(text, QStringLiteral("Save the changes?"));
    EXPECT_EQ(labelText, text);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(defaultButton, c.defaultButton);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxTexts,
    ::testing::Values(
        TextCase{"Show", Kind::Show, SkinnedMessageBox::Icon::Information, {QStringLiteral("OK")}, 0},
        TextCase{"Ask", Kind::AskYes, SkinnedMessageBox::Icon::Question,
                 {QStringLiteral("Yes"), QStringLiteral("No")}, 0},
        TextCase{"AskDefaultNo", Kind::AskNo, SkinnedMessageBox::Icon::Question,
                 {QStringLiteral("Yes"), QStringLiteral("No")}, 1},
        TextCase{"AskToSave", Kind::AskToSave, SkinnedMessageBox::Icon::Question,
                 {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")}, 0}),
    [](const ::testing::TestParamInfo<TextCase>& c) { return std::string(c.param.name); });

TEST(SkinnedMessageBox, ParentGoingAwayAnswersNoneWithoutACrash) {
    for (Kind kind : {Kind::AskYes, Kind::AskToSave}) {
        auto* parent = new QWidget;
        parent->resize(300, 200);
        parent->show();
        QPointer<SkinnedMessageBox> shown;
        BoxDriver driver([&](SkinnedMessageBox& box) {
            shown = &box;
            EXPECT_EQ(box.parentWidget(), parent);
            delete parent;
        });
        const int answer = runBox(kind, parent);
        EXPECT_TRUE(driver.acted());
        EXPECT_FALSE(driver.timedOut());
        EXPECT_TRUE(shown.isNull()) << "the box outlived its parent";
        EXPECT_EQ(answer, kind == Kind::AskYes ? 1 : 2);
    }
}

TEST(SkinnedMessageBox, LongTextsWrapAndKeepTheBoxNarrow) {
    const QString longText = QStringLiteral("The keyboard refused these keys: ").repeated(8);
    SkinnedMessageBox box(nullptr, SkinnedMessageBox::Icon::Information, longText, {QStringLiteral("OK")}, 0);
    box.adjustSize();
    auto* label = box.findChild<QLabel*>(QStringLiteral("messageText"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LT(box.width(), 600);
    EXPECT_GT(box.height(), 3 * label->fontMetrics().height());
}

// Pictures of each kind of box in both languages, for a person to look at.
TEST(SkinnedMessageBox, Screenshots) {
    struct Shot {
        const char* name;
        SkinnedMessageBox::Icon icon;
        QString text;
        QStringList buttons;
        int defaultButton;
    };
    const Shot shots[] = {
        {"show-en", SkinnedMessageBox::Icon::Information, QStringLiteral("Keyboard is not connected!"),
         {QStringLiteral("OK")}, 0},
        {"show-zh", SkinnedMessageBox::Icon::Information, QStringLiteral("键盘未连接！"), {QStringLiteral("确定")}, 0},
        {"ask-en", SkinnedMessageBox::Icon::Question,
         QStringLiteral("Reading from the keyboard replaces the settings you have not saved. Read anyway?"),
         {QStringLiteral("Read"), QStringLiteral("Cancel")}, 1},
        {"ask-zh", SkinnedMessageBox::Icon::Question, QStringLiteral("从键盘读取会替换尚未保存的设置。仍要读取吗？"),
         {QStringLiteral("读取"), QStringLiteral("取消")}, 1},
        {"save-en", SkinnedMessageBox::Icon::Question, QStringLiteral("Save the changes to the key settings?"),
         {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}, 0},
        {"save-zh", SkinnedMessageBox::Icon::Question, QStringLiteral("是否保存对按键设置的修改？"),
         {QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")}, 0},
    };
    const QString dir = QStringLiteral(KX30_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    for (const Shot& shot : shots) {
        SkinnedMessageBox box(nullptr, shot.icon, shot.text, shot.buttons, shot.defaultButton);
        box.show();
        QApplication::setActiveWindow(&box);
        QApplication::processEvents();
        const QString path = dir + QStringLiteral("/messagebox-%1.png").arg(QLatin1String(shot.name));
        EXPECT_TRUE(box.grab().save(path)) << path.toStdString();
    }
}

}  // namespace
