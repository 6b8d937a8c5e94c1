#include "KeyboardSnapshot.h"

#include <algorithm>

#include "emulator/Protocol.h"
#include "tests/support/RawClient.h"

namespace soak {

namespace {

namespace record = kx30emu::record;
using Chunks = std::vector<std::uint8_t>;

// The bytes of a record that carry its setting (see sameKeys); with `markers`, a timed macro's
// 0xC8 step markers as well.
Chunks meaningful(const Chunks& stored, bool markers) {
    if (stored.size() < kx30emu::kPayloadSize) return stored;
    // Payload byte 0 of every chunk is the lead byte, which no setting uses and the host's
    // reader looks at only for the end of the answer.
    Chunks r = stored;
    for (std::size_t off = 0; off < r.size(); off += kx30emu::kPayloadSize) r[off] = 0;
    std::size_t used = kx30emu::kPayloadSize;
    switch (r[record::kKind]) {
    case record::kNormal: used = record::kNormalCodes + r[record::kNormalCount]; break;
    case record::kContinuous: used = record::kHeaderSize + r[record::kCount]; break;
    case record::kMacro: {
        Chunks out;
        const std::size_t length = r[record::kCount];
        const bool timed = r[6] == 1;
        for (std::size_t off = 0, body = 0; off + kx30emu::kPayloadSize <= r.size();
             off += kx30emu::kPayloadSize, body += record::kChunkPayload) {
            out.insert(out.end(), r.begin() + static_cast<std::ptrdiff_t>(off),
                       r.begin() + static_cast<std::ptrdiff_t>(off + record::kHeaderSize));
            for (std::size_t i = 0; i < record::kChunkPayload && body + i < length; ++i)
                if (markers || !timed || (body + i) % 4 != 1)
                    out.push_back(r[off + record::kHeaderSize + i]);
        }
        return out;
    }
    default: break;
    }
    used = std::min(used, r.size());
    return Chunks(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(used));
}

int firstDifferingSlot(const KeyboardSnapshot& a, const KeyboardSnapshot& b, bool markers = false) {
    for (std::size_t s = 0; s < a.slots.size(); ++s)
        if (a.slots[s].size() != b.slots[s].size() ||
            meaningful(a.slots[s], markers) != meaningful(b.slots[s], markers))
            return static_cast<int>(s);
    return -1;
}

std::uint8_t payload(const kx30test::Report& r, std::size_t i) { return r[i + 1]; }

bool request(kx30test::RawClient& client, kx30emu::Command command) {
    return client.send(kx30test::makeReport({0, static_cast<std::uint8_t>(command)}));
}

// Counts the lines that tell of a fault striking.
std::size_t faultLines(kx30test::EmulatorProcess& emulator) {
    const auto& lines = emulator.events();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("fault ") || l == "disconnected";
    }));
}

}  // namespace

int KeyboardSnapshot::keyAnswerReports() const {
    std::size_t chunks = 0;
    for (const Chunks& slot : slots) chunks += slot.size() / kx30emu::kPayloadSize;
    return static_cast<int>(chunks) + 1;
}

bool sameKeys(const KeyboardSnapshot& a, const KeyboardSnapshot& b) { return firstDifferingSlot(a, b) < 0; }

bool sameMarkers(const KeyboardSnapshot& a, const KeyboardSnapshot& b) { return firstDifferingSlot(a, b, true) < 0; }

std::string firstKeyDifference(const KeyboardSnapshot& a, const KeyboardSnapshot& b) {
    const int slot = firstDifferingSlot(a, b);
    if (slot < 0) return {};
    return "slot " + std::to_string(slot) + " (level " + std::to_string(kx30emu::slotLevel(slot)) + " key " +
           std::to_string(kx30emu::slotKey(slot)) + ")";
}

std::string firstKeyDifferenceBytes(const KeyboardSnapshot& a, const KeyboardSnapshot& b) {
    const int slot = firstDifferingSlot(a, b, true);
    if (slot < 0) return {};
    const auto& x = a.slots[static_cast<std::size_t>(slot)];
    const auto& y = b.slots[static_cast<std::size_t>(slot)];
    return kx30emu::hex(x.data(), x.size()) + "\n" + kx30emu::hex(y.data(), y.size());
}

std::optional<KeyboardSnapshot> readSnapshot(const std::string& address, std::chrono::milliseconds timeout) {
    kx30test::RawClient client;
    if (!client.connect(address) || !request(client, kx30emu::Command::KeyRequest)) return std::nullopt;
    KeyboardSnapshot snapshot;
    std::vector<bool> seen(snapshot.slots.size(), false);
    for (;;) {
        const auto r = client.receive(timeout);
        if (!r) return std::nullopt;
        if (payload(*r, 0) == static_cast<std::uint8_t>(kx30emu::Command::EndKeyData)) break;
        if (payload(*r, 1) != static_cast<std::uint8_t>(kx30emu::Command::KeyRecord)) return std::nullopt;
        const int level = payload(*r, record::kLevel), key = payload(*r, record::kKey);
        if (!kx30emu::isValidSlot(level, key)) return std::nullopt;
        const auto slot = static_cast<std::size_t>(kx30emu::slotIndex(level, key));
        snapshot.slots[slot].insert(snapshot.slots[slot].end(), r->begin() + 1, r->end());
        seen[slot] = true;
    }
    // Every slot, each with as many chunks as its header asks for.
    for (std::size_t s = 0; s < seen.size(); ++s) {
        const Chunks& c = snapshot.slots[s];
        if (!seen[s] || c.size() != kx30emu::kPayloadSize * kx30emu::chunksFor(c[record::kKind], c[record::kCount]))
            return std::nullopt;
    }
    if (!request(client, kx30emu::Command::LightRequest)) return std::nullopt;
    const auto data = client.receive(timeout);
    const auto end = client.receive(timeout);
    if (!data || !end || payload(*data, 1) != static_cast<std::uint8_t>(kx30emu::Command::LightData) ||
        payload(*end, 1) != static_cast<std::uint8_t>(kx30emu::Command::EndLightData))
        return std::nullopt;
    std::copy_n(data->begin() + 3, snapshot.lights.size(), snapshot.lights.begin());
    return snapshot;
}

std::optional<KeyboardSnapshot> readUnspoiled(kx30test::EmulatorProcess& emulator, int attempts) {
    using namespace std::chrono_literals;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!emulator.running()) {
            emulator.waitForExit(2s);
            if (!emulator.start({.args = {}, .useStateFile = true})) return std::nullopt;
        }
        const std::size_t before = faultLines(emulator);
        auto snapshot = readSnapshot(emulator.address(), 500ms);
        if (snapshot && faultLines(emulator) == before) return snapshot;
        // An unplugged emulator may take a moment to be gone.
        if (!snapshot) emulator.waitForExit(300ms);
    }
    return std::nullopt;
}

}  // namespace soak
