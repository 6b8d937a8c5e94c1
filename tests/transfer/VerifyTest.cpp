// The compare behind verified writes: settings the keyboard cannot tell apart are equal,
// every other difference is listed with plain words.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ProfileFixtures.h"
#include "transfer/jobs/VerifiedWrite.h"
#include "transfer/jobs/Verify.h"

namespace {

using kx30test::codeOf;
using kx30test::freshConfiguration;
using kx30test::setCode;
using kx30test::setList;
using Setup = std::function<void(KeyboardConfiguration&)>;

struct EqualCase {
    const char* what;
    Setup wanted;
    Setup held;
};

TEST(Verify, SettingsTheKeyboardCannotTellApartAreEqual) {
    const EqualCase cases[] = {
        {"a combo of one key is a single key",
         [](auto& c) { setList(c, 5, 0, KeyFunctionKind::Combo, {"A"}); },
         [](auto& c) { setCode(c, 5, 0, KeyFunctionKind::Single, codeOf(c, "A")); }},
        {"the kind of a single code is chosen by its range",
         [](auto& c) { setCode(c, 5, 0, KeyFunctionKind::Multimedia, codeOf(c, "A")); },
         [](auto& c) { setCode(c, 5, 0, KeyFunctionKind::Single, codeOf(c, "A")); }},
        {"an emulation without entries is no setting",
         [](auto& c) { setList(c, 7, 1, KeyFunctionKind::Emulation, {}); },
         [](auto&) {}},
        {"press and release names travel as the key's code",
         [](auto& c) { setList(c, 9, 0, KeyFunctionKind::Macro, {"A Down", "<50 ms>", "A UP"}); },
         [](auto& c) { setList(c, 9, 0, KeyFunctionKind::Macro, {"A", "<50 ms>", "A"}); }},
        {"a delay after the last step is not sent",
         [](auto& c) { setList(c, 9, 0, KeyFunctionKind::Macro, {"A", "<50 ms>", "B", "<70 ms>"}); },
         [](auto& c) { setList(c, 9, 0, KeyFunctionKind::Macro, {"A", "<50 ms>", "B"}); }},
        {"a code of a kind that is not set is not sent",
         [](auto& c) { c.code[3][0] = 77; },
         [](auto&) {}},
    };
    for (const EqualCase& c : cases) {
        auto wanted = freshConfiguration();
        auto held = freshConfiguration();
        c.wanted(*wanted);
        c.held(*held);
        const VerifyReport report = compareAsKeyboardSees(*wanted, *held);
        EXPECT_TRUE(report.matches()) << c.what << ": "
                                      << (report.keys.empty() ? "" : describeDifference(report.keys[0]));
    }
}

struct DifferenceCase {
    const char* what;
    Setup wanted;
    Setup held;
    std::string line;  // the one difference, described
    std::string chinese;  // the same in Chinese
};

TEST(Verify, EachDifferenceIsDescribed) {
    const DifferenceCase cases[] = {
        {"another single key",
         [](auto& c) { setCode(c, 5, 0, KeyFunctionKind::Single, codeOf(c, "A")); },
         [](auto& c) { setCode(c, 5, 0, KeyFunctionKind::Single, codeOf(c, "B")); },
         "Level 1 key 5 (F4): wanted Single: A, keyboard has Single: B",
         "第 1 层 按键 5 (F4)：应为 单键：A，键盘中为 单键：B"},
        {"a key the keyboard lost",
         [](auto& c) { setList(c, 12, 1, KeyFunctionKind::Combo, {"A", "B"}); },
         [](auto&) {},
         "Level 2 key 12 (F11): wanted Combo: A + B, keyboard has Not set",
         "第 2 层 按键 12 (F11)：应为 组合键：A + B，键盘中为 未设置"},
        {"another macro delay",
         [](auto& c) { setList(c, 30, 0, KeyFunctionKind::Macro, {"A", "<50 ms>", "A"}); },
         [](auto& c) { setList(c, 30, 0, KeyFunctionKind::Macro, {"A", "<80 ms>", "A"}); },
         "Level 1 key 30 (W): wanted Macro, 1 cycle, timed: A, <50 ms>, A, keyboard has Macro, 1 "
         "cycle, timed: A, <80 ms>, A",
         "第 1 层 按键 30 (W)：应为 宏键，循环 1 次，按录制的延时：A，<50 ms>，A，键盘中为 宏键，循环 1 次，"
         "按录制的延时：A，<80 ms>，A"},
        {"another emulation pace",
         [](auto& c) { setList(c, 31, 0, KeyFunctionKind::Emulation, {"H", "I"}); },
         [](auto& c) {
             setList(c, 31, 0, KeyFunctionKind::Emulation, {"H", "I"});
             c.events[31][0].setDelay(90);
         },
         "Level 1 key 31 (E): wanted Emulation, 30 ms apart: H, I, keyboard has Emulation, 90 ms "
         "apart: H, I",
         "第 1 层 按键 31 (E)：应为 模拟击键，间隔 30 毫秒：H，I，键盘中为 模拟击键，间隔 90 毫秒：H，I"},
        {"a setting no key record can hold",
         [](auto& c) {
             setCode(c, 2, 0, KeyFunctionKind::Single, 300);  // codes are bytes on the wire
         },
         [](auto&) {},
         "Level 1 key 2 (F1): wanted cannot be stored on the keyboard, keyboard has Not set",
         "第 1 层 按键 2 (F1)：应为 键盘无法存储此设置，键盘中为 未设置"},
    };
    for (const DifferenceCase& c : cases) {
        auto wanted = freshConfiguration();
        auto held = freshConfiguration();
        c.wanted(*wanted);
        c.held(*held);
        const VerifyReport report = compareAsKeyboardSees(*wanted, *held);
        ASSERT_EQ(report.keys.size(), 1u) << c.what;
        EXPECT_EQ(describeDifference(report.keys[0]), c.line) << c.what;
        EXPECT_TRUE(report.areas.empty()) << c.what;
        const VerifyReport chinese = compareAsKeyboardSees(*wanted, *held, CompareAreas::Yes, KeyboardConfiguration::kChinese);
        EXPECT_EQ(describeDifferences(chinese), std::vector<std::string>{c.chinese}) << c.what;
    }
}

TEST(Verify, ListsEveryDifferingKeyInSlotOrderAndTheAreas) {
    auto wanted = kx30test::sampleConfiguration(0);
    auto held = kx30test::sampleConfiguration(1);
    const VerifyReport report = compareAsKeyboardSees(*wanted, *held);
    std::vector<std::pair<int, int>> slots;
    for (const KeyDifference& d : report.keys) slots.emplace_back(d.level, d.key);
    EXPECT_EQ(slots, (std::vector<std::pair<int, int>>{{0, 5}, {0, 30}, {1, 40}}));
    ASSERT_EQ(report.areas.size(), 1u);
    EXPECT_EQ(describeDifference(report.areas[0]),
              "Backlight area 2: wanted 0,144,73, keyboard has 0,200,73");
    EXPECT_EQ(describeDifference(report.areas[0], KeyboardConfiguration::kChinese),
              "背光区域 2：应为 0,144,73，键盘中为 0,200,73");

    EXPECT_TRUE(compareAsKeyboardSees(*wanted, *held, CompareAreas::No).areas.empty());
    EXPECT_TRUE(compareAsKeyboardSees(*wanted, *kx30test::sampleConfiguration(0)).matches());
}

// What WriteKeys would clear: keys the keyboard holds that the written configuration leaves
// unset, as the keyboard sees both.
TEST(Verify, KeysClearedByAWriteAreTheHeldKeysItLeavesUnset) {
    auto held = freshConfiguration();
    setCode(*held, 5, 0, KeyFunctionKind::Single, codeOf(*held, "A"));  // cleared
    setList(*held, 12, 1, KeyFunctionKind::Combo, {"A", "B"});          // cleared, Level 2
    setCode(*held, 20, 0, KeyFunctionKind::Single, codeOf(*held, "B"));  // replaced, not cleared
    setCode(*held, 21, 0, KeyFunctionKind::Single, codeOf(*held, "C"));  // the write would be refused
    setCode(*held, 22, 0, KeyFunctionKind::Single, codeOf(*held, "D"));  // an empty emulation is no setting

    auto written = freshConfiguration();
    setCode(*written, 20, 0, KeyFunctionKind::Single, codeOf(*written, "A"));
    setCode(*written, 21, 0, KeyFunctionKind::Single, 300);
    setList(*written, 22, 0, KeyFunctionKind::Emulation, {});
    setCode(*written, 40, 0, KeyFunctionKind::Single, codeOf(*written, "A"));  // new, not cleared

    EXPECT_EQ(describeHeldKeys(keysClearedBy(*written, *held)),
              (std::vector<std::string>{"Level 1 key 5 (F4): Single: A", "Level 1 key 22 (8): Single: D",
                                        "Level 2 key 12 (F11): Combo: A + B"}));
    EXPECT_EQ(describeHeldKeys(keysClearedBy(*written, *held, KeyboardConfiguration::kChinese)).front(),
              "第 1 层 按键 5 (F4)：单键：A");
    EXPECT_TRUE(keysClearedBy(*held, *held).matches());
}

// What WriteKeys tells the user, by how far its checked write came.
TEST(Verify, KeyWriteEndFollowsHowFarTheWriteCame) {
    using Step = CheckedWrite::Step;
    VerifyReport differs;
    differs.keys.push_back({5, 0, "Single: A", "Single: B"});
    const struct {
        const char* what;
        Step reached;
        JobStatus status;
        VerifyReport report;
        bool cancelled;  // by the window, before the job's end arrived
        bool begun;
        KeyWriteEnd end;
    } cases[] = {
        {"read back the same", Step::Compare, JobStatus::Ok, {}, false, true, KeyWriteEnd::Checked},
        {"read back otherwise", Step::Compare, JobStatus::Ok, differs, false, true, KeyWriteEnd::Differs},
        {"a key refused", Step::Write, JobStatus::KeyRefused, {}, false, false, KeyWriteEnd::Refused},
        {"the send failed", Step::Write, JobStatus::KeyWriteFailed, {}, false, true, KeyWriteEnd::SendFailed},
        {"the read-back failed", Step::ReadBack, JobStatus::KeyReadFailed, {}, false, true, KeyWriteEnd::NotChecked},
        {"the read-back cancelled", Step::ReadBack, JobStatus::Cancelled, {}, false, true,
         KeyWriteEnd::CancelledSending},
        {"the window cancelled before the send", Step::Write, JobStatus::Ok, {}, true, false,
         KeyWriteEnd::CancelledUnsent},
        {"the window cancelled once the send began", Step::Write, JobStatus::Ok, {}, true, true,
         KeyWriteEnd::CancelledSending},
        {"the job cancelled before the send", Step::Write, JobStatus::Cancelled, {}, false, false,
         KeyWriteEnd::CancelledUnsent},
    };
    for (const auto& c : cases) {
        CheckedWrite checked;
        checked.reached = c.reached;
        checked.job.status = c.status;
        checked.report = c.report;
        EXPECT_EQ(keyWriteEnd(checked, c.cancelled, c.begun), c.end) << c.what;
    }
}

}  // namespace
