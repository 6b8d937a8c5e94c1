#include "Verify.h"

#include <cstdio>
#include <optional>

#include "KeyArrays.h"
#include "hwi/CVelaHWI.h"
#include "language/Language.h"
#include "model/KeyTable.h"

namespace {

// A key's setting as a read-back gives it, or nothing when the keyboard could not store it.
std::optional<KeySettingUpdate> asKeyboardSees(const KeyboardConfiguration& configuration,
                                               int key, int level) {
    std::vector<int> array = configurationArrayOf(configuration, key, level);
    // A key that is not set travels as an empty slot: a normal record without codes.
    if (array.empty()) array = {0, 0};
    // Through the key record and back, as the keyboard stores it.
    const std::vector<int> stored =
        storedKeyConfiguration(level, key, array.data(), static_cast<int>(array.size()));
    if (stored.empty()) return std::nullopt;
    return settingFromConfigurationArray(configuration.catalogue, stored);
}

bool sameSetting(const KeySettingUpdate& a, const KeySettingUpdate& b) {
    if (a.kind != b.kind) return false;
    if (usesCode(a.kind)) return a.code == b.code;
    if (a.kind == KeyFunctionKind::NotSet) return true;
    if (!a.events || !b.events) return a.events.has_value() == b.events.has_value();
    const KeyEventList& x = *a.events;
    const KeyEventList& y = *b.events;
    if (x.items() != y.items()) return false;
    switch (a.kind) {
    case KeyFunctionKind::Macro:
        return x.cycles() == y.cycles() && x.isAutoInterval() == y.isAutoInterval();
    case KeyFunctionKind::Emulation: return x.delay() == y.delay();
    default: return true;
    }
}

// The words of the descriptions, English and Chinese.
struct Words {
    const char* cannotStore;
    const char* kindSeparator;  // between a kind and what it holds
    const char* listSeparator;  // between a macro's or an emulation's keys
    const char* comboSeparator;
    const char* language;  // of the kind names
    const char* apartBefore;  // an emulation's delay: before and after the number
    const char* apartAfter;
    const char* cycle;  // a macro's cycles: after the number, one and more
    const char* cycles;
    const char* cyclesBefore;
    const char* timed;
    const char* untimed;
    const char* level;  // "Level 1 key 23 (9)", then ": wanted …, keyboard has …"
    const char* key;
    const char* keyWanted;
    const char* held;
    const char* area;  // "Backlight area 2: wanted …, keyboard has …"
    const char* areaWanted;
};

constexpr Words kEnglishWords{"cannot be stored on the keyboard", ": ", ", ", " + ", kLanguageEnglish,
                              ", ", " ms apart: ", " cycle, ", " cycles, ", ", ", "timed: ", "untimed: ",
                              "Level ", " key ", ": wanted ", ", keyboard has ", "Backlight area ",
                              ": wanted "};
constexpr Words kChineseWords{"键盘无法存储此设置", "：", "，", " + ", kLanguageChinese,
                              "，间隔 ", " 毫秒：", " 次，", " 次，", "，循环 ", "按录制的延时：", "自动延时：",
                              "第 ", " 层 按键 ", "：应为 ", "，键盘中为 ", "背光区域 ",
                              "：应为 "};

const Words& wordsFor(std::string_view language) {
    return isChineseLanguage(language) ? kChineseWords : kEnglishWords;
}

std::string joined(const KeyEventList& list, const char* separator) {
    std::string text;
    for (const std::string& item : list.items()) {
        if (!text.empty()) text += separator;
        text += item;
    }
    return text;
}

std::string describe(const KeyCatalogue& catalogue, const std::optional<KeySettingUpdate>& setting,
                     const Words& w) {
    if (!setting) return w.cannotStore;
    const KeySettingUpdate& s = *setting;
    const std::string kind = KeyCatalogue::kindName(static_cast<int>(s.kind), w.language);
    if (s.kind == KeyFunctionKind::NotSet) return kind;
    if (usesCode(s.kind)) return kind + w.kindSeparator + catalogue.nameOfKeyboardCode(s.code.value_or(0));
    const KeyEventList empty;
    const KeyEventList& list = s.events ? *s.events : empty;
    switch (s.kind) {
    case KeyFunctionKind::Combo: return kind + w.kindSeparator + joined(list, w.comboSeparator);
    case KeyFunctionKind::Emulation:
        return kind + w.apartBefore + std::to_string(list.delay()) + w.apartAfter + joined(list, w.listSeparator);
    case KeyFunctionKind::Macro:
        return kind + w.cyclesBefore + std::to_string(list.cycles()) + (list.cycles() == 1 ? w.cycle : w.cycles) +
               (list.isAutoInterval() ? w.untimed : w.timed) + joined(list, w.listSeparator);
    default: return kind;
    }
}

std::array<int, 3> areaColour(const KeyboardConfiguration& configuration, int area) {
    const auto colour = configuration.areaColour(area);
    return {colour[0], colour[1], colour[2]};
}

std::string colourText(const std::array<int, 3>& colour) {
    return std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," +
           std::to_string(colour[2]);
}

}  // namespace

namespace {

// The keys of both levels for which `differs` holds of their settings in `wanted` and `held`,
// as the keyboard sees them (nothing where a side cannot be stored), in slot order.
template <typename Differs>
VerifyReport collectKeys(const KeyboardConfiguration& wanted, const KeyboardConfiguration& held,
                         std::string_view language, Differs differs) {
    const Words& words = wordsFor(language);
    VerifyReport report;
    report.language = words.language;
    for (int level = 0; level < kLevels; ++level) {
        for (int key = 1; key < kKeyRows; ++key) {
            const auto w = asKeyboardSees(wanted, key, level);
            const auto h = asKeyboardSees(held, key, level);
            if (!differs(w, h)) continue;
            report.keys.push_back({key, level, describe(wanted.catalogue, w, words),
                                   describe(held.catalogue, h, words)});
        }
    }
    return report;
}

bool isSet(const std::optional<KeySettingUpdate>& setting) {
    return setting && setting->kind != KeyFunctionKind::NotSet;
}

}  // namespace

VerifyReport compareAsKeyboardSees(const KeyboardConfiguration& wanted,
                                   const KeyboardConfiguration& held, CompareAreas areas,
                                   std::string_view language) {
    VerifyReport report = collectKeys(wanted, held, language, [](const auto& w, const auto& h) {
        return !(w && h && sameSetting(*w, *h));
    });
    if (areas == CompareAreas::Yes) {
        for (int area = 1; area <= KeyboardConfiguration::kAreaCount; ++area) {
            const auto w = areaColour(wanted, area);
            const auto h = areaColour(held, area);
            if (w != h) report.areas.push_back({area, w, h});
        }
    }
    return report;
}

VerifyReport keysClearedBy(const KeyboardConfiguration& written, const KeyboardConfiguration& held,
                           std::string_view language) {
    return collectKeys(written, held, language, [](const auto& w, const auto& h) {
        // A key that cannot be stored is not written as empty: the write is refused whole.
        return w && !isSet(w) && isSet(h);
    });
}

std::string describeKeyAsKeyboardSees(const KeyboardConfiguration& configuration, int key,
                                      int level, std::string_view language) {
    if (key < 1 || key >= kKeyRows || level < 0 || level >= kLevels) return {};
    return describe(configuration.catalogue, asKeyboardSees(configuration, key, level), wordsFor(language));
}

std::string describeSlot(int key, int level, std::string_view language) {
    const Words& w = wordsFor(language);
    const char* legend = key >= 1 && key <= kKeyCount ? kKeyTable[key - 1].legend : "?";
    return w.level + std::to_string(level + 1) + w.key + std::to_string(key) + " (" + legend + ")";
}

std::string describeDifference(const KeyDifference& d, std::string_view language) {
    const Words& w = wordsFor(language);
    return describeSlot(d.key, d.level, language) + w.keyWanted + d.wanted + w.held + d.held;
}

std::string describeDifference(const AreaDifference& d, std::string_view language) {
    const Words& w = wordsFor(language);
    return w.area + std::to_string(d.area) + w.areaWanted + colourText(d.wanted) +
           w.held + colourText(d.held);
}

std::vector<std::string> describeDifferences(const VerifyReport& report) {
    std::vector<std::string> lines;
    lines.reserve(report.keys.size() + report.areas.size());
    for (const KeyDifference& d : report.keys) lines.push_back(describeDifference(d, report.language));
    for (const AreaDifference& d : report.areas) lines.push_back(describeDifference(d, report.language));
    return lines;
}

std::vector<std::string> describeHeldKeys(const VerifyReport& report) {
    const Words& w = wordsFor(report.language);
    std::vector<std::string> lines;
    lines.reserve(report.keys.size());
    for (const KeyDifference& d : report.keys)
        lines.push_back(describeSlot(d.key, d.level, report.language) + w.kindSeparator + d.held);
    return lines;
}
