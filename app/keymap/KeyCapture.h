#pragma once
// What the key assignment dialog needs from the desktop to record keys: the keyboard capture
// (the library's InstallHook/UninstallHook, or the dialog's own key events fed through the
// library where no capture can be had; behind a small interface, so tests can post keys of
// their own), and the key states that tell the two Shift keys apart. Also the decoding of one
// WM_HOOKED_KEY into an event code, which is pure and shared by the single, combination,
// macro and emulation recordings.

#include <cstdint>
#include <string_view>

#include "keymap/editor/DecodedKey.h"

class IHookTarget;

// Where the keys of a recording come from.
enum class CaptureSource {
    None,     // nowhere: nothing is installed
    Desktop,  // the desktop's capture (an X keyboard grab, the low-level hook): every key of
              // the desktop, kept from every other window
    Window,   // the recording window's own key events, handed to feedWindowKey: keys arrive
              // only while the window has the focus, and the desktop may keep some for itself
};

class KeyCapture {
public:
    virtual ~KeyCapture() = default;
    // Starts the capture for target (observed; the caller keeps it alive until uninstall).
    // None when keys cannot be captured now; nothing is installed then.
    virtual CaptureSource install(IHookTarget* target) = 0;
    // Ends the capture; when it returns the target gets nothing more. Harmless when nothing
    // is installed.
    virtual void uninstall() = 0;
    // While the source is Window: one key event of the recording window, by its X key code
    // (evdev code + 8, QKeyEvent::nativeScanCode on X11 and Wayland), with its time. It
    // reaches the target as the desktop's capture would post it. Ignored otherwise.
    virtual void feedWindowKey(std::uint32_t xKeycode, bool release, KeyEventTime time) = 0;
    // Whether this desktop can capture keys at all (false: no display, no capture backend).
    virtual bool isAvailable() const = 0;
    // The platform's key state of virtual key vk as GetKeyState gives it (bit 15: down, bit 0:
    // toggled), and whether the key is down at this moment (GetAsyncKeyState). Only asked for
    // the Shift keys 160 and 161; 0 / false where the platform reports the sides itself.
    virtual int keyState(int vk) const = 0;
    virtual bool isDownNow(int vk) const = 0;
};

// The library's capture: InstallHook, UninstallHook, IsHookAvailable, and InstallWindowKeys
// with FeedWindowKey where the window's own keys have to do.
class LibraryKeyCapture final : public KeyCapture {
public:
    // When the window's key events stand in for the desktop's capture. Only where they carry
    // X key codes (X11 and Wayland), since the library translates those.
    enum class WindowKeys {
        Never,        // (Windows) the low-level hook or nothing
        WhenRefused,  // (X11) when the keyboard grab is refused: another client holds it
        Always,       // (Wayland) no client can capture the keyboard there
    };
    explicit LibraryKeyCapture(WindowKeys windowKeys) : windowKeys_(windowKeys) {}
    // The choice for the platform Qt runs on (QGuiApplication::platformName()).
    static WindowKeys windowKeysOn(std::string_view platformName);

    CaptureSource install(IHookTarget* target) override;
    void uninstall() override;
    void feedWindowKey(std::uint32_t xKeycode, bool release, KeyEventTime time) override;
    bool isAvailable() const override;
    int keyState(int vk) const override;
    bool isDownNow(int vk) const override;

private:
    const WindowKeys windowKeys_;
};

// Milliseconds on a steady clock, as a key event's time: what stands in for the time of an
// event that carries none (see KeyMapHookTarget and the dialog's window keys).
KeyEventTime steadyEventTime();

// The Shift key states seen at the previous release of a plain Shift (vk 16). They start at
// 0 and live as long as the program (one process-wide instance in the dialog).
struct ShiftSideMemory {
    int left = 0;
    int right = 0;
};

// One WM_HOOKED_KEY: bit 31 of wParam is the release, bits 0..7 the virtual key, bit 24 of
// lParam the extended flag. A plain Shift gets its side from the key states; Return with the
// extended flag is the keypad Enter, host code 269, for its press and for its release.
DecodedKey decodeHookedKey(std::uint32_t wParam, std::uint32_t lParam, const KeyCapture& states,
                           ShiftSideMemory& memory);
