// Recording from the dialog's own key events, where the desktop offers no capture (Wayland, an
// X keyboard another client holds): Qt key events with their native scan code and time go
// through the library's window feed and arrive as the X11 capture would post them, timed by
// their own stamps; the dialog obeys none of them while it records, and says which keys the
// desktop may keep.
#include "KeyMapFixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>

#include <string>

#include "WatchedLibraryCapture.h"
#include "tests/hwi/KeySequenceCases.h"

namespace {

using Names = std::vector<std::string>;

// The Qt key of the X key codes a dialog would act on; the others need none here.
int qtKeyOf(unsigned xKeycode) {
    switch (xKeycode) {
    case key_sequences::kEsc: return Qt::Key_Escape;
    case key_sequences::kReturn: return Qt::Key_Return;
    case key_sequences::kKeypadEnter: return Qt::Key_Enter;
    case key_sequences::kSpace: return Qt::Key_Space;
    case key_sequences::kTab: return Qt::Key_Tab;
    default: return Qt::Key_unknown;
    }
}

class WindowKeysTest : public KeyMapDialogTest {
protected:
    // The dialog lets go of the capture as it closes: before this fixture's capture goes.
    ~WindowKeysTest() override {
        if (dialog)
            dialog->close();
    }

    // Opens on the Macro page with one entry and records into it from the window's keys.
    void openRecordingMacro(KeyCapture& capture) {
        config.predefinedMacros = predefined({{"m", eventsOf({"Old"})}});
        open();
        dialog->setKeyCapture(&capture);
        click(kKeyMapFirstTab + 1);
        click(kKeyMapMacroRecord);
        ASSERT_EQ(dialog->captureSource(), CaptureSource::Window);
    }

    // A key event as the platform gives it to the window: X key code as native scan code,
    // the event's time.
    void sendKey(unsigned xKeycode, bool release, KeyEventTime time, bool autoRepeat = false) {
        QKeyEvent key(release ? QEvent::KeyRelease : QEvent::KeyPress, qtKeyOf(xKeycode), Qt::NoModifier, xKeycode, 0,
                      0, QString(), autoRepeat);
        key.setTimestamp(time);
        QCoreApplication::sendEvent(dialog->windowHandle(), &key);
        QCoreApplication::processEvents();
    }

    // The library's window feed, as the dialog uses it on Wayland, with what it posts kept.
    struct Posted {
        std::vector<HookedKey> keys;
        std::vector<std::uint32_t> times;
    } posted;
    WatchedLibraryCapture windowKeys{LibraryKeyCapture::WindowKeys::Always,
                                     [this](std::uint32_t wParam, std::uint32_t lParam, std::uint32_t time) {
                                         posted.keys.push_back({wParam, lParam});
                                         posted.times.push_back(time);
                                     }};
};

// ---- One table for the X11 capture, the library's window feed and the dialog's key events ----

class DialogKeyEvents : public WindowKeysTest, public ::testing::WithParamInterface<key_sequences::SequenceCase> {};

TEST_P(DialogKeyEvents, ArriveAsTheCaptureWouldPostThemAndActOnNothing) {
    const key_sequences::SequenceCase& c = GetParam();
    if (!c.heldAtStart.empty())
        GTEST_SKIP() << "a window is told of no key held before it had the focus";
    openRecordingMacro(windowKeys);
    QWidget* focusBefore = QApplication::focusWidget();
    std::vector<std::uint32_t> times;
    KeyEventTime time = 0xFFFFFFF0u;  // the clock wraps within the sequence
    for (const auto& [x, release] : c.events) {
        time += 7;
        times.push_back(time);
        sendKey(x, release, time);
    }
    EXPECT_EQ(posted.keys, c.expected);
    EXPECT_EQ(posted.times, times);
    // Recorded, not obeyed: Esc and Return closed nothing, Tab moved no focus, the recording runs.
    EXPECT_TRUE(stillOpen());
    EXPECT_TRUE(recording(Recording::Macro));
    EXPECT_EQ(QApplication::focusWidget(), focusBefore);
    for (const std::string& entry : dialog->editor().macroRecord().items()) {
        if (entry.front() == '<') {
            EXPECT_EQ(entry, "<7 ms>") << "timed by the events' stamps";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, DialogKeyEvents, ::testing::ValuesIn(key_sequences::cases()),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- The events' own clock ----

TEST_F(WindowKeysTest, DelaysAreTheStampedGapsHoweverLateTheWindowGetsTheKeys) {
    openRecordingMacro(windowKeys);
    using key_sequences::kA;
    using key_sequences::kShiftL;
    sendKey(kShiftL, false, 0xFFFFFF00u);
    QTest::qSleep(120);  // the GUI thread busy elsewhere: the next key reaches it late
    sendKey(kA, false, 0xFFFFFF00u + 35);
    sendKey(kA, true, 0xFFFFFF00u + 35 + 250);  // across the clock's wrap
    sendKey(kShiftL, true, 0xFFFFFF00u + 35 + 250 + 9000);
    click(kKeyMapMacroRecord);
    EXPECT_EQ(dialog->editor().macroRecord().items(),
              (Names{"Left SHIFT Down", "<35 ms>", "A Down", "<250 ms>", "A UP", "<6000 ms>", "Left SHIFT UP"}));
}

TEST_F(WindowKeysTest, AHeldKeyRepeatsItsPressOnlyAndKeysWithoutNativeCodeAreNoKeys) {
    openRecordingMacro(windowKeys);
    using key_sequences::kA;
    sendKey(kA, false, 1000);
    sendKey(kA, true, 1500, true);  // the platform's repeat: a release and a press
    sendKey(kA, false, 1500, true);
    sendKey(0, false, 1510);  // an input method's key without a key code
    sendKey(kA, true, 1530);
    EXPECT_EQ(posted.keys, (std::vector<HookedKey>{{0x41, 0}, {0x41, 0}, {0x80000041, 0}}));
    click(kKeyMapMacroRecord);
    EXPECT_EQ(dialog->editor().macroRecord().items(), (Names{"A Down", "<30 ms>", "A UP"}))
        << "timed from the last repeat";
}

TEST_F(WindowKeysTest, AfterTheRecordingTheWindowsKeysActAgain) {
    openRecordingMacro(windowKeys);
    sendKey(key_sequences::kEsc, false, 10);
    sendKey(key_sequences::kEsc, true, 20);
    EXPECT_TRUE(stillOpen());
    click(kKeyMapMacroRecord);  // stop
    EXPECT_EQ(dialog->captureSource(), CaptureSource::None);
    sendKey(key_sequences::kEsc, false, 30);
    EXPECT_FALSE(stillOpen()) << "Esc is Cancel again";
    EXPECT_EQ(posted.keys.size(), 2u) << "nothing fed after the recording";
}

// ---- Telling the user ----

struct NoteCase {
    const char* language;
    int tab;  // the page's tab
    int record;
    const char* text;
};

class WindowKeysNote : public KeyMapDialogTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(WindowKeysNote, SaysWhatTheDesktopMayKeepWhileKeysComeFromTheWindow) {
    const NoteCase& c = GetParam();
    config.language = c.language;
    const KeyEventList one = eventsOf({"A"}, 6);
    config.predefinedCombos = predefined({{"c", one}}, 6);
    config.predefinedMacros = predefined({{"m", one}});
    config.predefinedEmulations = predefined({{"e", one}});
    keys.source = CaptureSource::Window;
    open();
    click(c.tab);
    if (c.record == kKeyMapComboRecord)
        click(kKeyMapCombo);
    EXPECT_FALSE(dialog->captureNote()->isVisible());
    click(c.record);
    ASSERT_TRUE(keys.installed());
    EXPECT_TRUE(dialog->captureNote()->isVisible());
    EXPECT_EQ(dialog->captureNote()->text().toStdString(), c.text);
    EXPECT_FALSE(dialog->isTextVisible(kKeyMapMacroTip)) << "the note lies over the Macro page's tip";
    EXPECT_TRUE(messages.texts().empty()) << "said in the dialog, which keeps the focus for the keys";
    QDir().mkpath(QStringLiteral(KX30_SCREENSHOT_DIR));
    const QString path =
        QStringLiteral(KX30_SCREENSHOT_DIR "/keymap-window-keys-%1-%2.png").arg(c.tab - kKeyMapFirstTab + 1).arg(c.language);
    EXPECT_TRUE(dialog->grab().save(path)) << path.toStdString();

    click(c.record);  // stop
    EXPECT_FALSE(dialog->captureNote()->isVisible());
    EXPECT_TRUE(dialog->isTextVisible(kKeyMapMacroTip));
}

constexpr const char* kEnglishNote =
    "Keys come from this window: the desktop may keep some for itself (its shortcuts, Alt+Tab). Keys that cannot "
    "be pressed: see the Multimedia, Mouse, Function and Power pages.";
constexpr const char* kChineseNote =
    "按键取自本窗口：桌面可能保留部分按键（桌面快捷键、Alt+Tab 等）。无法按下的按键请在多媒体、鼠标、操控键和电源键页选择。";

INSTANTIATE_TEST_SUITE_P(
    Recordings, WindowKeysNote,
    ::testing::Values(NoteCase{"en-US", kKeyMapFirstTab, kKeyMapSingleRecord, kEnglishNote},
                      NoteCase{"zh-CN", kKeyMapFirstTab, kKeyMapComboRecord, kChineseNote},
                      NoteCase{"en-US", kKeyMapFirstTab + 1, kKeyMapMacroRecord, kEnglishNote},
                      NoteCase{"zh-CN", kKeyMapFirstTab + 1, kKeyMapMacroRecord, kChineseNote},
                      NoteCase{"en-US", kKeyMapFirstTab + 2, kKeyMapEmuRecord, kEnglishNote}),
    [](const auto& shown) {
        return std::string(shown.param.language[0] == 'e' ? "English" : "Chinese") + std::to_string(shown.index);
    });

TEST_F(KeyMapDialogTest, TheDesktopsCaptureNeedsNoNote) {
    open();
    click(kKeyMapSingleRecord);
    ASSERT_EQ(dialog->captureSource(), CaptureSource::Desktop);
    EXPECT_FALSE(dialog->captureNote()->isVisible());
}

// ---- Which source the platform gives ----

TEST(CaptureSourceChoice, WindowKeysWhereTheyCarryXKeyCodes) {
    EXPECT_EQ(LibraryKeyCapture::windowKeysOn("wayland"), LibraryKeyCapture::WindowKeys::Always);
    EXPECT_EQ(LibraryKeyCapture::windowKeysOn("xcb"), LibraryKeyCapture::WindowKeys::WhenRefused);
    EXPECT_EQ(LibraryKeyCapture::windowKeysOn("windows"), LibraryKeyCapture::WindowKeys::Never);
    EXPECT_EQ(LibraryKeyCapture::windowKeysOn("offscreen"), LibraryKeyCapture::WindowKeys::Never);
}

TEST(CaptureSourceChoice, WithoutADisplayOnlyTheWindowsKeysRemain) {
#if defined(_WIN32)
    GTEST_SKIP() << "the low-level hook needs no display";
#endif
    // No X display: the grab is refused.
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    class Target final : public IHookTarget {
    public:
        void postHookedKey(std::uint32_t, std::uint32_t) noexcept override {}
    } target;
    struct Case {
        LibraryKeyCapture::WindowKeys windowKeys;
        CaptureSource expected;
    } cases[] = {{LibraryKeyCapture::WindowKeys::Never, CaptureSource::None},
                 {LibraryKeyCapture::WindowKeys::WhenRefused, CaptureSource::Window},
                 {LibraryKeyCapture::WindowKeys::Always, CaptureSource::Window}};
    for (const Case& c : cases) {
        LibraryKeyCapture capture(c.windowKeys);
        EXPECT_EQ(capture.install(&target), c.expected) << static_cast<int>(c.windowKeys);
        EXPECT_EQ(capture.isAvailable(), c.expected != CaptureSource::None);
        capture.uninstall();
    }
    if (!display.isNull())
        qputenv("DISPLAY", display);
}

}  // namespace
