#include "FirmwareJob.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/KeyboardConfiguration.h"

namespace {

int download(KeyboardConfiguration& configuration) {
    if (configuration.firmwarePath.empty())
        return kFirmwareUnreadable;
    // The path is UTF-8; as a u8string it reaches the file system whole on every platform
    // (on Windows as a wide path, whatever the ANSI code page).
    const std::string& utf8 = configuration.firmwarePath;
    std::ifstream file(std::filesystem::path(std::u8string(utf8.begin(), utf8.end())), std::ios::binary);
    if (!file)
        return kFirmwareUnreadable;
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    if (end < 0)
        return kFirmwareUnreadable;
    if (static_cast<std::size_t>(end) > kMaxFirmwareFileSize)
        return kFirmwareFailed;
    file.seekg(0, std::ios::beg);
    // The library takes the text zero-terminated.
    std::vector<char> text(static_cast<std::size_t>(end) + 1, '\0');
    if (end > 0 && !file.read(text.data(), end))
        return kFirmwareUnreadable;
    const bool sent = configuration.device.WriteFirmwareToKeyboard(text.data(), static_cast<int>(end),
                                                                   configuration.transferWindow);
    return sent ? kFirmwareDownloaded : kFirmwareFailed;
}

}  // namespace

int runFirmwareJob(KeyboardConfiguration& configuration) {
    const int outcome = download(configuration);
    if (configuration.transferWindow)
        configuration.transferWindow->postTransferFinished(outcome);
    return outcome;
}
