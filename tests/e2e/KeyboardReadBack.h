#pragma once
// What the keyboard holds after a whole-program run, read with the library from the emulator
// KELVANE_X30_EMULATOR names, and the checks of macros recorded live: A down, a pause, A up;
// Shift held over A and still down when the recording stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "model/KeyboardConfiguration.h"
#include "transfer/jobs/TransferJobs.h"

namespace e2e {

inline void readKeyboard(KeyboardConfiguration& reader) {
    using namespace std::chrono_literals;
    reader.buildKeyCatalogue();
    reader.clearConfiguration();
    ASSERT_TRUE(reader.device.__createDev());
    reader.device.setReadTimeout(2000);
    ASSERT_TRUE(readConfiguration(reader, JobOptions{0ms, 0ms, nullptr}).ok());
    reader.device.__closeDev();
}

// The keyboard's macro steps carry the key's code, not its direction: A comes back twice,
// with the recorded pause between (in [minMs, maxMs]).
inline void expectPausedA(const std::vector<std::string>& macro, int minMs, int maxMs) {
    ASSERT_EQ(macro.size(), 3u) << ::testing::PrintToString(macro);
    EXPECT_EQ(macro[0], "A");
    EXPECT_EQ(macro[2], "A");
    int delay = -1;
    ASSERT_EQ(std::sscanf(macro[1].c_str(), "<%d ms>", &delay), 1) << macro[1];
    EXPECT_GE(delay, minMs);
    EXPECT_LE(delay, maxMs);
}

// Shift down, A typed, the recording stopped with Shift still down: the macro got Shift's
// release, so the keyboard has Shift twice around A's two steps.
inline void expectShiftReleasedAfterA(const std::vector<std::string>& macro) {
    ASSERT_EQ(macro.size(), 7u) << ::testing::PrintToString(macro);
    EXPECT_EQ(macro[0], "Left SHIFT");
    EXPECT_EQ(macro[2], "A");
    EXPECT_EQ(macro[4], "A");
    EXPECT_EQ(macro[5], "<0 ms>");
    EXPECT_EQ(macro[6], "Left SHIFT");
}

}  // namespace e2e
