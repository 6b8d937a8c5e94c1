#pragma once
// Sequences of key events by X key code, and the WM_HOOKED_KEY parameters the keyboard capture
// posts for them: one table for every way a key reaches the capture (the X11 grab's events,
// a window's own key events fed to the library, the key dialog's Qt key events).

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "hwi/KeyboardHook.h"

namespace key_sequences {

struct SequenceCase {
    const char* name;
    std::vector<std::pair<unsigned, bool>> events;  // X key code, release
    std::vector<HookedKey> expected;
    std::vector<unsigned> heldAtStart;  // X key codes down when the capture starts
};

inline std::ostream& operator<<(std::ostream& os, const SequenceCase& c) { return os << c.name; }

inline constexpr std::uint32_t kExt = 0x01000000;
// X key codes (evdev code + 8).
inline constexpr unsigned kA = 38, kX = 53, kCtrlL = 37, kCtrlR = 105, kAltL = 64, kAltR = 108,
                          kDel = 119, kF10 = 76, kShiftL = 50, kShiftR = 62, kReturn = 36, kKeypadEnter = 104,
                          kEsc = 9, kSpace = 65, kTab = 23;
inline constexpr bool kDown = false, kUp = true;

inline const std::vector<SequenceCase>& cases() {
    static const std::vector<SequenceCase> all{
        {"A", {{kA, kDown}, {kA, kUp}}, {{0x41, 0}, {0x80000041, 0}}, {}},
        {"LeftAlt_alone_is_system_both_ways", {{kAltL, kDown}, {kAltL, kUp}}, {{0x400000A4, 0}, {0xC00000A4, 0}}, {}},
        {"Alt_X_system",
         {{kAltL, kDown}, {kX, kDown}, {kX, kUp}, {kAltL, kUp}},
         {{0x400000A4, 0}, {0x40000058, 0}, {0xC0000058, 0}, {0xC00000A4, 0}},
         {}},
        {"RightAlt_released_key_after_is_plain",
         {{kAltR, kDown}, {kAltR, kUp}, {kA, kDown}},
         {{0x400000A5, kExt}, {0xC00000A5, kExt}, {0x41, 0}},
         {}},
        {"Ctrl_Alt_Delete_not_system",
         {{kCtrlL, kDown}, {kAltL, kDown}, {kDel, kDown}, {kDel, kUp}, {kAltL, kUp}, {kCtrlL, kUp}},
         {{0xA2, 0}, {0xA4, 0}, {0x2E, kExt}, {0x8000002E, kExt}, {0x800000A4, 0}, {0x800000A2, 0}},
         {}},
        {"RightCtrl_extended", {{kCtrlR, kDown}, {kCtrlR, kUp}}, {{0xA3, kExt}, {0x800000A3, kExt}}, {}},
        {"F10_always_system",
         {{kCtrlL, kDown}, {kF10, kDown}, {kF10, kUp}},
         {{0xA2, 0}, {0x40000079, 0}, {0xC0000079, 0}},
         {}},
        {"Shift_sides", {{kShiftL, kDown}, {kShiftR, kDown}, {kShiftL, kUp}}, {{0xA0, 0}, {0xA1, 0}, {0x800000A0, 0}}, {}},
        // The keys a dialog would obey: main and keypad Enter (extended), Esc, Space, Tab.
        {"Enter_Esc_Space_Tab",
         {{kReturn, kDown}, {kReturn, kUp}, {kKeypadEnter, kDown}, {kKeypadEnter, kUp}, {kEsc, kDown},
          {kEsc, kUp}, {kSpace, kDown}, {kSpace, kUp}, {kTab, kDown}, {kTab, kUp}},
         {{0x0D, 0}, {0x8000000D, 0}, {0x0D, kExt}, {0x8000000D, kExt}, {0x1B, 0}, {0x8000001B, 0}, {0x20, 0},
          {0x80000020, 0}, {0x09, 0}, {0x80000009, 0}},
         {}},
        // A held key repeats its press; the repeats are presses again, as on the platform.
        {"held_key_repeats_press", {{kA, kDown}, {kA, kDown}, {kA, kUp}}, {{0x41, 0}, {0x41, 0}, {0x80000041, 0}}, {}},
        // Alt held before the capture started still makes the next key a system key.
        {"Alt_held_at_start",
         {{kA, kDown}, {kAltL, kUp}, {kA, kUp}},
         {{0x40000041, 0}, {0xC00000A4, 0}, {0x80000041, 0}},
         {kAltL}},
    };
    return all;
}

}  // namespace key_sequences
