#pragma once
// One key stroke of the keyboard capture as the recordings take it, and the delay measured
// between two of them.

#include <algorithm>
#include <cstdint>

struct DecodedKey {
    bool released = false;
    int vk = 0;    // virtual-key code 0..255 (a plain Shift turned into 160 or 161 where known)
    int code = 0;  // event code: host code in bits 0..8, 512 for a release
};

// Longest delay a recording measures, milliseconds.
inline constexpr std::int64_t kMaxRecordedDelay = 6000;

// The time since the previous hooked key in milliseconds, 0..kMaxRecordedDelay.
inline std::int64_t clampedDelay(std::int64_t now, std::int64_t previous) {
    return std::clamp<std::int64_t>(now - previous, 0, kMaxRecordedDelay);
}
