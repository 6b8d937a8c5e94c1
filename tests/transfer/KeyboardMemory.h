#pragma once
// What the emulated keyboard holds, set before a test and looked at after it, each through a
// connection of its own (not the one the command under test uses).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "TransferUiSupport.h"
#include "transfer/jobs/TransferJobs.h"
#include "transfer/jobs/Verify.h"

namespace kx30uitest {

// Writes `keys` (Level 1 key numbers, the i-th a single key of keyboard code 43 + i) to
// `emulator`, the keyboard the test started: what it holds before the command runs. Returns
// once the keyboard has stored them.
inline void keyboardHolds(kx30test::EmulatorProcess& emulator, const std::vector<int>& keys) {
    using namespace std::chrono_literals;
    auto before = makeConfiguration();
    ASSERT_TRUE(before->device.isOpen());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        before->kind[keys[i]][0] = 1;
        before->code[keys[i]][0] = 43 + static_cast<int>(i);
    }
    ASSERT_TRUE(writeKeySettings(*before, {0ms, 0ms, nullptr}).ok());
    ASSERT_FALSE(emulator.waitForEvent("keys-written", 5s).empty());
}

// The keyboard's memory as `emulator` keeps it in its state file, read through a keyboard that
// answers truly (whatever fault `emulator` injects). Null, with a failure added, when it
// cannot be read.
inline std::unique_ptr<KeyboardConfiguration> memoryOf(const kx30test::EmulatorProcess& emulator) {
    using namespace std::chrono_literals;
    kx30test::EmulatorProcess check;
    if (!check.start({.args = {"--state", emulator.stateFile()}})) {
        ADD_FAILURE() << check.error();
        return nullptr;
    }
    auto held = makeConfiguration();
    if (!held->device.isOpen() || !readConfiguration(*held, {0ms, 0ms, nullptr}).ok()) {
        ADD_FAILURE() << "the keyboard's memory could not be read";
        return nullptr;
    }
    return held;
}

// The keys in which `held` differs from `expected`, described; empty when they agree.
inline std::vector<std::string> keyDifferences(const KeyboardConfiguration& expected,
                                               const KeyboardConfiguration* held) {
    if (!held)
        return {"(no keyboard memory)"};
    return describeDifferences(compareAsKeyboardSees(expected, *held, CompareAreas::No));
}

}  // namespace kx30uitest
