#include "KeyNames.h"

#include "KeyTable.h"
#include "language/Language.h"

namespace {

// The keys the board has twice, and the menu key, whose legends alone do not tell which.
struct SidedName {
    int key;
    SkinText name;
};
constexpr SidedName kSidedNames[] = {
    {55, {"左 Shift", "Left Shift"}}, {66, {"右 Shift", "Right Shift"}}, {67, {"左 Ctrl", "Left Ctrl"}},
    {74, {"右 Ctrl", "Right Ctrl"}},  {68, {"左 Win", "Left Win"}},       {72, {"右 Win", "Right Win"}},
    {69, {"左 Alt", "Left Alt"}},     {71, {"右 Alt", "Right Alt"}},      {73, {"菜单键", "Menu"}},
};

}  // namespace

std::string keyName(int key, std::string_view language) {
    const KeyInfo* info = keyInfo(key);
    if (!info)
        return {};
    for (const SidedName& sided : kSidedNames)
        if (sided.key == key)
            return sided.name.shownIn(language);
    return info->legend;
}

std::string keyNameWithNumber(int key, std::string_view language) {
    std::string name = keyName(key, language);
    if (name.empty())
        return name;
    const std::string number = std::to_string(key);
    if (isChineseLanguage(language))
        return name + "（第 " + number + " 键）";
    return name + " (key " + number + ")";
}

std::string levelName(int level, std::string_view language) {
    constexpr SkinText kLevels[] = {{"上档键", "Level 1"}, {"下档键", "Level 2"}};
    if (level < 0 || level > 1)
        return {};
    return kLevels[level].shownIn(language);
}
