#pragma once
// One key stroke of the keyboard capture as the recordings take it, the clock it is stamped
// with, and the delay measured between two of them.

#include <algorithm>
#include <cstdint>

struct DecodedKey {
    bool released = false;
    int vk = 0;    // virtual-key code 0..255 (a plain Shift turned into 160 or 161 where known)
    int code = 0;  // event code: host code in bits 0..8, 512 for a release
};

// When a key event happened: milliseconds on the clock the desktop stamps its key events with
// (the X server's, the low-level hook's, the Wayland compositor's). The clock's origin means
// nothing and it wraps around after 49.7 days; only the difference of two times does.
using KeyEventTime = std::uint32_t;

// Longest delay a recording measures, milliseconds.
inline constexpr std::int64_t kMaxRecordedDelay = 6000;

// The time from `previous` to `now` in milliseconds, 0..kMaxRecordedDelay. The difference is
// taken modulo 2^32, so a wrap of the clock between the two still gives the true gap, and an
// event stamped a little before the previous one gives 0.
inline std::int64_t clampedDelay(KeyEventTime now, KeyEventTime previous) {
    const auto gap = static_cast<std::int32_t>(now - previous);
    return std::clamp<std::int64_t>(gap, 0, kMaxRecordedDelay);
}
