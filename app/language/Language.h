#pragma once
// The two interface languages and the program's texts in both. The current language lives in
// the configuration; every window picks its texts by it. No Qt: every layer may use it.

#include <string_view>

inline constexpr const char* kLanguageEnglish = "en-US";
inline constexpr const char* kLanguageChinese = "zh-CN";

constexpr bool isChineseLanguage(std::string_view language) { return language == kLanguageChinese; }

// The language the language button switches to: English from Chinese, Chinese from anything
// else.
constexpr std::string_view nextLanguage(std::string_view current) {
    return isChineseLanguage(current) ? kLanguageEnglish : kLanguageChinese;
}

// A text in both interface languages, UTF-8; null where there is none.
struct SkinText {
    const char* zhCN = nullptr;
    const char* enUS = nullptr;

    // The text for kLanguageChinese or kLanguageEnglish; null for any other code.
    constexpr const char* forLanguage(std::string_view language) const {
        if (language == kLanguageChinese)
            return zhCN;
        if (language == kLanguageEnglish)
            return enUS;
        return nullptr;
    }
    // The text shown in `language`: Chinese for kLanguageChinese, English for any other code.
    constexpr const char* shownIn(std::string_view language) const {
        return isChineseLanguage(language) ? zhCN : enUS;
    }
};
