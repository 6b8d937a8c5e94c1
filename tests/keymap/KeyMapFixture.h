#pragma once
// A configuration with a built catalogue, and the key assignment dialog opened on it for one
// key, shown on the offscreen platform and clicked through its window as a user would.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KeyAssignmentTesting.h"
#include "hwi/HwiSinks.h"
#include "keymap/CVelaDialogKeyMapSettings.h"
#include "keymap/KeyCapture.h"
#include "model/KeyboardConfiguration.h"
#include "shell/SkinResources.h"
#include "tests/support/FakeShellServices.h"

SkinResources& testSkin();

// The centre of the first item with this id.
inline QPoint centreOf(int id) {
    for (const SkinItem& item : kKeyMapItems) {
        if (item.id == id)
            return QPoint((item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2);
    }
    ADD_FAILURE() << "no item " << id;
    return {};
}

// The keyboard capture as the dialog sees it, without a display: it records what the dialog
// installs and lets the test type, posting through the installed target with the key's time
// as the library's capture thread would. Typing with nothing installed reaches nobody. As a
// window's own keys (source Window) it keeps what the dialog feeds it.
class FakeKeyCapture final : public KeyCapture {
public:
    static constexpr std::uint32_t kUp = 0x80000000u;
    static constexpr std::uint32_t kExtended = 0x01000000u;

    struct FedKey {
        std::uint32_t xKeycode;
        bool release;
        KeyEventTime time;
        friend bool operator==(const FedKey&, const FedKey&) = default;
    };

    CaptureSource install(IHookTarget* t) override {
        ++installs;
        if (refuse)
            return CaptureSource::None;
        target = t;
        return source;
    }
    void uninstall() override {
        ++uninstalls;
        target = nullptr;
    }
    void feedWindowKey(std::uint32_t xKeycode, bool release, KeyEventTime at) override {
        fed.push_back({xKeycode, release, at});
    }
    bool isAvailable() const override { return available; }
    int keyState(int vk) const override { return vk == 160 ? leftShiftState : vk == 161 ? rightShiftState : 0; }
    bool isDownNow(int vk) const override { return (vk == 160 && leftShiftDown) || (vk == 161 && rightShiftDown); }

    bool installed() const { return target != nullptr; }
    // One WM_HOOKED_KEY at `time`, handled by the dialog's event loop before this returns.
    void post(std::uint32_t wParam, std::uint32_t lParam = 0) {
        if (target)
            target->postHookedKeyAt(wParam, lParam, time);
        QCoreApplication::processEvents();
    }
    void press(int vk, std::uint32_t lParam = 0) { post(static_cast<std::uint32_t>(vk), lParam); }
    void release(int vk, std::uint32_t lParam = 0) { post(kUp | static_cast<std::uint32_t>(vk), lParam); }
    void stroke(int vk, std::uint32_t lParam = 0) {
        press(vk, lParam);
        release(vk, lParam);
    }

    IHookTarget* target = nullptr;
    int installs = 0;
    int uninstalls = 0;
    bool refuse = false;     // no capture now: another client holds the keyboard
    bool available = true;   // a display to capture on
    CaptureSource source = CaptureSource::Desktop;
    std::vector<FedKey> fed;
    KeyEventTime time = 100000;  // the event clock the keys are stamped with
    int leftShiftState = 0, rightShiftState = 0;
    bool leftShiftDown = false, rightShiftDown = false;
};

class KeyMapDialogTest : public KeyConfigurationTest {
protected:
    ~KeyMapDialogTest() override {
        if (dialog)
            dialog->close();
    }

    CVelaDialogKeyMapSettings& open() {
        dialog = std::make_unique<CVelaDialogKeyMapSettings>(config, testSkin());
        dialog->setKeyCapture(&keys);
        dialog->setMessageBoxes(&messages);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // Qt ignores a move to the last known position: park the pointer on free background.
        QTest::mouseMove(dialog->windowHandle(), QPoint(300, 20));
        return *dialog;
    }

    void clickAt(QPoint point) { QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, point); }
    void click(int id) { clickAt(centreOf(id)); }
    void hover(int id) { QTest::mouseMove(dialog->windowHandle(), centreOf(id)); }
    void type(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }

    // The dialog is still open: no OK or Cancel took effect.
    bool stillOpen() const { return dialog->isVisible(); }

    // Whether the dialog records into `kind` now.
    bool recording(Recording kind) const { return dialog->editor().recording() == kind; }

    // Moves the clock of the keys typed on.
    void wait(KeyEventTime ms) { keys.time += ms; }

    // Declared before the dialog, which observes them until it is gone.
    FakeKeyCapture keys;
    FakeMessageBoxes messages;
    std::unique_ptr<CVelaDialogKeyMapSettings> dialog;
};
