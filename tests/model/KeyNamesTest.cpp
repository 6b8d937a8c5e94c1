#include <gtest/gtest.h>

#include "language/Language.h"
#include "model/KeyNames.h"
#include "model/KeyTable.h"

namespace {

TEST(KeyNames, NameKeysAndLevelsInBothLanguages) {
    const struct {
        int key;
        const char* english;
        const char* chinese;
    } cases[] = {
        {29, "Q (key 29)", "Q（第 29 键）"},
        {42, "Caps Lock (key 42)", "Caps Lock（第 42 键）"},
        {55, "Left Shift (key 55)", "左 Shift（第 55 键）"},
        {66, "Right Shift (key 66)", "右 Shift（第 66 键）"},
        {72, "Right Win (key 72)", "右 Win（第 72 键）"},
        {73, "Menu (key 73)", "菜单键（第 73 键）"},
        {87, "Right (key 87)", "Right（第 87 键）"},
        {0, "", ""},
        {88, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(keyNameWithNumber(c.key, kLanguageEnglish), c.english);
        EXPECT_EQ(keyNameWithNumber(c.key, kLanguageChinese), c.chinese);
    }
    EXPECT_EQ(levelName(0, kLanguageEnglish), "Level 1");
    EXPECT_EQ(levelName(1, kLanguageChinese), "下档键");
    EXPECT_EQ(levelName(2, kLanguageEnglish), "");
}

// Two keys of the board never share a name, or the information box and a screen reader could
// not tell them apart.
TEST(KeyNames, EveryKeyHasItsOwnName) {
    for (const char* language : {kLanguageEnglish, kLanguageChinese})
        for (int a = 1; a <= kKeyCount; ++a)
            for (int b = a + 1; b <= kKeyCount; ++b)
                EXPECT_NE(keyName(a, language), keyName(b, language)) << a << " and " << b;
}

}  // namespace
