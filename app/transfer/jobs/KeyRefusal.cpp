#include "KeyRefusal.h"

#include <span>
#include <vector>

#include "KeyArrays.h"
#include "hwi/CVelaHWI.h"
#include "language/Language.h"

namespace {

// A key record holds a keyboard code and a macro's cycles in one byte each, a delay in two.
constexpr int kMaxByte = 0xFF;
constexpr int kMaxWord = 0xFFFF;

bool isByte(int value) { return value >= 0 && value <= kMaxByte; }
bool isWord(int value) { return value >= 0 && value <= kMaxWord; }

// Where an array's entries start and how they are laid out.
struct Shape {
    int kind = kNormalArray;
    std::size_t header = 2;  // values before the first entry
    bool timed = false;      // a timed macro: its entries alternate code, delay, code, …
};

Shape shapeOf(std::span<const int> array) {
    switch (array[0]) {
    case kContinuousArray: return {kContinuousArray, 3, false};
    case kMacroArray: return {kMacroArray, 4, array.size() > 2 && array[2] == 0};
    default: return {kNormalArray, 2, false};
    }
}

// Whether the library stores an array of `shape` with `steps` entries (for a timed macro,
// steps) whose values are all in range.
bool fits(const Shape& shape, int level, int key, int steps) {
    std::vector<int> array;
    switch (shape.kind) {
    case kContinuousArray: array = {kContinuousArray, 0, steps}; break;
    case kMacroArray: array = {kMacroArray, 1, shape.timed ? 0 : 1, steps}; break;
    default: array = {kNormalArray, steps}; break;
    }
    const int values = shape.timed ? (steps > 0 ? 2 * steps - 1 : 0) : steps;
    array.resize(array.size() + static_cast<std::size_t>(values), 0);
    return !storedKeyConfiguration(level, key, array.data(), static_cast<int>(array.size())).empty();
}

// The most steps in 0..steps that fit (found by halving: the library's limit is a count).
int mostThatFit(const Shape& shape, int level, int key, int steps) {
    int low = 0;  // fits
    int high = steps;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(shape, level, key, middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// The reasons' words around their values, English and Chinese.
constexpr SkinText kCodeBefore{"键码 ", "keyboard code "};
constexpr SkinText kOutsideByte{" 超出 0 至 255 的范围", " is outside 0 to 255"};
constexpr SkinText kDelayBefore{"延时 ", "a delay of "};
constexpr SkinText kOutsideWord{" 毫秒超出 0 至 65535 毫秒的范围", " ms is outside 0 to 65535 ms"};
constexpr SkinText kCyclesBefore{"循环次数 ", ""};
constexpr SkinText kCyclesOutside{" 超出 0 至 255 的范围", " cycles is outside 0 to 255"};
constexpr SkinText kEntriesBefore{"共有 ", "it has "};
constexpr SkinText kEntriesLimit{" 项，一个按键最多容纳 ", " entries; a key holds at most "};
constexpr SkinText kEntriesAfter{" 项", ""};
constexpr SkinText kUnknown{"键盘无法存储此设置", "the keyboard cannot store this setting"};

}  // namespace

KeyRefusal refusalOf(const KeyboardConfiguration& configuration, int key, int level) {
    KeyRefusal refusal{key, level};
    const std::vector<int> array = configurationArrayOf(configuration, key, level);
    if (array.empty() ||
        !storedKeyConfiguration(level, key, array.data(), static_cast<int>(array.size())).empty())
        return refusal;

    const auto refused = [&](KeyRefusal::Reason reason, int value, int limit = 0) {
        refusal.reason = reason;
        refusal.value = value;
        refusal.limit = limit;
        return refusal;
    };
    const Shape shape = shapeOf(array);
    if (shape.kind == kMacroArray && !isByte(array[1]))
        return refused(KeyRefusal::Reason::CyclesOutOfRange, array[1]);
    if (shape.kind == kContinuousArray && !isWord(array[1]))
        return refused(KeyRefusal::Reason::DelayOutOfRange, array[1]);

    // The entries as the key's list holds them. A timed macro alternates code and delay and
    // uses the values of its steps only (a delay after the last key event is not sent).
    const std::span<const int> entries = std::span<const int>(array).subspan(shape.header);
    const int count = static_cast<int>(entries.size());
    const int steps = shape.timed ? (count + 1) / 2 : count;
    const std::size_t used = shape.timed ? static_cast<std::size_t>(steps > 0 ? 2 * steps - 1 : 0) : entries.size();
    for (std::size_t i = 0; i < used; ++i) {
        const bool delay = shape.timed && i % 2 == 1;
        if (delay && !isWord(entries[i])) return refused(KeyRefusal::Reason::DelayOutOfRange, entries[i]);
        if (!delay && !isByte(entries[i])) return refused(KeyRefusal::Reason::CodeOutOfRange, entries[i]);
    }
    if (!fits(shape, level, key, steps)) {
        const int most = mostThatFit(shape, level, key, steps);
        return refused(KeyRefusal::Reason::TooManyEntries, count, shape.timed && most > 0 ? 2 * most - 1 : most);
    }
    return refused(KeyRefusal::Reason::Unknown, 0);
}

std::optional<KeyRefusal> firstRefusedKey(const KeyboardConfiguration& configuration) {
    for (int level = 0; level < kLevels; ++level) {
        for (int key = 1; key < kKeyRows; ++key) {
            const KeyRefusal refusal = refusalOf(configuration, key, level);
            if (refusal.refused()) return refusal;
        }
    }
    return std::nullopt;
}

std::string describeRefusal(const KeyRefusal& refusal, std::string_view language) {
    const auto in = [language](const SkinText& text) { return std::string(text.shownIn(language)); };
    const std::string value = std::to_string(refusal.value);
    switch (refusal.reason) {
    case KeyRefusal::Reason::None: return {};
    case KeyRefusal::Reason::CodeOutOfRange: return in(kCodeBefore) + value + in(kOutsideByte);
    case KeyRefusal::Reason::DelayOutOfRange: return in(kDelayBefore) + value + in(kOutsideWord);
    case KeyRefusal::Reason::CyclesOutOfRange: return in(kCyclesBefore) + value + in(kCyclesOutside);
    case KeyRefusal::Reason::TooManyEntries:
        return in(kEntriesBefore) + value + in(kEntriesLimit) + std::to_string(refusal.limit) + in(kEntriesAfter);
    case KeyRefusal::Reason::Unknown: break;
    }
    return in(kUnknown);
}
