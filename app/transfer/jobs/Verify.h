#pragma once
// Comparing what the keyboard holds with what was meant to be written to it.
//
// Both sides are compared as the keyboard sees them: each key's setting is turned into the
// configuration array it travels as, and that array into the key record the keyboard stores
// and back, so that settings the keyboard cannot tell apart (a Combo of one key and a
// Single key, a Multimedia kind on a code of another range, entries past a macro's steps)
// count as equal. Typical use after a write, with `wanted` a second configuration holding
// what was written (the same profile, or a copy of the fields taken before the write):
//
//   writeKeySettings(keyboard, options);
//   readConfiguration(keyboard, options);  // keyboard now holds what the keyboard holds
//   VerifyReport report = compareAsKeyboardSees(wanted, keyboard);
//   if (!report.matches()) for (auto& d : report.keys) show(describeDifference(d));

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/KeyboardConfiguration.h"

// One key on one level whose setting differs.
struct KeyDifference {
    int key = 0;    // 1..87
    int level = 0;  // 0 = Level 1, 1 = Level 2
    std::string wanted;  // the setting meant for the keyboard, in plain words
    std::string held;    // what the keyboard holds, in plain words
};

// One backlight area whose colour differs.
struct AreaDifference {
    int area = 0;  // 1..4
    std::array<int, 3> wanted{};  // red, green, blue
    std::array<int, 3> held{};
};

struct VerifyReport {
    std::vector<KeyDifference> keys;    // in slot order: level 0 keys 1..87, then level 1
    std::vector<AreaDifference> areas;  // empty unless the areas were compared
    std::string language = KeyboardConfiguration::kEnglish;  // of the keys' descriptions
    bool matches() const { return keys.empty() && areas.empty(); }
};

// What to compare besides the keys.
enum class CompareAreas { No, Yes };

// Compares every key of both levels of `wanted` with `held` (typically read back from the
// keyboard), and with CompareAreas::Yes also backlight[3..14]. Neither configuration's device
// is used. A key the keyboard could not store at all (its array would be refused) is a
// difference, described as such. The descriptions are in `language` (kEnglish or kChinese;
// anything else gives English).
VerifyReport compareAsKeyboardSees(const KeyboardConfiguration& wanted,
                                   const KeyboardConfiguration& held,
                                   CompareAreas areas = CompareAreas::Yes,
                                   std::string_view language = KeyboardConfiguration::kEnglish);

// The keys that hold a setting in `held` (what the keyboard holds) and that writing `written`
// would leave empty: the keys not set in `written`. Each is a KeyDifference whose `wanted` is
// "Not set", described in `language` as compareAsKeyboardSees does.
VerifyReport keysClearedBy(const KeyboardConfiguration& written, const KeyboardConfiguration& held,
                           std::string_view language = KeyboardConfiguration::kEnglish);

// A key's setting as the keyboard would hold it, in plain words: "Not set", "Single: A",
// "Combo: Left CTRL + A", "Macro, 2 cycles, timed: A, <50 ms>, A", "Emulation, 30 ms apart:
// H, I", or "cannot be stored on the keyboard" (in Chinese: "未设置", "单键：A", …).
std::string describeKeyAsKeyboardSees(const KeyboardConfiguration& configuration, int key,
                                      int level,
                                      std::string_view language = KeyboardConfiguration::kEnglish);

// A key on a level: "Level 1 key 23 (9)"; in Chinese "第 1 层 按键 23 (9)". Levels 0 and 1
// are Level 1 and 2; the legend is "?" for a key outside 1..87.
std::string describeSlot(int key, int level, std::string_view language = KeyboardConfiguration::kEnglish);

// One line: "Level 1 key 23 (9): wanted Single: A, keyboard has Single: B"; in Chinese
// "第 1 层 按键 23 (9)：应为 单键：A，键盘中为 单键：B". The key's settings are described in
// the language they were compared in.
std::string describeDifference(const KeyDifference& difference,
                               std::string_view language = KeyboardConfiguration::kEnglish);
// One line: "Backlight area 2: wanted 0,144,73, keyboard has 0,0,0".
std::string describeDifference(const AreaDifference& difference,
                               std::string_view language = KeyboardConfiguration::kEnglish);
// A line for every difference of the report, in the report's language: the keys in slot
// order, then the areas.
std::vector<std::string> describeDifferences(const VerifyReport& report);
// A line for every key of the report with what the keyboard holds there, in the report's
// language: "Level 1 key 5 (F4): Single: A" (the keys a write would clear, keysClearedBy).
std::vector<std::string> describeHeldKeys(const VerifyReport& report);
