// Pictures of all seven pages in both languages, with content on every page, and of every
// question and note the dialog shows, for a person to look at: written to screenshots/ in the
// build folder.
#include "KeyMapFixture.h"
#include "shell/SkinnedMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <string>
#include <tuple>

namespace {

struct ShotCase {
    const char* language;
    int page;
};

class KeyMapScreenshot : public KeyMapDialogTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(KeyMapScreenshot, DrawsThePageWithItsContent) {
    const ShotCase& c = GetParam();
    config.language = c.language;
    config.predefinedCombos = predefined({{"Copy", eventsOf({"Left CONTROL", "C"}, 6)},
                                          {"Paste", eventsOf({"Left CONTROL", "V"}, 6)}}, 6);
    config.predefinedMacros = predefined({{"Hello", eventsOf({"H Down", "<35 ms>", "H UP", "<20 ms>", "I Down"})},
                                          {"Fire", eventsOf({"Mouse Key Left"})}});
    config.predefinedEmulations = predefined({{"Login", eventsOf({"A", "D", "M", "I", "N"})}});
    const int kinds[] = {1, 3, 4, 5, 6, 7, 8};
    const int codes[] = {43, 0, 0, 113, 130, 157, 76};
    setKey(kindFromInt(kinds[c.page - 1]), codes[c.page - 1],
           c.page == 2 ? config.predefinedMacros.child(0) : c.page == 3 ? config.predefinedEmulations.child(0) : KeyEventList{});
    open();
    hover(c.page == 1 ? kKeyMapComboRecord : c.page == 4 ? 402 : c.page == 6 ? 601 : kKeyMapOk);

    const QImage shot = dialog->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), testSkin().bitmap(107).size());
    QDir().mkpath(QStringLiteral(KX30_SCREENSHOT_DIR));
    const QString path = QStringLiteral(KX30_SCREENSHOT_DIR "/keymap-page%1-%2.png").arg(c.page).arg(c.language);
    EXPECT_TRUE(shot.save(path)) << path.toStdString();

    // The selected entry's picture is drawn where the page shows the key's choice.
    const int selectedId = c.page == 1 ? kKeyMapUniques : c.page == 4 ? 407 : c.page == 5 ? 506 : c.page == 6 ? 612 : c.page == 7 ? 702 : 0;
    if (selectedId) {
        const QPoint p = centreOf(selectedId);
        EXPECT_EQ(shot.pixel(p.x(), p.y() - 8) & 0xFFFFFF,
                  testSkin().bitmap(kKeyMapPagePictures[c.page - 1].selected).toImage().pixel(p.x(), p.y() - 8) & 0xFFFFFF);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, KeyMapScreenshot,
    ::testing::Values(ShotCase{"en-US", 1}, ShotCase{"en-US", 2}, ShotCase{"en-US", 3}, ShotCase{"en-US", 4},
                      ShotCase{"en-US", 5}, ShotCase{"en-US", 6}, ShotCase{"en-US", 7}, ShotCase{"zh-CN", 1},
                      ShotCase{"zh-CN", 2}, ShotCase{"zh-CN", 3}, ShotCase{"zh-CN", 4}, ShotCase{"zh-CN", 5},
                      ShotCase{"zh-CN", 6}, ShotCase{"zh-CN", 7}),
    [](const auto& shown) {
        return std::string(shown.param.language[0] == 'e' ? "English" : "Chinese") + std::to_string(shown.param.page);
    });

}  // namespace

namespace {

// ---- The questions and notes, through the real message boxes ----

enum class Lists { ThreeEach, LongAutomaticMacro, FullMacro };

class BoxScreenshot;

struct BoxCase {
    const char* name;
    Lists lists;
    void (*act)(BoxScreenshot&);  // the clicks that bring the box
    const char* english;          // a part of the box's text in each language
    const char* chinese;
};

class BoxScreenshot : public KeyMapDialogTest,
                      public ::testing::WithParamInterface<std::tuple<BoxCase, const char*>> {
public:
    using KeyMapDialogTest::click;
    using KeyMapDialogTest::keys;
    CVelaDialogKeyMapSettings& shown() { return *dialog; }
    void rightClick(int id) { QTest::mouseClick(dialog->windowHandle(), Qt::RightButton, {}, centreOf(id)); }
    void strokes(int count) {
        for (int i = 0; i < count; ++i)
            keys.stroke(0x41 + i % 26);
    }
};

TEST_P(BoxScreenshot, ShowsTheTextInTheDialogsLanguage) {
    const auto& [c, language] = GetParam();
    config.language = language;
    switch (c.lists) {
    case Lists::ThreeEach: {
        const KeyEventList three =
            predefined({{"Copy", eventsOf({"A"})}, {"Cut", eventsOf({"B"})}, {"Paste", eventsOf({"C"})}});
        config.predefinedCombos = three;
        config.predefinedMacros = three;
        config.predefinedEmulations = three;
        break;
    }
    case Lists::LongAutomaticMacro:
    case Lists::FullMacro: {
        const bool automatic = c.lists == Lists::LongAutomaticMacro;
        KeyEventList macro(9);
        for (int i = 0; i < (automatic ? 200 : 127); ++i)
            macro.append(i % 2 ? (automatic ? "A UP" : "<5 ms>") : "A Down", {});
        macro.setAutoInterval(automatic);
        config.predefinedMacros = predefined({{"Long", macro}});
        break;
    }
    }
    open();
    dialog->setMessageBoxes(nullptr);  // the program's own boxes

    // The box is pictured and closed from its own event loop; it must come within 5 s.
    QString text;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<SkinnedMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (waited.elapsed() > 5000)
                poll.stop();
            return;
        }
        poll.stop();
        text = box->text();
        QDir().mkpath(QStringLiteral(KX30_SCREENSHOT_DIR));
        const QString path = QStringLiteral(KX30_SCREENSHOT_DIR "/keymap-box-%1-%2.png").arg(c.name, language);
        EXPECT_TRUE(box->grab().save(path)) << path.toStdString();
        box->reject();
    });
    poll.start(50);
    c.act(*this);
    poll.stop();
    const char* shown = std::string(language) == "zh-CN" ? c.chinese : c.english;
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << text.toStdString();
}

void clearOn(BoxScreenshot& t, int tab) {
    t.click(tab);
    if (tab == 90)
        t.click(kKeyMapCombo);
    t.click(kKeyMapClear);
}

void removeOn(BoxScreenshot& t, int tab, int button) {
    t.click(tab);
    if (tab == 90)
        t.click(kKeyMapCombo);
    t.click(button);
}

void recordOn(BoxScreenshot& t, int tab, int record, int strokes) {
    t.click(tab);
    if (tab == 90)
        t.click(kKeyMapCombo);
    t.click(record);
    t.strokes(strokes);
    t.click(record);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxScreenshot,
    ::testing::Combine(
        ::testing::Values(
            BoxCase{"clear-combos", Lists::ThreeEach, [](BoxScreenshot& box) { clearOn(box, 90); }, "Combo List (3 in all)",
                    "组合键列表中的全部条目（共 3 个）"},
            BoxCase{"clear-macros", Lists::ThreeEach, [](BoxScreenshot& box) { clearOn(box, 91); }, "Macro List (3 in all)",
                    "宏列表中的全部条目（共 3 个）"},
            BoxCase{"clear-emulations", Lists::ThreeEach, [](BoxScreenshot& box) { clearOn(box, 92); }, "Emu List (3 in all)",
                    "模拟击键列表中的全部条目（共 3 个）"},
            BoxCase{"delete-combo", Lists::ThreeEach, [](BoxScreenshot& box) { removeOn(box, 90, kKeyMapComboDelete); },
                    "the combination “Copy”", "组合键“Copy”"},
            BoxCase{"remove-macro", Lists::ThreeEach, [](BoxScreenshot& box) { removeOn(box, 91, kKeyMapMacroRemove); },
                    "the macro “Copy”", "宏“Copy”"},
            BoxCase{"remove-emulation", Lists::ThreeEach, [](BoxScreenshot& box) { removeOn(box, 92, kKeyMapEmuRemove); },
                    "the emulation “Copy”", "模拟击键“Copy”"},
            BoxCase{"auto-off-cut", Lists::LongAutomaticMacro,
                    [](BoxScreenshot& box) {
                        box.click(91);
                        box.click(kKeyMapAutoInterval);
                    },
                    "would need 399", "此宏将需要 399 项"},
            BoxCase{"insert-cut", Lists::FullMacro,
                    [](BoxScreenshot& box) {
                        box.click(91);
                        box.rightClick(kKeyMapMacroRecordRow);
                        box.shown().runMouseActionCommand(KeyAssignmentEditor::kMenuRightClick);
                    },
                    "cut off the last 4 entries", "末尾的 4 项"},
            BoxCase{"combination-full", Lists::ThreeEach, [](BoxScreenshot& box) { recordOn(box, 90, kKeyMapComboRecord, 8); },
                    "at most 6 keys", "最多包含 6 个按键"},
            BoxCase{"macro-full", Lists::ThreeEach, [](BoxScreenshot& box) { recordOn(box, 91, kKeyMapMacroRecord, 66); },
                    "at most 127 entries", "最多容纳 127 项"},
            BoxCase{"emulation-full", Lists::ThreeEach, [](BoxScreenshot& box) { recordOn(box, 92, kKeyMapEmuRecord, 7); },
                    "at most 6 keys", "最多包含 6 个按键"},
            BoxCase{"releases-added", Lists::ThreeEach,
                    [](BoxScreenshot& box) {
                        box.click(91);
                        box.click(kKeyMapMacroRecord);
                        box.keys.press(0xA0);  // Left Shift, still down at the stopping click
                        box.strokes(1);
                        box.click(kKeyMapMacroRecord);
                    },
                    "no key pressed: Left SHIFT.", "以免宏让按键一直按着：Left SHIFT。"}),
        ::testing::Values("en-US", "zh-CN")),
    [](const auto& shown) {
        std::string name = std::string(std::get<0>(shown.param).name) +
                           (std::get<1>(shown.param)[0] == 'e' ? "English" : "Chinese");
        std::erase(name, '-');
        return name;
    });

}  // namespace
