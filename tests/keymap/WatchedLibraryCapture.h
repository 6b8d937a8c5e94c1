#pragma once
// The library's keyboard capture as the key dialog uses it, with every key it posts to the
// dialog shown to a watcher on the way: for tests and benchmarks that check what the capture
// handed over (and when), while the dialog records as it would. The watcher is called on the
// capture's thread (the X11 reader thread, or the GUI thread for a window's own keys), after
// the key went on to the dialog.

#include <cstdint>
#include <functional>
#include <utility>

#include "hwi/HwiSinks.h"
#include "keymap/KeyCapture.h"

class WatchedLibraryCapture final : public KeyCapture, public IHookTarget {
public:
    using Watcher = std::function<void(std::uint32_t wParam, std::uint32_t lParam, std::uint32_t time)>;

    WatchedLibraryCapture(LibraryKeyCapture::WindowKeys windowKeys, Watcher watcher)
        : library_(windowKeys), watcher_(std::move(watcher)) {}

    CaptureSource install(IHookTarget* target) override {
        dialog_ = target;
        return library_.install(this);
    }
    void uninstall() override {
        library_.uninstall();
        dialog_ = nullptr;
    }
    void feedWindowKey(std::uint32_t xKeycode, bool release, KeyEventTime time) override {
        library_.feedWindowKey(xKeycode, release, time);
    }
    bool isAvailable() const override { return library_.isAvailable(); }
    int keyState(int vk) const override { return library_.keyState(vk); }
    bool isDownNow(int vk) const override { return library_.isDownNow(vk); }

    // The library always posts with the event's time.
    void postHookedKey(std::uint32_t wParam, std::uint32_t lParam) noexcept override {
        postHookedKeyAt(wParam, lParam, steadyEventTime());
    }
    void postHookedKeyAt(std::uint32_t wParam, std::uint32_t lParam, std::uint32_t time) noexcept override {
        if (dialog_)
            dialog_->postHookedKeyAt(wParam, lParam, time);
        watcher_(wParam, lParam, time);
    }

private:
    LibraryKeyCapture library_;
    Watcher watcher_;
    IHookTarget* dialog_ = nullptr;
};
