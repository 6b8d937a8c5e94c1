// Keyboard access on Windows: HID interfaces opened through their device paths. Any user may
// open the configuration interface; one that refuses us is held by another program. An
// emulator is looked for only where KELVANE_X30_EMULATOR names one (tcp:127.0.0.1:PORT).
#include "KeyboardAccessText.h"

#include <cstdlib>

#include "language/Language.h"

namespace {

// The emulator the user named, or "" for none.
std::string namedEmulator() {
    const char* named = std::getenv("KELVANE_X30_EMULATOR");
    return named ? named : "";
}

}  // namespace

std::string permissionProblemText(const KeyboardAccessReport& report, std::string_view language) {
    const std::string path = shownPath(report.device);
    if (isChineseLanguage(language))
        return "键盘已连接，但 Windows 拒绝打开它（" + path +
               "：拒绝访问）。\n请关闭其他正在使用该键盘的配置程序后重试，"
               "或拔出并重新插入键盘。";
    return "The keyboard is connected, but Windows refused to open it (" + path +
           ": access denied).\nClose any other program that configures the keyboard and try "
           "again,\nor unplug and replug the keyboard.";
}

std::string noKeyboardText() {
    const std::string emulator = namedEmulator();
    if (emulator.empty()) return "no keyboard found: none on USB";
    return "no keyboard found: none on USB, and no emulator listening at " + emulator;
}

std::string emulatorAdviceText(std::string_view language) {
    constexpr SkinText kAdvice{
        "没有键盘？键盘模拟器可以代替它：运行 kx30-emulator.exe --tcp 5018，并为本程序设置 "
        "KELVANE_X30_EMULATOR=tcp:127.0.0.1:5018。\n",
        "No keyboard at hand? The keyboard emulator can stand in for it: run kx30-emulator.exe --tcp 5018 "
        "and set KELVANE_X30_EMULATOR=tcp:127.0.0.1:5018 for the program.\n"};
    return kAdvice.shownIn(language);
}

std::string keyboardSourcesText() { return "none on USB, nor an emulator named by KELVANE_X30_EMULATOR"; }

std::string permissionRemedyHint() { return ""; }

std::string emulatorLocationText() {
    return "An emulator (kx30-emulator.exe --tcp PORT) is found where KELVANE_X30_EMULATOR=tcp:127.0.0.1:PORT "
           "says.\n";
}
