#include "KeyboardDefine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "KeyboardUtil.h"
#include "WireFormat.h"

namespace {

using wire::byteOf;
using wire::Command;
using wire::reportByte;
namespace record = wire::record;

// A read gives up when this many reports arrive without the end of data: a keyboard that
// chatters for ever must not keep the caller waiting for ever. A full answer is at most
// 174 slots of at most 5 chunks each.
constexpr int kMaxReportsPerRead = 4096;
static_assert(kMaxReportsPerRead > CKelvaneX30::kSlots * record::kMaxChunks + 1);

using Report = std::array<std::uint8_t, kReportSize>;

bool writeCommand(CKeyboardUtil& transport, Command command) {
    Report report{};
    report[reportByte(wire::kCommand)] = byteOf(command);
    return transport.writeReport(report.data(), kReportSize);
}

bool readPayload(CKeyboardUtil& transport, std::uint8_t* payload, int timeoutMs) {
    int length = kPayloadSize;
    return transport.readReport(payload, &length, timeoutMs);
}

}  // namespace

CKeyboardDefine::~CKeyboardDefine() = default;

CKelvaneX30::CKelvaneX30(CKeyboardUtil* transport_) : transport(transport_) {}

CKelvaneX30::~CKelvaneX30() = default;

int CKelvaneX30::slotIndex(int level, int key) {
    if (level < 1 || level > kLevels || key < 1 || key > kKeys) return -1;
    return (level - 1) * kKeys + (key - 1);
}

void CKelvaneX30::clear() {
    for (auto& slot : slots) slot.reset();
    lightBytes.fill(0);
}

void CKelvaneX30::copyContents(const CKelvaneX30& other) {
    if (&other == this) return;
    for (int i = 0; i < kSlots; ++i) slots[i] = other.slots[i] ? other.slots[i]->clone() : nullptr;
    lightBytes = other.lightBytes;
}

bool CKelvaneX30::writeKeys(IProgressSink* progress) {
    if (transport == nullptr) return false;
    // One report buffer for the whole write: the end report keeps the last payload byte of
    // the report before it, as the keyboard has always received it.
    Report report{};
    report[reportByte(wire::kCommand)] = byteOf(Command::BeginKeyWrite);
    if (!transport->writeReport(report.data(), kReportSize)) return false;

    std::vector<std::uint8_t> chunks;
    for (int index = 0; index < kSlots; ++index) {
        const int level = index / kKeys + 1;
        const int key = index % kKeys + 1;
        if (const CKeyDefine* def = slots[index].get()) {
            int total = 0;
            def->serialize(nullptr, record::kChunkSize, &total, nullptr);
            chunks.assign(static_cast<std::size_t>(std::max(total, 0)), 0);
            // A record the filling call refuses to complete (a continuous key without codes)
            // goes out as the bare header it has written.
            if (total > 0) def->serialize(chunks.data(), record::kChunkSize, &total, nullptr);
            for (int offset = 0; offset + record::kChunkSize <= total; offset += record::kChunkSize) {
                std::memcpy(report.data() + wire::kPayload, chunks.data() + offset, record::kChunkSize);
                if (!transport->writeReport(report.data(), kReportSize)) return false;
            }
        } else {
            report.fill(0);
            report[reportByte(wire::kCommand)] = byteOf(Command::KeyRecord);
            report[reportByte(record::kLevel)] = static_cast<std::uint8_t>(level);
            report[reportByte(record::kKey)] = static_cast<std::uint8_t>(key);
            if (!transport->writeReport(report.data(), kReportSize)) return false;
        }
        if (progress) progress->postTransferProgress(index);
    }
    report[wire::kReportId] = 0;
    std::memset(report.data() + wire::kPayload, byteOf(Command::EndKeyData), kPayloadSize - 1);
    return transport->writeReport(report.data(), kReportSize) && transport->waitUntilTaken();
}

bool CKelvaneX30::readKeys(IProgressSink* progress, int timeoutMs) {
    if (transport == nullptr) return false;
    if (!writeCommand(*transport, Command::KeyRequest)) return false;

    std::uint8_t payload[kPayloadSize];
    std::vector<std::uint8_t> chunks;
    auto isEnd = [&payload] { return payload[wire::kLead] == byteOf(Command::EndKeyData); };
    auto isRecord = [&payload] { return payload[wire::kCommand] == byteOf(Command::KeyRecord); };
    for (int reports = 0; reports < kMaxReportsPerRead; ++reports) {
        if (!readPayload(*transport, payload, timeoutMs)) return false;
        if (isEnd()) return true;
        if (!isRecord()) continue;  // not ours: pass over

        const int level = payload[record::kLevel];
        const int key = payload[record::kKey];
        const int kind = payload[record::kKind];
        const int index = slotIndex(level, key);
        if (index < 0) continue;  // no such slot

        chunks.assign(payload, payload + kPayloadSize);
        const int length = payload[record::kMacroLength];
        if (kind == record::kMacro && length > record::kChunkPayload) {
            const int chunkCount = record::chunksFor(length);
            // Further chunks carry the same header. Stray reports and records for slots that
            // cannot exist are passed over between them; anything else means the record was
            // cut short.
            for (int got = 1; got < chunkCount;) {
                if (++reports >= kMaxReportsPerRead) return false;
                if (!readPayload(*transport, payload, timeoutMs)) return false;
                if (isEnd()) return false;
                if (!isRecord()) continue;
                if (slotIndex(payload[record::kLevel], payload[record::kKey]) < 0) continue;
                if (!std::equal(payload, payload + record::kHeaderSize, chunks.begin())) return false;
                chunks.insert(chunks.end(), payload, payload + kPayloadSize);
                ++got;
            }
        }

        auto def = CKeyDefine::create(kind, key, level);
        if (!def) {
            slots[index].reset();  // unknown kind: the slot has no definition we know
            if (progress) progress->postTransferProgress(index);
            continue;
        }
        if (!def->deserialize(chunks.data(), record::kChunkSize, static_cast<int>(chunks.size())))
            continue;  // counts that do not fit the record: keep what the slot held
        slots[index] = std::move(def);
        if (progress) progress->postTransferProgress(index);
    }
    return false;
}

bool CKelvaneX30::writeLights() {
    if (transport == nullptr) return false;
    if (!writeCommand(*transport, Command::BeginLightWrite)) return false;
    Report report{};
    report[reportByte(wire::kCommand)] = byteOf(Command::LightData);
    std::copy(lightBytes.begin(), lightBytes.end(), report.begin() + reportByte(wire::light::kFirst));
    if (!transport->writeReport(report.data(), kReportSize)) return false;
    report.fill(byteOf(Command::EndLightData));
    report[wire::kReportId] = 0;
    return transport->writeReport(report.data(), kReportSize) && transport->waitUntilTaken();
}

bool CKelvaneX30::readLights(int timeoutMs) {
    if (transport == nullptr) return false;
    if (!writeCommand(*transport, Command::LightRequest)) return false;
    std::uint8_t payload[kPayloadSize];
    for (int reports = 0; reports < kMaxReportsPerRead; ++reports) {
        if (!readPayload(*transport, payload, timeoutMs)) return false;
        const std::uint8_t command = payload[wire::kCommand];
        if (command == byteOf(Command::EndLightData)) return true;
        if (command == byteOf(Command::LightData))
            std::copy_n(payload + wire::light::kFirst, kLightBytes, lightBytes.begin());
    }
    return false;
}
