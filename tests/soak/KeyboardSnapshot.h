#pragma once
// What the emulated keyboard holds, read over a raw connection of its own (not through the
// library, whose reading the soak is checking): every slot's key record, as stored, and the
// twelve light bytes.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/EmulatorProcess.h"

namespace soak {

struct KeyboardSnapshot {
    // Slot (level - 1) * 87 + key - 1: its record's chunks, 64 payload bytes each.
    std::vector<std::vector<std::uint8_t>> slots = std::vector<std::vector<std::uint8_t>>(174);
    std::array<std::uint8_t, 12> lights{};

    // Reports of the key answer: every record chunk and the end report.
    int keyAnswerReports() const;
};

// The same setting in every slot, as the host decodes it: the header and what the record's
// counts cover (a normal key's codes, a continuous key's codes, a macro's L bytes over its
// chunks). Bytes past them are padding the keyboard never plays, so a flipped bit there
// changes nothing; so is each chunk's lead byte (payload byte 0). A timed macro's 0xC8 step markers are left out too: the host's decoder
// skips them unread, so no read-back can see them.
bool sameKeys(const KeyboardSnapshot& a, const KeyboardSnapshot& b);
// sameKeys with the step markers compared as well.
bool sameMarkers(const KeyboardSnapshot& a, const KeyboardSnapshot& b);
// "slot 12 (level 1 key 13)" for the first slot whose setting differs; empty when none does.
std::string firstKeyDifference(const KeyboardSnapshot& a, const KeyboardSnapshot& b);

// Both records of the first slot that differs (markers included), in hex, one line each; empty when none does.
std::string firstKeyDifferenceBytes(const KeyboardSnapshot& a, const KeyboardSnapshot& b);

// Reads the emulator's memory over a connection of its own: the key request and the light
// request. Nothing when an answer did not come whole within `timeout` per report.
std::optional<KeyboardSnapshot> readSnapshot(const std::string& address, std::chrono::milliseconds timeout);

// readSnapshot on an emulator whose one-shot faults may not all have struck yet: a read that
// one of them spoiled (a "fault" or "disconnected" line printed meanwhile, or an answer cut
// short) is read again, with the emulator started afresh, without faults, on the same state
// file when it had gone. Nothing after `attempts` spoiled reads.
std::optional<KeyboardSnapshot> readUnspoiled(kx30test::EmulatorProcess& emulator, int attempts = 4);

}  // namespace soak
