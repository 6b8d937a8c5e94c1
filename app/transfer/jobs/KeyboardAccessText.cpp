// The words about keyboard access that every platform shares. The platform's own advice
// (permissions, where an emulator is looked for) is in KeyboardAccessTextUdev.cpp or
// KeyboardAccessTextWin32.cpp, chosen by CMake.
#include "KeyboardAccessText.h"

#include <algorithm>
#include <vector>

#include "hwi/Discovery.h"
#include "language/Language.h"

std::string shownPath(const KeyboardDeviceInfo& device) {
    const std::string_view prefix = kEmulatorPathPrefix;
    if (device.path.compare(0, prefix.size(), prefix) == 0) return device.path.substr(prefix.size());
    return device.path;
}

std::optional<KeyboardAccessReport> keyboardPermissionProblem() {
    const std::vector<KeyboardAccessReport> reports = probeKeyboards();
    const bool anyOpens = std::any_of(reports.begin(), reports.end(), [](const auto& r) {
        return r.access == KeyboardAccess::Ok;
    });
    if (anyOpens) return std::nullopt;
    for (const KeyboardAccessReport& r : reports)
        if (r.access == KeyboardAccess::PermissionDenied) return r;
    return std::nullopt;
}

std::string keyboardUnavailableText(std::string_view language) {
    constexpr SkinText kNotConnected{"Keyboard is not connected!（未连接键盘）\n\n", "Keyboard is not connected!\n\n"};
    constexpr SkinText kCheckCable{"请检查键盘的 USB 线是否插紧，或换一个 USB 接口再试。\n",
                                   "Check that the keyboard's USB cable is plugged in firmly, or try another USB port.\n"};
    std::string text = kNotConnected.shownIn(language);
    if (auto problem = keyboardPermissionProblem()) {
        text += permissionProblemText(*problem, language);
        text += '\n';
    } else {
        text += kCheckCable.shownIn(language);
    }
    const std::string emulator = emulatorAdviceText(language);
    if (!emulator.empty()) {
        text += '\n';
        text += emulator;
    }
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}
