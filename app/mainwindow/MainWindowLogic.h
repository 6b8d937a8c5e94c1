#pragma once
// What the main window decides without drawing anything: which item a click hits, the
// information box's text and the window's messages (a press on the free picture moves or
// resizes the window as every skinned window does: WindowFrame.h). Kept apart from the widget so each rule can be checked on its own.

#include <array>
#include <string>

#include "MainWindowItems.h"
#include "shell/WindowFrame.h"

class KeyboardConfiguration;

using MainWindowItemTable = std::array<SkinItem, kMainWindowItemCount>;

// True for items that painting and hit-testing consider: a positive id.
constexpr bool isLiveItem(const SkinItem& item) { return item.id > 0; }
// True for items the pointer can hover and click: live and not a label.
constexpr bool isHotItem(const SkinItem& item) { return isLiveItem(item) && !item.textOnly; }

// Index of the first hot item, in table order, whose rectangle contains (x, y); -1 when
// there is none. Labels never count, so a click on a label that lies over a clickable area
// reaches that area.
int hotItemAt(const MainWindowItemTable& items, int x, int y);

// The information box's text. `key` is the key number under the pointer, or anything outside
// 1..87 for none; the text then is the title alone. For a key it is the title, a blank line and
// the kind and value of the key on both levels, in the configuration's language, with CR LF
// line ends (UTF-8).
std::string infoBoxText(const KeyboardConfiguration& configuration, int key);

// The window's title line in the configuration's language.
std::string infoBoxTitle(const KeyboardConfiguration& configuration);

// `text` (an information box's text) with the offline note in the configuration's language
// as its second line, right under the title.
std::string withOfflineNote(std::string text, const KeyboardConfiguration& configuration);

namespace mainwindow_texts {

inline constexpr const char* kNotConnectedAtStart = "Keyboard is not connected!";
inline constexpr const char* kNotConnected = "Keyboard is not connected";
inline constexpr const char* kTransferDone = "OK!";
inline constexpr SkinText kTrayExit{"关闭", "Exit"};
inline constexpr SkinText kSaveFailed{"无法保存配置文件。", "Could not save the profile."};
inline constexpr SkinText kNotAProfile{"该文件不是有效的配置文件。", "This file is not a valid profile."};
// The file dialogs' filter; the file dialog itself speaks the window's language too.
inline constexpr SkinText kProfileFilter{"pro(*.pro)|*.pro|所有文件(*.*)|*.*||", "pro(*.pro)|*.pro|All Files(*.*)|*.*||"};
inline constexpr const char* kProfileSuffix = "pro";
// The help page shipped beside the program.
inline constexpr const char* kHelpPage = "KelvaneX30-help.html";
inline constexpr const char* kTrayTip = "KelvaneX30";

// Started without a keyboard: the start-up message (keyboardUnavailableText) ends with this
// offer, and the box's buttons are kEditOffline and kQuit, Quit the default.
inline constexpr SkinText kOfflineOffer{
    "也可以离线编辑：现在就分配按键、设置背光颜色、保存和打开配置文件，连接键盘后再写入键盘。",
    "You can also edit offline: assign keys, set the backlight colours, save and open profiles now, "
    "and write them to the keyboard once it is connected."};
inline constexpr SkinText kEditOffline{"离线编辑", "Edit offline"};
inline constexpr SkinText kQuit{"退出", "Quit"};
// The information box's second line while no keyboard is connected.
inline constexpr SkinText kOfflineNote{"离线：未连接键盘", "Offline: no keyboard connected"};
// The title bar's badge meanwhile.
inline constexpr SkinText kOfflineBadge{"离线", "OFFLINE"};
// A keyboard (or the emulator) appeared while the program edited offline.
inline constexpr SkinText kKeyboardArrived{
    "已连接键盘。写入按键、读取设置、背光编程和固件更新现在都会使用它。",
    "A keyboard is connected now. WriteKeys, ReadAll, the backlight's Program and the firmware update "
    "use it."};
// The keyboard went away from a program that may edit offline: it goes on offline.
inline constexpr SkinText kKeyboardLeftOffline{
    "Keyboard is not connected（未连接键盘）\n\n程序继续离线运行：您的设置仍保留在程序中，重新连接键盘后即可写入。",
    "Keyboard is not connected\n\nThe program goes on offline: your settings stay in the program and can be "
    "written once a keyboard is connected again."};

// Work not saved yet would go: before the program ends, a profile is opened over it, or the
// keyboard's settings are read over it. The buttons are kSave, kDiscard and kCancel.
inline constexpr SkinText kUnsavedOnExit{"配置有尚未保存的更改。退出前是否保存？",
                                         "The configuration has changes that are not saved. Save them before "
                                         "the program ends?"};
inline constexpr SkinText kUnsavedOnOpen{"配置有尚未保存的更改，打开配置文件会替换它们。是否先保存？",
                                         "The configuration has changes that are not saved, and opening a profile "
                                         "replaces them. Save them first?"};
inline constexpr SkinText kUnsavedOnRead{"配置有尚未保存的更改，读取键盘的设置会替换它们。是否先保存？",
                                         "The configuration has changes that are not saved, and reading the "
                                         "keyboard's settings replaces them. Save them first?"};
inline constexpr SkinText kSave{"保存", "Save"};
inline constexpr SkinText kDiscard{"不保存", "Discard"};
inline constexpr SkinText kCancel{"取消", "Cancel"};
// The keyboard went away and the program ends: said after kNotConnected when work is not
// saved. The buttons are kSave and kDiscard.
inline constexpr SkinText kUnsavedOnUnplug{"程序即将退出，配置有尚未保存的更改。是否先保存？",
                                           "The program ends now, and the configuration has changes that are "
                                           "not saved. Save them first?"};
// Clear would wipe what is set. The buttons are kClearAll and kCancel, Cancel the default.
inline constexpr SkinText kAskClear{"清除全部按键设置、预定义列表和背光颜色？此操作无法撤销。",
                                    "Clear every key setting, the predefined lists and the backlight colours? "
                                    "This cannot be undone."};
inline constexpr SkinText kClearAll{"全部清除", "Clear All"};
// A profile that could not be opened or saved for a reason the system gave: the first line,
// the file's path, then the system's words.
inline constexpr SkinText kOpenFailed{"无法打开配置文件：", "Could not open the profile:"};

}  // namespace mainwindow_texts
