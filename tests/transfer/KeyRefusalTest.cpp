// Why a key cannot be stored: the reason found in the key's array, in both languages, and the
// most entries a key holds as the library's limit gives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/ProfileFixtures.h"
#include "transfer/jobs/KeyRefusal.h"

namespace {

using kx30test::freshConfiguration;
using kx30test::setCode;
using kx30test::setList;

// Key `key` on Level 1 as a list of `kind` with `n` entries; a timed macro alternates A and a
// 10 ms delay.
void setEntries(KeyboardConfiguration& c, int key, KeyFunctionKind kind, int n) {
    c.kind[key][0] = static_cast<int>(kind);
    KeyEventList& list = c.events[key][0];
    list.clear();
    for (int i = 0; i < n; ++i)
        list.setOrAppend(KeyEventList::kAppendRow, kind == KeyFunctionKind::Macro && i % 2 ? "<10 ms>" : "A");
}

struct RefusalCase {
    const char* what;
    std::function<void(KeyboardConfiguration&)> setup;  // on Level 1 key 3
    KeyRefusal::Reason reason;
    int value;
    std::string english;
    std::string chinese;
};

TEST(KeyRefusal, NamesTheValueTheKeyboardCannotHold) {
    const RefusalCase cases[] = {
        {"a code past one byte", [](auto& c) { setCode(c, 3, 0, KeyFunctionKind::Single, 300); },
         KeyRefusal::Reason::CodeOutOfRange, 300, "keyboard code 300 is outside 0 to 255",
         "键码 300 超出 0 至 255 的范围"},
        {"a negative code", [](auto& c) { setCode(c, 3, 0, KeyFunctionKind::Multimedia, -4); },
         KeyRefusal::Reason::CodeOutOfRange, -4, "keyboard code -4 is outside 0 to 255", "键码 -4 超出 0 至 255 的范围"},
        {"an emulation's pace past two bytes",
         [](auto& c) {
             setList(c, 3, 0, KeyFunctionKind::Emulation, {"H", "I"});
             c.events[3][0].setDelay(70000);
         },
         KeyRefusal::Reason::DelayOutOfRange, 70000, "a delay of 70000 ms is outside 0 to 65535 ms",
         "延时 70000 毫秒超出 0 至 65535 毫秒的范围"},
        {"a timed macro's delay past two bytes",
         [](auto& c) { setList(c, 3, 0, KeyFunctionKind::Macro, {"A Down", "<70000 ms>", "A UP"}); },
         KeyRefusal::Reason::DelayOutOfRange, 70000, "a delay of 70000 ms is outside 0 to 65535 ms",
         "延时 70000 毫秒超出 0 至 65535 毫秒的范围"},
        {"a macro's cycles past one byte",
         [](auto& c) {
             setList(c, 3, 0, KeyFunctionKind::Macro, {"A"});
             c.events[3][0].setCycles(300);
         },
         KeyRefusal::Reason::CyclesOutOfRange, 300, "300 cycles is outside 0 to 255", "循环次数 300 超出 0 至 255 的范围"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto configuration = freshConfiguration();
        c.setup(*configuration);
        const KeyRefusal refusal = refusalOf(*configuration, 3, 0);
        EXPECT_EQ(refusal.reason, c.reason);
        EXPECT_EQ(refusal.value, c.value);
        EXPECT_EQ(describeRefusal(refusal), c.english);
        EXPECT_EQ(describeRefusal(refusal, KeyboardConfiguration::kChinese), c.chinese);
    }
}

// Too many entries: the limit named is the library's own, so a key with that many is stored
// and one with one more is not. A timed macro counts its delays as entries.
TEST(KeyRefusal, TooManyEntriesNamesTheMostAKeyHolds) {
    for (const KeyFunctionKind kind : {KeyFunctionKind::Combo, KeyFunctionKind::Emulation, KeyFunctionKind::Macro}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto c = freshConfiguration();
        setEntries(*c, 3, kind, 601);
        const KeyRefusal refusal = refusalOf(*c, 3, 0);
        ASSERT_EQ(refusal.reason, KeyRefusal::Reason::TooManyEntries);
        EXPECT_EQ(refusal.value, 601);
        EXPECT_EQ(describeRefusal(refusal),
                  "it has 601 entries; a key holds at most " + std::to_string(refusal.limit));
        EXPECT_EQ(describeRefusal(refusal, KeyboardConfiguration::kChinese),
                  "共有 601 项，一个按键最多容纳 " + std::to_string(refusal.limit) + " 项");

        setEntries(*c, 3, kind, refusal.limit);
        EXPECT_FALSE(refusalOf(*c, 3, 0).refused()) << refusal.limit << " entries";
        // The next entry a list can gain (a timed macro gains a delay and a key event).
        setEntries(*c, 3, kind, refusal.limit + (kind == KeyFunctionKind::Macro ? 2 : 1));
        EXPECT_EQ(refusalOf(*c, 3, 0).reason, KeyRefusal::Reason::TooManyEntries);
    }
}

TEST(KeyRefusal, StorableKeysAreNotRefusedAndTheFirstRefusedIsInSlotOrder) {
    auto c = kx30test::sampleConfiguration(0);
    EXPECT_FALSE(firstRefusedKey(*c));
    EXPECT_FALSE(refusalOf(*c, 30, 0).refused());  // a timed macro
    EXPECT_FALSE(refusalOf(*c, 60, 1).refused());  // not set
    // A kind that is not set leaves its code out of the array.
    c->code[61][0] = 300;
    EXPECT_FALSE(refusalOf(*c, 61, 0).refused());

    setCode(*c, 2, 1, KeyFunctionKind::Single, 256);
    setCode(*c, 70, 0, KeyFunctionKind::Single, 999);
    const auto first = firstRefusedKey(*c);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->level, 0);
    EXPECT_EQ(first->key, 70);
    EXPECT_EQ(first->value, 999);
}

}  // namespace
