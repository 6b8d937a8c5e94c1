#include "KeyCapture.h"

#include <chrono>

#include "hwi/KeyboardHook.h"

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace {

constexpr int kShift = 16;
constexpr int kLeftShift = 160;
constexpr int kRightShift = 161;
constexpr int kReturn = 13;
constexpr int kKeypadEnter = 269;
constexpr int kReleaseBit = 512;

}  // namespace

LibraryKeyCapture::WindowKeys LibraryKeyCapture::windowKeysOn(std::string_view platformName) {
    if (platformName == "wayland")
        return WindowKeys::Always;
    if (platformName == "xcb")
        return WindowKeys::WhenRefused;
    return WindowKeys::Never;
}

CaptureSource LibraryKeyCapture::install(IHookTarget* target) {
    // On Wayland an X display may still be there (Xwayland), but a grab of it would only see
    // the keys meant for X clients.
    if (windowKeys_ != WindowKeys::Always && InstallHook(target))
        return CaptureSource::Desktop;
    if (windowKeys_ != WindowKeys::Never && InstallWindowKeys(target))
        return CaptureSource::Window;
    return CaptureSource::None;
}

void LibraryKeyCapture::uninstall() { UninstallHook(); }

void LibraryKeyCapture::feedWindowKey(std::uint32_t xKeycode, bool release, KeyEventTime time) {
    FeedWindowKey(xKeycode, release, time);
}

bool LibraryKeyCapture::isAvailable() const { return windowKeys_ != WindowKeys::Never || IsHookAvailable(); }

#if defined(_WIN32)
int LibraryKeyCapture::keyState(int vk) const { return static_cast<unsigned short>(GetKeyState(vk)); }
bool LibraryKeyCapture::isDownNow(int vk) const { return GetAsyncKeyState(vk) < 0; }
#else
// The X11 capture already reports the left and right Shift as 160 and 161.
int LibraryKeyCapture::keyState(int) const { return 0; }
bool LibraryKeyCapture::isDownNow(int) const { return false; }
#endif

KeyEventTime steadyEventTime() {
    using namespace std::chrono;
    // Only differences count, so the clock may wrap as the desktop's event clocks do.
    return static_cast<KeyEventTime>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DecodedKey decodeHookedKey(std::uint32_t wParam, std::uint32_t lParam, const KeyCapture& states,
                           ShiftSideMemory& memory) {
    DecodedKey key;
    key.released = (wParam & 0x80000000u) != 0;  // bit 30 (system key) plays no part
    const bool extended = (lParam & 0x01000000u) != 0;
    key.vk = static_cast<int>(wParam & 0xFFu);
    if (key.vk == kShift) {
        if (key.released) {
            // The side whose state changed since the last release of a plain Shift.
            const int left = states.keyState(kLeftShift);
            const int right = states.keyState(kRightShift);
            if (left != memory.left)
                key.vk = kLeftShift;
            else if (right != memory.right)
                key.vk = kRightShift;
            memory.left = left;
            memory.right = right;
        } else if (states.isDownNow(kLeftShift)) {
            key.vk = kLeftShift;
        } else if (states.isDownNow(kRightShift)) {
            key.vk = kRightShift;
        }
    }
    key.code = (key.released ? kReleaseBit : 0) + key.vk;
    // The keypad Enter has a host code of its own; its release maps like its press so that a
    // macro reads "(Enter) Down ... (Enter) UP".
    if (key.vk == kReturn && extended)
        key.code = (key.released ? kReleaseBit : 0) + kKeypadEnter;
    return key;
}
