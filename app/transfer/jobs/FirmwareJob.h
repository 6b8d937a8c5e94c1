#pragma once
// The firmware download's work on the worker thread: read the file named by
// configuration.firmwarePath, hand it to the library, and post the outcome to
// configuration.transferWindow.

class KeyboardConfiguration;

// The download's outcomes, as posted to the window that shows them.
enum FirmwareOutcome : int {
    kFirmwareDownloaded = 1,
    kFirmwareFailed = 2,
    kFirmwareUnreadable = 3,  // no file chosen, or it cannot be read
};

// Runs the download and returns the outcome it posted. The file is read and checked whole
// (readFirmwareFile) before a line is sent, so a file that is not a good image leaves the
// keyboard untouched (kFirmwareFailed, as a file too large to be one).
int runFirmwareJob(KeyboardConfiguration& configuration);
