#pragma once
// The firmware update dialog's skin items and the geometry of its pictures and controls.
// Qt-free constexpr data shared by the dialog and the skin painter.

#include <array>

#include "shell/SkinItem.h"

// Skin bitmaps: background, every element hovered, the progress strip filled.
inline constexpr int kFirmwareBackgroundBitmap = 128;
inline constexpr int kFirmwareHoverBitmap = 129;
inline constexpr int kFirmwareFillBitmap = 130;

// Size of the three pictures, and so of the dialog.
inline constexpr SkinSize kFirmwareSkinSize{375, 255};

// The progress strip, filled from the left as in the progress dialog.
inline constexpr SkinRect kFirmwareStrip = skinRectAt(40, 150, 290, 22);

// The two read-only fields the dialog places over its picture.
inline constexpr SkinRect kFirmwareVersionField = skinRectAt(44, 78, 162, 18);
inline constexpr SkinRect kFirmwareFileField = skinRectAt(112, 116, 143, 19);

enum FirmwareId : int {
    kFirmwareClose = 89,
    kFirmwareGetVersion = 90,
    kFirmwareOpen = 91,
    kFirmwareUpdate = 92,
    kFirmwareCancel = 93,
};

// The dialog keeps a table of 107 items; the first eleven are used, the rest keep id -1.
inline constexpr int kFirmwareItemCount = 107;

namespace firmware_items_detail {

constexpr std::array<SkinItem, kFirmwareItemCount> make() {
    std::array<SkinItem, kFirmwareItemCount> items{};
    int n = 0;
    // Clickable, with their tooltips: their texts are not drawn; the captions below lie over them.
    items[n++] = withTip(skinButton(kFirmwareClose, {332, 9, 355, 45}, nullptr, nullptr), "关闭", "Close");
    items[n++] = withTip(skinButton(kFirmwareGetVersion, {220, 70, 333, 100}, "获取固件版本", "Default"),
                         "读取键盘当前的固件版本", "Read the keyboard's firmware version");
    items[n++] = withTip(skinButton(kFirmwareOpen, {270, 108, 333, 140}, "打开", "Open"), "选择固件文件（HEX）",
                         "Choose the firmware file (Intel HEX)");
    items[n++] = withTip(skinButton(kFirmwareUpdate, {47, 201, 129, 235}, "更新", "Update"),
                         "把所选固件写入键盘", "Write the chosen firmware to the keyboard");
    items[n++] = withTip(skinButton(kFirmwareCancel, {237, 201, 327, 235}, "取消", "Cancel"), "关闭", "Close");
    items[n++] = skinLabel(187, {42, 116, 119, 135}, "载入文件：", "File");
    items[n++] = skinLabel(188, {100, 13, 266, 45}, "键盘固件升级", "Firmware Update");
    items[n++] = skinLabel(190, {220, 76, 333, 100}, "获取固件版本", "Get Version");
    items[n++] = skinLabel(191, {270, 116, 333, 138}, "打开", "Open");
    items[n++] = skinLabel(192, {47, 209, 129, 235}, "更新", "Update");
    items[n++] = skinLabel(193, {237, 209, 327, 235}, "取消", "Cancel");
    return items;
}

}  // namespace firmware_items_detail

inline constexpr std::array<SkinItem, kFirmwareItemCount> kFirmwareItems = firmware_items_detail::make();
