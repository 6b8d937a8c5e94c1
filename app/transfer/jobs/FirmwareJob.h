#pragma once
// The firmware download's work on the worker thread: read the file named by
// configuration.firmwarePath, hand it to the library, and post the outcome to
// configuration.transferWindow.

#include <cstddef>

class KeyboardConfiguration;

// The download's outcomes, as posted to the window that shows them.
enum FirmwareOutcome : int {
    kFirmwareDownloaded = 1,
    kFirmwareFailed = 2,
    kFirmwareUnreadable = 3,  // no file chosen, or it cannot be read
};

// Files larger than this are refused as a failed download without being read whole.
inline constexpr std::size_t kMaxFirmwareFileSize = 64u * 1024u * 1024u;

// Runs the download and returns the outcome it posted. The library validates the whole image
// before it sends a line, so a refused image leaves the keyboard untouched.
int runFirmwareJob(KeyboardConfiguration& configuration);
