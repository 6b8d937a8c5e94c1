#pragma once
// Invariants over a whole key store, shared by the key fuzz targets: every slot reads back
// as a configuration array that the store takes again unchanged, and what a write sends
// reads back as the same configuration.
#include <memory>
#include <vector>

#include "ScriptedKeyboard.h"
#include "hwi/CVelaHWI.h"

namespace kx30fuzz {

inline constexpr int kConfigCapacity = 512;

// The length of a configuration array by its own counts (kind, then the kind's fields).
inline std::size_t configurationLength(const int* v) {
    switch (v[0]) {
    case 0: return 2 + static_cast<std::size_t>(v[1]);
    case 1: return 3 + static_cast<std::size_t>(v[2]);
    default:
        // Macro: codes alone with automatic intervals, else code, delay, ..., code.
        if (v[2] == 1 || v[3] == 0) return 4 + static_cast<std::size_t>(v[3]);
        return 4 + 2 * static_cast<std::size_t>(v[3]) - 1;
    }
}

// The configuration array of slot index (level * 87 + key - 1).
inline std::vector<int> slotArray(CVelaHWI& hwi, int index) {
    static int values[kConfigCapacity];
    FUZZ_CHECK(hwi.getKeyConfiguration(index / 87, index % 87 + 1, values, kConfigCapacity));
    FUZZ_CHECK(values[0] >= 0 && values[0] <= 2);
    const std::size_t length = configurationLength(values);
    FUZZ_CHECK(length <= kConfigCapacity);
    return std::vector<int>(values, values + length);
}

// The configuration arrays of all 174 slots, level 1 first.
inline std::vector<std::vector<int>> snapshot(CVelaHWI& hwi) {
    std::vector<std::vector<int>> all;
    for (int i = 0; i < 174; ++i) all.push_back(slotArray(hwi, i));
    return all;
}

// A macro without steps is not sent at all, and a continuous definition without codes goes
// out as a bare header: both read back as a slot without codes.
inline bool sameOnTheWire(const std::vector<int>& sent, const std::vector<int>& read) {
    if (sent == read) return true;
    const bool sentEmpty = (sent.size() >= 4 && sent[0] == 2 && sent[3] == 0) ||
                           (sent.size() >= 3 && sent[0] == 1 && sent[2] == 0);
    if (!sentEmpty) return false;
    if (sent[0] == 2) return read == std::vector<int>{0, 0};
    return read.size() == 3 && read[0] == 1 && read[2] == 0;
}

// Stores every array of `store` into a fresh object, writes it through `writeTo`, reads it
// back through the transport `readFrom()` gives once the write is done, and checks all three
// agree.
template <typename ReadFrom>
void checkWriteReadsBack(const std::vector<std::vector<int>>& store, std::unique_ptr<CKeyboardUtil> writeTo,
                         ReadFrom readFrom) {
    CVelaHWI writer;
    writer.attachTransport(std::move(writeTo));
    writer.prepare();
    for (int i = 0; i < 174; ++i) {
        std::vector<int> values = store[static_cast<std::size_t>(i)];
        FUZZ_CHECK(writer.setKeyConfiguration(i / 87, i % 87 + 1, values.data(),
                                              static_cast<int>(values.size())));
    }
    FUZZ_CHECK(snapshot(writer) == store);
    FUZZ_CHECK(writer.writeKeyConfigurationToDev(nullptr));

    CVelaHWI reader;
    reader.attachTransport(readFrom());
    reader.prepare();
    FUZZ_CHECK(reader.readKeyDefinationFromDev(nullptr));
    const auto back = snapshot(reader);
    for (std::size_t i = 0; i < 174; ++i) FUZZ_CHECK(sameOnTheWire(store[i], back[i]));
}

// The same through a recording keyboard that answers the read with what the write sent.
inline void checkWriteReadsBack(const std::vector<std::vector<int>>& store) {
    auto* sink = new ScriptedKeyboard;
    checkWriteReadsBack(store, std::unique_ptr<CKeyboardUtil>(sink), [sink] {
        auto source = std::make_unique<ScriptedKeyboard>();
        // The begin report is the host's, not an answer.
        source->written.assign(sink->written.begin() + 1, sink->written.end());
        source->queueWritten();
        source->written.clear();
        return source;
    });
}

}  // namespace kx30fuzz
