// Keyboard access on Windows: HID interfaces opened through their device paths. Any user may
// open the configuration interface; one that refuses us is held by another program. There is
// no emulator here.
#include "KeyboardAccessText.h"

namespace {

constexpr std::string_view kChinese = "zh-CN";

}  // namespace

std::string permissionProblemText(const KeyboardAccessReport& report, std::string_view language) {
    const std::string path = shownPath(report.device);
    if (language == kChinese)
        return "键盘已连接，但 Windows 拒绝打开它（" + path +
               "：拒绝访问）。\n请关闭其他正在使用该键盘的配置程序后重试，"
               "或拔出并重新插入键盘。";
    return "The keyboard is connected, but Windows refused to open it (" + path +
           ": access denied).\nClose any other program that configures the keyboard and try "
           "again,\nor unplug and replug the keyboard.";
}

std::string noKeyboardText() { return "no keyboard found: none on USB"; }

std::string emulatorAdviceText(std::string_view) { return ""; }

std::string keyboardSourcesText() { return "none on USB"; }

std::string permissionRemedyHint() { return ""; }

std::string emulatorLocationText() { return ""; }
