#include "MainWindowLogic.h"

#include "model/KeyboardConfiguration.h"
#include "model/KeyCatalogue.h"
#include "model/KeyNames.h"

int hotItemAt(const MainWindowItemTable& items, int x, int y) {
    for (int i = 0; i < kMainWindowItemCount; ++i) {
        const SkinItem& item = items[std::size_t(i)];
        if (isHotItem(item) && item.rect.contains(x, y))
            return i;
    }
    return -1;
}

std::string infoBoxTitle(const KeyboardConfiguration& configuration) {
    // The build's version, the one kx30ctl and the packages carry.
    constexpr SkinText kTitle{"Kelvane X30 编程软件 [版本 " KX30_VERSION "]",
                              "Kelvane X30 Programming Software [Ver " KX30_VERSION "]"};
    return kTitle.shownIn(configuration.language);
}

std::string withOfflineNote(std::string text, const KeyboardConfiguration& configuration) {
    const char* note = mainwindow_texts::kOfflineNote.forLanguage(configuration.language);
    if (!note)
        return text;
    const std::size_t end = text.find("\r\n");
    const std::string line = std::string("\r\n") + note;
    if (end == std::string::npos)
        text += line;
    else
        text.insert(end, line);
    return text;
}

std::string infoBoxText(const KeyboardConfiguration& configuration, int key) {
    std::string text = infoBoxTitle(configuration);
    if (key < 1 || key > kKeyCount)
        return text;
    // Both levels, whichever one the window shows. "：" is the full-width colon.
    constexpr SkinText kLevelLabels[kLevels] = {{"上档键：", "Key settings L1："}, {"下档键：", "Key settings L2："}};
    text += "\r\n";
    for (int level = 0; level < kLevels; ++level) {
        const int kind = static_cast<int>(configuration.kindOf(key, level));
        text += "\r\n";
        text += kLevelLabels[level].shownIn(configuration.language);
        text += KeyCatalogue::kindName(kind, configuration.language);
        text += ' ';
        text += configuration.valueText(key, level);
        text += "\r\n";
    }
    // Which key the lines are about, after them so the lines above read as they always have.
    constexpr SkinText kKeyLabel{"按键：", "Key："};
    text += "\r\n";
    text += kKeyLabel.shownIn(configuration.language);
    text += keyNameWithNumber(key, configuration.language);
    text += "\r\n";
    return text;
}
