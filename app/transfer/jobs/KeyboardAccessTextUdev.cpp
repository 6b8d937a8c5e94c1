// Keyboard access on Linux: hidraw nodes that udev gives their permissions, and the
// emulator's socket.
#include "KeyboardAccessText.h"

#include "language/Language.h"

std::string permissionProblemText(const KeyboardAccessReport& report, std::string_view language) {
    const std::string path = shownPath(report.device);
    const std::string rule = kUdevRuleFile;
    if (isChineseLanguage(language)) {
        if (report.device.emulator)
            return "键盘模拟器正在运行，但当前用户无权连接它的套接字 " + path +
                   "。\n请以启动模拟器的同一用户运行本程序，或修改该套接字的权限。";
        return "键盘已连接，但当前用户无权打开它（" + path +
               "：权限不足）。\n请安装软件包中的 udev 规则 " + rule +
               "（安装 .deb 软件包时会自动安装到 /usr/lib/udev/rules.d），\n然后拔出并重新插入键盘，"
               "或运行：sudo udevadm control --reload-rules && sudo udevadm trigger";
    }
    if (report.device.emulator)
        return "The keyboard emulator is running, but this user may not connect to its socket " +
               path + " (permission denied).\nRun this program as the user who started the "
               "emulator, or change the socket's permissions.";
    return "The keyboard is connected, but this user may not open it (" + path +
           ": permission denied).\nThe udev rule " + rule +
           " gives the logged-in user access to the keyboard's configuration interface.\n"
           "Install it into /usr/lib/udev/rules.d (the .deb package does), then unplug and replug "
           "the keyboard,\nor run: sudo udevadm control --reload-rules && sudo udevadm trigger";
}

std::string noKeyboardText() {
    return "no keyboard found: none on USB, and no emulator listening at " + emulatorSocketPath();
}

std::string emulatorAdviceText(std::string_view language) {
    const std::string socket = emulatorSocketPath();
    if (isChineseLanguage(language))
        return "没有键盘？键盘模拟器可以代替它：./run 会先启动模拟器再启动本程序；也可以自行运行 "
               "kx30-emulator（本程序在 " + socket + " 查找它）。\n";
    return "No keyboard at hand? The keyboard emulator can stand in for it: ./run starts it before the "
           "program, or start kx30-emulator yourself (the program looks for it at " + socket + ").\n";
}

std::string keyboardSourcesText() { return "neither on USB nor an emulator"; }

std::string permissionRemedyHint() { return " (see the udev rule)"; }

std::string emulatorLocationText() {
    return "The emulator is found at $KELVANE_X30_EMULATOR, else "
           "$XDG_RUNTIME_DIR/kelvane-x30-emulator.sock.\n";
}
