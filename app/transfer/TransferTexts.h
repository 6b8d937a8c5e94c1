#pragma once
// The messages the transfer windows show, in both interface languages (UTF-8).

#include "shell/SkinItem.h"
#include "transfer/jobs/FirmwareJob.h"

namespace transfer_texts {

// zhCN, enUS; forLanguage or shownIn picks one.
using Text = SkinText;

// A key or light transfer ended with every library call done.
inline constexpr Text kTransferDone{"OK!", "OK!"};
// A key or light transfer whose library calls failed.
inline constexpr Text kTransferFailed{"与键盘的传输失败！请检查键盘连接后重试。",
                                      "The transfer with the keyboard failed!\r\n"
                                      "Check that the keyboard is connected and try again."};

// WriteKeys reads the keyboard's keys before it writes; that read failed, so nothing was sent.
inline constexpr Text kRestorePointFailed{"无法读取键盘当前的按键设置，因此没有写入任何内容。\n请检查键盘连接后重试。",
                                          "Could not read the keys the keyboard holds, so nothing was written.\n"
                                          "Check that the keyboard is connected and try again."};
// The keys read back after WriteKeys differ from those written. The question is the first
// line, the differing keys (at most kShownDifferences lines, then kMoreDifferences), a blank
// line and kAskRestore; the buttons are kYes and kNo.
inline constexpr Text kKeysDiffer{"键盘中的按键设置与写入的不一致，以下按键不同：",
                                  "The keyboard does not hold what was written. These keys differ:"};
inline constexpr int kShownDifferences = 12;
// %1: how many differing keys are not listed.
inline constexpr Text kMoreDifferences{"……另有 %1 个按键不同", "… and %1 more"};
inline constexpr Text kAskRestore{"是否恢复写入前键盘中的按键设置？",
                                  "Restore the keys the keyboard held before the write?"};
inline constexpr Text kYes{"是", "Yes"};
inline constexpr Text kNo{"否", "No"};
// The keys held before the write are on the keyboard again.
inline constexpr Text kRestoreDone{"已恢复写入前键盘中的按键设置。", "The keyboard holds its previous keys again."};

// A transfer asked for while no keyboard is connected (the program edits offline): nothing
// was sent, and the settings stay in the program.
inline constexpr Text kNoKeyboard{"未连接键盘，因此没有与键盘进行任何传输。\n您的设置仍保留在程序中：请连接键盘（或启动键盘模拟器）后重试。",
                                  "No keyboard is connected, so nothing was sent to or read from it.\n"
                                  "Your settings stay in the program: connect the keyboard (or start the "
                                  "keyboard emulator) and try again."};

// The firmware outcomes' messages, in the order of FirmwareOutcome (1..3).
inline constexpr Text kFirmwareOutcomes[3] = {
    {"固件下载完成。\r\n请勿插拔USB直至三个状态指示灯同时闪烁则固件更新完成，请拔下USB重新上电。",
     "The Firmware is downloaded successfully.\r\nPlease keep the USB plug in until three indicator lights "
     "flash simultaneously.\r\nThen firmware updated completely,pleased unplug the USB and plug in."},
    {"固件下载失败!", "Firmware download failed."},
    {"打开固件文件失败", "Can't open firmware file"},
};
// The outcome message for wParam kFirmwareDownloaded..kFirmwareUnreadable; null for any
// other value.
constexpr const Text* firmwareOutcome(int wParam) {
    return wParam >= kFirmwareDownloaded && wParam <= kFirmwareUnreadable ? &kFirmwareOutcomes[wParam - 1] : nullptr;
}

inline constexpr Text kVersionFailed{"读取键盘版本失败", "Failed on reading keyboard version infomation"};

// Closing the firmware window, or asking for the version, while a download runs.
inline constexpr Text kWaitForDownload{"固件正在下载，请勿关闭或插拔键盘，下载结束后窗口将自动关闭。",
                                       "The firmware is being downloaded. Please wait: the window closes "
                                       "when the download has ended."};
inline constexpr Text kDownloadRunning{"固件正在下载，请等待下载结束。",
                                       "The firmware is being downloaded. Please wait until it has ended."};
// Starting something on the keyboard while an earlier transfer is still ending.
inline constexpr Text kKeyboardBusy{"键盘正忙于上一次传输，请稍后再试。",
                                    "The keyboard is still busy with the previous transfer. Please try again "
                                    "in a moment."};

}  // namespace transfer_texts
