#pragma once
// The library's side of the report protocol: the device's USB ids, the command bytes, where
// each field sits in a report's 64-byte payload (key records, light data, the version answer,
// firmware lines) and the chunk arithmetic of long key records. The emulator keeps its own
// tables (emulator/Protocol.h) on purpose, so that a round trip through it checks both sides.
//
// Offsets are payload offsets unless a name says otherwise: report byte 0 is the report id
// (always 0) and report byte reportByte(i) holds payload byte i.

#include <cstdint>

#include "KeyboardDefine.h"
#include "KeyboardUtil.h"

namespace wire {

inline constexpr std::uint16_t kVendorId = 0x0483;
inline constexpr std::uint16_t kProductId = 0x5018;

// Payload byte kCommand of every report.
enum class Command : std::uint8_t {
    KeyRecord = 0xF0,
    BeginKeyWrite = 0xF1,
    KeyRequest = 0xF2,
    EndKeyData = 0xF6,
    LightData = 0xE0,
    BeginLightWrite = 0xE1,
    LightRequest = 0xE2,
    EndLightData = 0xE6,
    VersionRequest = 0xF9,  // the answer carries the same command
    FirmwareLine = 0x3A,
};

constexpr std::uint8_t byteOf(Command command) { return static_cast<std::uint8_t>(command); }

// Report framing.
inline constexpr int kReportId = 0;  // report byte of the report id
inline constexpr int kPayload = 1;   // report byte where the payload starts
constexpr int reportByte(int payloadOffset) { return kPayload + payloadOffset; }

// Payload byte 0 is 0 in every report but the end of key data: that one is filled with its
// command byte, and the key reader recognises it here.
inline constexpr int kLead = 0;
inline constexpr int kCommand = 1;

// A key record: one 64-byte chunk, a macro's longer payload continuing in further chunks
// that each repeat the 8-byte header.
namespace record {
inline constexpr int kChunkSize = kPayloadSize;
inline constexpr int kLevel = 2;
inline constexpr int kKey = 3;
inline constexpr int kKind = 4;

// The kinds of definition.
inline constexpr int kNormal = 0;
inline constexpr int kContinuous = 1;
inline constexpr int kMacro = 2;

// Kind 0: the code count, then the codes; its header ends where the codes start.
inline constexpr int kNormalCount = 5;
inline constexpr int kNormalCodes = 6;
inline constexpr int kNormalHeaderSize = kNormalCodes;
inline constexpr int kMaxNormalCodes = kChunkSize - kNormalCodes;

// Kind 1: the delay big-endian, the code count, then the codes.
inline constexpr int kDelayHigh = 5;
inline constexpr int kDelayLow = 6;
inline constexpr int kContinuousCount = 7;

// Kind 2: cycles, whether timed, the payload length L (one byte), then the payload.
inline constexpr int kCycles = 5;
inline constexpr int kTimed = 6;
inline constexpr int kMacroLength = 7;
inline constexpr int kMaxMacroPayload = 0xFF;

// Kinds 1 and 2: codes or payload start after the 8-byte header.
inline constexpr int kHeaderSize = 8;
inline constexpr int kChunkPayload = kChunkSize - kHeaderSize;
inline constexpr int kMaxContinuousCodes = kChunkPayload;

// A timed macro's payload: every step but the last is code, marker, delay high, delay low;
// the last is its code alone.
inline constexpr int kStepCode = 0;
inline constexpr int kStepMarker = 1;
inline constexpr int kStepDelayHigh = 2;
inline constexpr int kStepDelayLow = 3;
inline constexpr int kTimedStepSize = 4;
inline constexpr std::uint8_t kDelayMarker = 0xC8;

// Bytes a timed macro of steps steps (at least one) takes.
constexpr int timedPayloadLength(int steps) { return kTimedStepSize * steps - (kTimedStepSize - 1); }
// The most steps a timed macro's payload has room for.
inline constexpr int kMaxTimedSteps = (kMaxMacroPayload + kTimedStepSize - 1) / kTimedStepSize;

// Chunks a payload of length bytes takes when each chunk carries perChunk of them.
constexpr int chunksFor(int length, int perChunk = kChunkPayload) { return (length + perChunk - 1) / perChunk; }
inline constexpr int kMaxChunks = chunksFor(kMaxMacroPayload);
}  // namespace record

// Light data: the store's light bytes from payload byte kFirst on.
namespace light {
inline constexpr int kFirst = 2;
}  // namespace light

// The version answer: text in the keyboard's code set from payload byte kText to the end.
namespace version {
inline constexpr int kText = 2;
inline constexpr int kTextMax = kPayloadSize - kText;
}  // namespace version

// A firmware line: the decoded Intel HEX record from payload byte kRecord on, zero-padded.
namespace firmware {
inline constexpr int kRecord = 2;
inline constexpr int kMaxRecordBytes = kPayloadSize - kRecord;
}  // namespace firmware

// The layout holds together.
static_assert(kReportSize == kPayload + kPayloadSize, "a report is the report id and one payload");
static_assert(kLead < kCommand && kCommand < record::kLevel);
static_assert(record::kLevel < record::kKey && record::kKey < record::kKind);
static_assert(record::kKind < record::kNormalCount && record::kNormalCount < record::kNormalCodes);
static_assert(record::kKind < record::kDelayHigh && record::kDelayHigh < record::kDelayLow &&
              record::kDelayLow < record::kContinuousCount && record::kContinuousCount < record::kHeaderSize);
static_assert(record::kKind < record::kCycles && record::kCycles < record::kTimed &&
              record::kTimed < record::kMacroLength && record::kMacroLength < record::kHeaderSize);
static_assert(record::kNormalHeaderSize + record::kMaxNormalCodes == record::kChunkSize);
static_assert(record::kHeaderSize + record::kChunkPayload == record::kChunkSize);
static_assert(record::kMaxNormalCodes <= 0xFF && record::kMaxContinuousCodes <= 0xFF,
              "code counts travel in one byte");
// Chunk arithmetic: the longest macro payload fills its last chunk only in part, and a
// normal or continuous record always fits one chunk.
static_assert(record::chunksFor(record::kChunkPayload) == 1 && record::chunksFor(record::kChunkPayload + 1) == 2);
static_assert(record::kMaxChunks * record::kChunkPayload >= record::kMaxMacroPayload &&
              (record::kMaxChunks - 1) * record::kChunkPayload < record::kMaxMacroPayload);
static_assert(record::kMaxChunks == 5);
static_assert(record::timedPayloadLength(record::kMaxTimedSteps) <= record::kMaxMacroPayload &&
              record::timedPayloadLength(record::kMaxTimedSteps + 1) > record::kMaxMacroPayload);
static_assert(record::kStepDelayLow < record::kTimedStepSize);
static_assert(light::kFirst + CKelvaneX30::kLightBytes <= kPayloadSize, "the light bytes fit one report");
static_assert(version::kText + version::kTextMax == kPayloadSize && version::kTextMax == 62);
static_assert(firmware::kRecord + firmware::kMaxRecordBytes == kPayloadSize && firmware::kMaxRecordBytes == 62);

}  // namespace wire
