#include "FirmwareJob.h"

#include "FirmwareFile.h"
#include "model/KeyboardConfiguration.h"

namespace {

int download(KeyboardConfiguration& configuration) {
    FirmwareFile file = readFirmwareFile(configuration.firmwarePath);
    if (file.unreadable())
        return kFirmwareUnreadable;
    if (!file.ok())
        return kFirmwareFailed;
    // The library takes the text zero-terminated.
    const int length = static_cast<int>(file.text.size());
    file.text.push_back('\0');
    const bool sent = configuration.device.WriteFirmwareToKeyboard(file.text.data(), length,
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
