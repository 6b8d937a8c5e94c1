#include "KeyDefine.h"

#include <algorithm>
#include <cstring>

#include "WireFormat.h"

using namespace wire::record;

namespace {

bool isByte(int v) { return v >= 0 && v <= 0xFF; }
bool isWord(int v) { return v >= 0 && v <= 0xFFFF; }

std::uint8_t low(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

void copyCodes(const std::vector<int>& codes, int* out) { std::copy(codes.begin(), codes.end(), out); }

}  // namespace

CKeyDefine::~CKeyDefine() = default;

CNormalKeyDefine::CNormalKeyDefine(int keyNumber, int levelNumber) : CKeyDefine(keyNumber, levelNumber, kNormal) {}

CContinousKeyDefine::CContinousKeyDefine(int keyNumber, int levelNumber)
    : CKeyDefine(keyNumber, levelNumber, kContinuous) {}

CMacroKeyDefine::CMacroKeyDefine(int keyNumber, int levelNumber) : CKeyDefine(keyNumber, levelNumber, kMacro) {}

void CKeyDefine::writeHeader(std::uint8_t* chunk) const {
    chunk[wire::kLead] = 0x00;
    chunk[wire::kCommand] = wire::byteOf(wire::Command::KeyRecord);
    chunk[kLevel] = low(level);
    chunk[kKey] = low(key);
    chunk[kKind] = low(kind);
}

std::unique_ptr<CKeyDefine> CKeyDefine::create(int kindCode, int keyNumber, int levelNumber) {
    switch (kindCode) {
    case kNormal: return std::make_unique<CNormalKeyDefine>(keyNumber, levelNumber);
    case kContinuous: return std::make_unique<CContinousKeyDefine>(keyNumber, levelNumber);
    case kMacro: return std::make_unique<CMacroKeyDefine>(keyNumber, levelNumber);
    default: return nullptr;
    }
}

std::unique_ptr<CKeyDefine> CKeyDefine::fromConfiguration(int levelNumber, int keyNumber,
                                                         const int* values, int count) {
    const int key = keyNumber;
    const int level = levelNumber;
    if (values == nullptr || count < 1) return nullptr;
    auto allBytes = [](const int* first, int n) { return std::all_of(first, first + n, isByte); };
    switch (values[0]) {
    case kNormal: {
        if (count < 2) return nullptr;
        const int n = values[1];
        if (n < 0 || n > kMaxNormalCodes || count < 2 + n || !allBytes(values + 2, n))
            return nullptr;
        auto def = std::make_unique<CNormalKeyDefine>(key, level);
        def->codes.assign(values + 2, values + 2 + n);
        return def;
    }
    case kContinuous: {
        if (count < 3 || !isWord(values[1])) return nullptr;
        const int n = values[2];
        if (n < 0 || n > kMaxContinuousCodes || count < 3 + n || !allBytes(values + 3, n))
            return nullptr;
        auto def = std::make_unique<CContinousKeyDefine>(key, level);
        def->delay = values[1];
        def->codes.assign(values + 3, values + 3 + n);
        return def;
    }
    case kMacro: {
        if (count < 4 || !isByte(values[1])) return nullptr;
        const int autoInterval = values[2];
        const int n = values[3];
        if ((autoInterval != 0 && autoInterval != 1) || n < 0) return nullptr;
        auto def = std::make_unique<CMacroKeyDefine>(key, level);
        def->cycles = values[1];
        def->timed = 1 - autoInterval;
        if (def->timed == 0) {
            if (n > kMaxMacroPayload || count < 4 + n || !allBytes(values + 4, n)) return nullptr;
            def->codes.assign(values + 4, values + 4 + n);
        } else {
            // Compared as a step count: the payload length overflows for a huge n.
            if (n > kMaxTimedSteps) return nullptr;
            const int used = n > 0 ? 2 * n - 1 : 0;
            if (count < 4 + used) return nullptr;
            def->codes.resize(n);
            def->delays.assign(n, 0);
            for (int i = 0; i < n; ++i) {
                const int code = values[4 + 2 * i];
                if (!isByte(code)) return nullptr;
                def->codes[i] = code;
                if (i + 1 < n) {
                    const int d = values[5 + 2 * i];
                    if (!isWord(d)) return nullptr;
                    def->delays[i] = d;
                }
            }
        }
        return def;
    }
    default: return nullptr;
    }
}

// Kind 0.

bool CNormalKeyDefine::serialize(std::uint8_t* buffer, int chunkSize, int* totalSize,
                                 int* headerSize) const {
    if (buffer == nullptr) {
        if (totalSize) *totalSize = chunkSize;
        if (headerSize) *headerSize = kNormalHeaderSize;
        return false;
    }
    const int n = static_cast<int>(codes.size());
    if (totalSize == nullptr || *totalSize < chunkSize || chunkSize < kNormalCodes + n)
        return false;
    std::memset(buffer, 0, static_cast<std::size_t>(*totalSize));
    writeHeader(buffer);
    buffer[kNormalCount] = low(n);
    for (int i = 0; i < n; ++i) buffer[kNormalCodes + i] = low(codes[i]);
    return true;
}

bool CNormalKeyDefine::deserialize(const std::uint8_t* data, int chunkSize, int totalSize) {
    if (data == nullptr || totalSize < kNormalHeaderSize || chunkSize < kNormalHeaderSize) return false;
    const int n = data[kNormalCount];
    if (kNormalCodes + n > std::min(chunkSize, totalSize)) return false;
    codes.assign(data + kNormalCodes, data + kNormalCodes + n);
    return true;
}

std::unique_ptr<CKeyDefine> CNormalKeyDefine::clone() const {
    return std::make_unique<CNormalKeyDefine>(*this);
}

int CNormalKeyDefine::configurationSize() const { return 2 + static_cast<int>(codes.size()); }

void CNormalKeyDefine::toConfiguration(int* values) const {
    values[0] = kNormal;
    values[1] = static_cast<int>(codes.size());
    copyCodes(codes, values + 2);
}

// Kind 1.

bool CContinousKeyDefine::serialize(std::uint8_t* buffer, int chunkSize, int* totalSize,
                                    int* headerSize) const {
    if (buffer == nullptr) {
        if (totalSize) *totalSize = chunkSize;
        if (headerSize) *headerSize = kHeaderSize;
        return false;
    }
    const int n = static_cast<int>(codes.size());
    if (totalSize == nullptr || *totalSize < chunkSize || chunkSize < kHeaderSize + n) return false;
    std::memset(buffer, 0, static_cast<std::size_t>(*totalSize));
    writeHeader(buffer);
    if (n == 0) return false;  // sent as a bare header: the keyboard plays nothing
    buffer[kDelayHigh] = low(delay >> 8);
    buffer[kDelayLow] = low(delay);
    buffer[kContinuousCount] = low(n);
    for (int i = 0; i < n; ++i) buffer[kHeaderSize + i] = low(codes[i]);
    return true;
}

bool CContinousKeyDefine::deserialize(const std::uint8_t* data, int chunkSize, int totalSize) {
    if (data == nullptr || totalSize < kHeaderSize || chunkSize < kHeaderSize) return false;
    const int n = data[kContinuousCount];
    if (kHeaderSize + n > std::min(chunkSize, totalSize)) return false;
    delay = data[kDelayHigh] * 256 + data[kDelayLow];
    codes.assign(data + kHeaderSize, data + kHeaderSize + n);
    return true;
}

std::unique_ptr<CKeyDefine> CContinousKeyDefine::clone() const {
    return std::make_unique<CContinousKeyDefine>(*this);
}

int CContinousKeyDefine::configurationSize() const { return 3 + static_cast<int>(codes.size()); }

void CContinousKeyDefine::toConfiguration(int* values) const {
    values[0] = kContinuous;
    values[1] = delay;
    values[2] = static_cast<int>(codes.size());
    copyCodes(codes, values + 3);
}

// Kind 2.

int CMacroKeyDefine::payloadLength() const {
    const int steps = stepCount();
    if (steps == 0) return 0;
    return timed == 0 ? steps : timedPayloadLength(steps);
}

bool CMacroKeyDefine::serialize(std::uint8_t* buffer, int chunkSize, int* totalSize,
                                int* headerSize) const {
    if (chunkSize <= kHeaderSize) return false;
    const int length = payloadLength();
    const int perChunk = chunkSize - kHeaderSize;
    const int needed = chunkSize * chunksFor(length, perChunk);
    if (buffer == nullptr) {
        if (totalSize) *totalSize = needed;
        if (headerSize) *headerSize = kHeaderSize;
        return false;
    }
    const int steps = stepCount();
    if (totalSize == nullptr || *totalSize < needed || length > kMaxMacroPayload ||
        (timed != 0 && static_cast<int>(delays.size()) < steps - 1))
        return false;

    std::vector<std::uint8_t> payload;
    payload.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < steps; ++i) {
        payload.push_back(low(codes[i]));
        if (timed != 0 && i + 1 < steps) {
            payload.push_back(kDelayMarker);
            payload.push_back(low(delays[i] >> 8));
            payload.push_back(low(delays[i]));
        }
    }

    std::uint8_t header[kHeaderSize];
    writeHeader(header);
    header[kCycles] = low(cycles);
    header[kTimed] = low(timed);
    header[kMacroLength] = low(length);
    std::uint8_t* out = buffer;
    for (int done = 0; done < length;) {
        const int take = std::min(perChunk, length - done);
        std::memcpy(out, header, kHeaderSize);
        std::memcpy(out + kHeaderSize, payload.data() + done, static_cast<std::size_t>(take));
        out += kHeaderSize + take;
        done += take;
    }
    return true;
}

bool CMacroKeyDefine::deserialize(const std::uint8_t* data, int chunkSize, int totalSize) {
    if (data == nullptr || chunkSize <= kHeaderSize || totalSize < kHeaderSize) return false;
    const int length = data[kMacroLength];
    const int perChunk = chunkSize - kHeaderSize;
    std::vector<std::uint8_t> payload;
    payload.reserve(static_cast<std::size_t>(length));
    for (int chunk = 0; static_cast<int>(payload.size()) < length; ++chunk) {
        const int start = chunk * chunkSize;
        const int take = std::min(perChunk, length - static_cast<int>(payload.size()));
        if (start + kHeaderSize + take > totalSize) return false;  // chunks missing
        payload.insert(payload.end(), data + start + kHeaderSize, data + start + kHeaderSize + take);
    }
    // The flag is 0 or 1. Anything else is no record this library wrote, and reading it as
    // either would hide from a read-back that the keyboard holds something else.
    if (data[kTimed] > 1) return false;
    const int isTimed = data[kTimed];
    const int steps = length == 0 ? 0 : (isTimed == 0 ? length : (length - 1) / kTimedStepSize + 1);
    cycles = data[kCycles];
    timed = isTimed;
    codes.assign(static_cast<std::size_t>(steps), 0);
    delays.assign(isTimed == 0 ? 0 : static_cast<std::size_t>(steps), 0);
    for (int i = 0; i < steps; ++i) {
        if (isTimed == 0) {
            codes[i] = payload[i];
        } else {
            const int step = kTimedStepSize * i;
            codes[i] = payload[step + kStepCode];
            // payload[step + kStepMarker] is the delay marker; it is not checked.
            if (i + 1 < steps) delays[i] = payload[step + kStepDelayHigh] * 256 + payload[step + kStepDelayLow];
        }
    }
    return true;
}

std::unique_ptr<CKeyDefine> CMacroKeyDefine::clone() const {
    return std::make_unique<CMacroKeyDefine>(*this);
}

int CMacroKeyDefine::configurationSize() const {
    const int steps = stepCount();
    if (timed == 0 || steps == 0) return 4 + steps;
    // code, delay, code, ..., code
    return 4 + 2 * steps - 1;
}

void CMacroKeyDefine::toConfiguration(int* values) const {
    values[0] = kMacro;
    values[1] = cycles;
    values[2] = 1 - timed;
    const int n = stepCount();
    values[3] = n;
    if (timed == 0) {
        copyCodes(codes, values + 4);
        return;
    }
    // A delay the list does not hold reads as 0.
    auto delayAfter = [this](int i) { return i < static_cast<int>(delays.size()) ? delays[i] : 0; };
    for (int i = 0; i < n; ++i) {
        values[4 + 2 * i] = codes[i];
        if (i + 1 < n) values[5 + 2 * i] = delayAfter(i);
    }
}
