#pragma once
// The main window's 109 skin items and the geometry its pictures are drawn for. Qt-free
// constexpr data: the window hit-tests and paints from it, the skin painter draws from it.

#include <array>

#include "model/KeyTable.h"
#include "shell/SkinItem.h"

// Skin bitmaps: the background (the whole window), every element hovered, every element active.
inline constexpr int kMainWindowBackgroundBitmap = 101;
inline constexpr int kMainWindowHoverBitmap = 102;
inline constexpr int kMainWindowActiveBitmap = 103;

// Size of the three pictures, and so of the window.
inline constexpr SkinSize kMainWindowSkinSize{1170, 680};

// The information box (the window's one real control), in client pixels.
inline constexpr SkinRect kMainWindowInfoBox = skinRectAt(47, 506, 913, 144);
// Where the window says that it edits without a keyboard: beside the name in the title bar
// (the badge is as wide as its text).
inline constexpr SkinRect kMainWindowOfflineBadge = skinRectAt(244, 24, 0, 26);
// Beside the information box, a panel with a swatch per backlight area, two by two: the picture
// draws the panel and an empty well per swatch, the window the colours the configuration holds.
inline constexpr SkinRect kMainWindowSwatchPanel = skinRectAt(994, 520, 132, 100);
constexpr SkinRect mainWindowAreaSwatch(int area) {  // area 1..4
    const int i = area - 1;
    return skinRectAt(kMainWindowSwatchPanel.left + 18 + (i % 2) * 52, kMainWindowSwatchPanel.top + 16 + (i / 2) * 36, 44, 28);
}
// The level labels: the one of the level shown is drawn in the accent colour.
inline constexpr int kMainLevelUpLabel = 77;
inline constexpr int kMainLevelDownLabel = 78;

// Ids of the clickable items; a key's id is kMainKeyIdBase + key number.
enum MainWindowId : int {
    kMainLanguage = 85,
    kMainHelp = 87,
    kMainHide = 88,
    kMainExit = 89,
    kMainSave = 90,
    kMainOpen = 91,
    kMainClear = 92,
    kMainWriteKeys = 93,
    kMainLightSet = 94,
    kMainReadAll = 95,
    kMainUpdate = 96,
    kMainLevel = 97,
    kMainKeyIdBase = 99,
};

inline constexpr int kMainWindowItemCount = 109;
inline constexpr int kMainWindowFirstKeyItem = 12;  // items 12..98: item 11 + k is key k
inline constexpr int kMainWindowLevelItem = 11;

namespace mainwindow_items_detail {

constexpr std::array<SkinItem, kMainWindowItemCount> make() {
    std::array<SkinItem, kMainWindowItemCount> items{};
    int n = 0;
    // Clickable areas with their tooltips; they draw no text, the labels below lie over them.
    items[n++] = withTip(skinArea(kMainLanguage, {1012, 95, 1142, 130}), "切换界面语言", "Switch the interface language");
    items[n++] = withTip(skinArea(kMainHelp, {1077, 20, 1102, 50}), "打开帮助", "Open the help");
    items[n++] = withTip(skinArea(kMainHide, {1050, 20, 1075, 50}), "隐藏到通知区域", "Hide in the notification area");
    items[n++] = withTip(skinArea(kMainExit, {1104, 20, 1129, 50}), "退出程序", "Exit the program");
    items[n++] = withTip(skinArea(kMainSave, {35, 95, 130, 130}), "把配置保存到文件", "Save the settings to a profile file");
    items[n++] = withTip(skinArea(kMainOpen, {150, 95, 245, 130}), "从文件打开配置", "Open a profile file");
    items[n++] = withTip(skinArea(kMainClear, {265, 95, 395, 130}), "清空所有按键的设置", "Clear the settings of every key");
    items[n++] = withTip(skinArea(kMainWriteKeys, {430, 95, 550, 130}), "把按键设置写入键盘", "Write the key settings to the keyboard");
    items[n++] = withTip(skinArea(kMainLightSet, {585, 95, 695, 130}), "设置四个背光区域的颜色", "Set the colours of the four backlight areas");
    items[n++] = withTip(skinArea(kMainReadAll, {740, 95, 850, 130}), "从键盘读取按键设置和背光颜色", "Read the key settings and backlight colours from the keyboard");
    items[n++] = withTip(skinArea(kMainUpdate, {865, 95, 975, 130}), "升级键盘固件", "Update the keyboard's firmware");
    items[n++] = withTip(skinArea(kMainLevel, {65, 180, 105, 290}), "在上档与下档之间切换", "Switch between Level 1 and Level 2");
    // The 87 keys, at the rectangles of the key table.
    for (const KeyInfo& key : kKeyTable) {
        SkinItem item = skinArea(kMainKeyIdBase + key.number, {key.rect.left, key.rect.top, key.rect.right, key.rect.bottom});
        item.keyNumber = key.number;
        items[n++] = withTip(item, "单击设置此键的功能", "Click to set what this key does");
    }
    // Labels. The language label names the language a click switches to.
    items[n++] = skinLabel(65, {1012, 101, 1142, 130}, "English", "简体中文");
    items[n++] = skinLabel(70, {35, 101, 130, 130}, "保存配置", "Save");
    items[n++] = skinLabel(71, {150, 101, 245, 130}, "打开配置", "Open");
    items[n++] = skinLabel(72, {295, 101, 395, 130}, "清空配置", "Clear");
    items[n++] = skinLabel(73, {435, 101, 550, 130}, "写入按键", "WriteKeys");
    items[n++] = skinLabel(74, {585, 101, 695, 130}, "设置背光", "LightSet");
    items[n++] = skinLabel(75, {720, 101, 850, 130}, "读取配置", "ReadAll");
    items[n++] = skinLabel(76, {880, 101, 985, 130}, "固件升级", "Update");
    items[n++] = skinLabel(kMainLevelUpLabel, {59, 160, 110, 235}, "上档键", "LevelUp");
    items[n++] = skinLabel(kMainLevelDownLabel, {59, 296, 110, 325}, "下档键", "LevelDn");
    items[n - 2].activeColour = kSkinEditText;
    items[n - 1].activeColour = kSkinEditText;
    return items;
}

}  // namespace mainwindow_items_detail

inline constexpr std::array<SkinItem, kMainWindowItemCount> kMainWindowItems = mainwindow_items_detail::make();
