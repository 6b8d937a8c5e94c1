#pragma once
// Why the keyboard cannot store a key's setting. The library refuses such a key's configuration
// array without saying why; this looks at the array to tell the user what to change.

#include <optional>
#include <string>
#include <string_view>

#include "model/KeyboardConfiguration.h"

struct KeyRefusal {
    enum class Reason {
        None,              // the key can be stored
        CodeOutOfRange,    // value: a keyboard code outside 0..255
        DelayOutOfRange,   // value: a delay in milliseconds outside 0..65535
        CyclesOutOfRange,  // value: a macro's cycles outside 0..255
        TooManyEntries,    // value: the key's entries; limit: the most a key record holds
        Unknown,           // refused for none of the reasons above
    };
    int key = 0;    // 1..87
    int level = 0;  // 0 = Level 1, 1 = Level 2
    Reason reason = Reason::None;
    int value = 0;
    int limit = 0;

    bool refused() const { return reason != Reason::None; }
};

// Why key `key` (1..87) on `level` (0, 1) of `configuration` cannot be stored; Reason::None
// when it can (also for a key that is not set). Entries are counted as the key's list holds
// them: a timed macro's delays count as entries.
KeyRefusal refusalOf(const KeyboardConfiguration& configuration, int key, int level);

// The first key in slot order (Level 1 keys 1..87, then Level 2) that cannot be stored.
std::optional<KeyRefusal> firstRefusedKey(const KeyboardConfiguration& configuration);

// The reason in plain words, in `language` (Chinese for kLanguageChinese, else English):
// "keyboard code 300 is outside 0 to 255", "it has 300 entries; a key holds at most 254"; in
// Chinese "键码 300 超出 0 至 255 的范围", ….
std::string describeRefusal(const KeyRefusal& refusal,
                            std::string_view language = KeyboardConfiguration::kEnglish);
