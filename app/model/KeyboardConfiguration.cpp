#include "KeyboardConfiguration.h"

#include <algorithm>
#include <cstddef>

namespace {

// Default area colours as (red, green, blue) for areas 1..4.
constexpr int kDefaultAreaColours[KeyboardConfiguration::kAreaValueCount] = {
    0, 137, 225,    // area 1
    0, 144, 73,     // area 2
    161, 72, 117,   // area 3
    255, 128, 0,    // area 4
};

// Keys that start with light value 1 and 3 beyond the row defaults (3 for keys 1..14,
// 2 for the rest).
constexpr int kDimKeys[] = {29, 42, 43, 55, 56, 67, 68, 69, 70, 71, 72, 73, 74, 75};
constexpr int kBrightKeys[] = {31, 44, 45, 46};

// A macro summary stops after the item that makes it longer than this many characters.
constexpr std::size_t kMacroSummaryLimit = 120;

// Characters of a UTF-8 text (names are ASCII, but a profile may carry anything).
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool endsWithFirst(const std::string& item, const std::string& suffix) {
    const std::size_t at = item.find(suffix);
    return at != std::string::npos && at + suffix.size() == item.size();
}

// The short form of one macro entry: a delay "<100 ms>" gives "100", "A Down" and "A UP"
// give "A"; anything else stays as it is.
std::string shortMacroItem(const std::string& item) {
    if (item.size() > 4 && item.front() == '<' && item.find('>') == item.size() - 1)
        return item.substr(1, item.size() - 5);
    if (item.size() > 5 && endsWithFirst(item, " Down")) return item.substr(0, item.size() - 5);
    if (item.size() > 3 && endsWithFirst(item, " UP")) return item.substr(0, item.size() - 3);
    return item;
}

}  // namespace

bool KeyboardConfiguration::buildKeyCatalogue() {
    catalogue.buildKeyCatalogue();
    language = kEnglish;
    return true;
}

void KeyboardConfiguration::clearConfiguration() {
    predefinedMacros.clear();
    predefinedMacros.setSizeOfView(kMacroViewRows);
    predefinedCombos.clear();
    predefinedCombos.setSizeOfView(kComboViewRows);
    predefinedEmulations.clear();
    predefinedEmulations.setSizeOfView(kEmulationViewRows);

    for (int key = 0; key < kKeyRows; ++key) {
        for (int level = 0; level < kLevels; ++level) {
            light[key][level] = defaultLight(key);
            kind[key][level] = static_cast<int>(KeyFunctionKind::NotSet);
            code[key][level] = key;
            events[key][level].clear();
        }
    }
    std::ranges::copy(kDefaultAreaColours, areaValues().begin());
}

int KeyboardConfiguration::defaultLight(int key) {
    if (std::ranges::find(kDimKeys, key) != std::end(kDimKeys)) return 1;
    if (std::ranges::find(kBrightKeys, key) != std::end(kBrightKeys)) return 3;
    return key == 0 ? 0 : key <= 14 ? 3 : 2;
}

bool KeyboardConfiguration::hasAnythingToClear() const {
    if (!predefinedMacros.empty() || !predefinedCombos.empty() || !predefinedEmulations.empty()) return true;
    for (int key = 1; key < kKeyRows; ++key)
        for (int level = 0; level < kLevels; ++level)
            if (kindOf(key, level) != KeyFunctionKind::NotSet || light[key][level] != defaultLight(key)) return true;
    return !std::ranges::equal(kDefaultAreaColours, areaValues());
}

KeyFunctionKind KeyboardConfiguration::kindOf(int key, int level) const {
    const int* stored = kind.find(key, level);
    return stored ? kindFromInt(*stored) : KeyFunctionKind::NotSet;
}

std::string KeyboardConfiguration::valueText(int key, int level) const {
    const KeyFunctionKind k = kindOf(key, level);
    if (k == KeyFunctionKind::NotSet) return {};
    if (usesCode(k)) return catalogue.nameOfKeyboardCode(code[key][level]);

    const KeyEventList& list = events[key][level];
    std::string text;
    bool first = true;
    if (k == KeyFunctionKind::Combo || k == KeyFunctionKind::Emulation) {
        for (const std::string& item : list.items()) {
            if (!first) text += " | ";
            first = false;
            text += item;
        }
        return text;
    }
    // Macro.
    for (const std::string& item : list.items()) {
        if (!first) text += ",";
        first = false;
        text += shortMacroItem(item);
        if (characterCount(text) > kMacroSummaryLimit) {
            text += " ... ...";
            break;
        }
    }
    return text;
}

namespace {

// Same items, playback values and nested lists, to the depth a profile may hold; the view
// fields are not the user's work.
bool sameWork(const KeyEventList& a, const KeyEventList& b, int depth = 0) {
    if (!a.sameContent(b))
        return false;
    if (depth >= KeyEventList::kMaxXmlDepth)
        return true;
    for (int i = 0; i < a.count(); ++i)
        if (!sameWork(a.child(i), b.child(i), depth + 1))
            return false;
    return true;
}

}  // namespace

void KeyboardConfiguration::markSaved() {
    saved_.predefinedMacros.copyFrom(predefinedMacros);
    saved_.predefinedCombos.copyFrom(predefinedCombos);
    saved_.predefinedEmulations.copyFrom(predefinedEmulations);
    saved_.light = light;
    saved_.kind = kind;
    saved_.code = code;
    for (std::size_t i = 0; i < PerKeyTable<KeyEventList>::kBlockSize; ++i)
        saved_.events.block()[i].copyFrom(events.block()[i]);
    saved_.backlight = backlight;
}

bool KeyboardConfiguration::hasUnsavedChanges() const {
    if (!sameWork(predefinedMacros, saved_.predefinedMacros) ||
        !sameWork(predefinedCombos, saved_.predefinedCombos) ||
        !sameWork(predefinedEmulations, saved_.predefinedEmulations))
        return true;
    const auto differs = [](const PerKeyTable<int>& a, const PerKeyTable<int>& b) {
        return !std::equal(a.block().begin(), a.block().end(), b.block().begin());
    };
    if (differs(light, saved_.light) || differs(kind, saved_.kind) || differs(code, saved_.code))
        return true;
    for (std::size_t i = 0; i < PerKeyTable<KeyEventList>::kBlockSize; ++i)
        if (!sameWork(events.block()[i], saved_.events.block()[i]))
            return true;
    return backlight != saved_.backlight;
}
