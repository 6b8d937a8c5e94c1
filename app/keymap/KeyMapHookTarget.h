#pragma once
// Receives the keyboard capture's key strokes, on whatever thread the capture calls from,
// and hands each to the key assignment dialog on the GUI thread as a queued call, with the
// time the key event happened. The dialog may be gone by the time the call runs; the
// QPointer then drops the key.

#include <QPointer>

#include <cstdint>

#include "CVelaDialogKeyMapSettings.h"
#include "KeyCapture.h"
#include "hwi/HwiSinks.h"
#include "shell/PostToWindow.h"

class KeyMapHookTarget final : public IHookTarget {
public:
    // Made on the GUI thread; the capture thread only copies the pointer.
    explicit KeyMapHookTarget(CVelaDialogKeyMapSettings* dialog) : dialog_(dialog) {}

    void postHookedKeyAt(std::uint32_t wParam, std::uint32_t lParam, std::uint32_t time) noexcept override {
        postToWindow(dialog_, [wParam, lParam, time](CVelaDialogKeyMapSettings& dialog) {
            dialog.hookedKey(wParam, lParam, time);
        });
    }
    // A key handed over without its time: the moment of the hand-over stands in for it, which
    // is still before the GUI thread gets to it.
    void postHookedKey(std::uint32_t wParam, std::uint32_t lParam) noexcept override {
        postHookedKeyAt(wParam, lParam, steadyEventTime());
    }

private:
    const QPointer<CVelaDialogKeyMapSettings> dialog_;
};
