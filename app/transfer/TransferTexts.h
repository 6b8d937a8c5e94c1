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

// WriteKeys reads the keyboard's keys before it writes (its restore point). When that read
// fails it asks this (kYes, kNo; No the default) before writing anything.
inline constexpr Text kAskWriteWithoutRestorePoint{
    "无法读取键盘当前的按键设置（其存储可能已损坏），因此没有恢复点，也无法列出写入会清除的按键。\n"
    "仍要在没有恢复点的情况下写入程序中的按键吗？",
    "Could not read the keys the keyboard holds (its memory may be damaged), so there is no restore point, "
    "and the keys the write would clear cannot be listed.\n"
    "Write the program's keys anyway, without a restore point?"};
// The keyboard holds keys that are not set in the program, and WriteKeys writes every key. The
// question is kWriteClears, the keys (at most kShownDifferences lines, then kMoreKeys), a blank
// line and kAskWriteClearing; kYes, kNo, No the default.
inline constexpr Text kWriteClears{"键盘中以下按键有设置，而程序中未设置。写入按键会写入全部按键，因此这些设置将被清除：",
                                   "The keyboard holds these keys, which are not set in the program. WriteKeys "
                                   "writes every key, so they would be cleared:"};
inline constexpr Text kAskWriteClearing{"仍要写入并清除它们吗？\n选择“否”则不写入任何内容；“读取配置”可先将键盘中的按键载入程序。",
                                        "Write anyway and clear them?\nNo writes nothing; ReadAll first brings "
                                        "the keyboard's keys into the program."};
// A key the keyboard cannot store: nothing was sent. %1: the key ("Level 1 key 3 (F2)"),
// %2: why ("keyboard code 300 is outside 0 to 255").
inline constexpr Text kKeyRefused{"没有写入任何内容：键盘无法存储 %1 的设置：%2。\n请修改或清除该按键后重试。",
                                  "Nothing was written: the keyboard cannot store the setting of %1: %2.\n"
                                  "Change or clear that key and try again."};
// Every key was sent, but reading them back for the check failed.
inline constexpr Text kWrittenNotChecked{
    "按键已全部写入键盘，但读回检查失败，因此无法确认键盘是否已正确保存。\n请检查键盘连接，再次写入按键即可写入并检查。",
    "The keys were written to the keyboard, but reading them back to check them failed, so it is not known "
    "whether the keyboard stored them.\nCheck that the keyboard is connected; WriteKeys again writes and "
    "checks them."};
// Cancel once the write had begun. Followed by a blank line and kAskRestore (kYes, kNo), or,
// without a restore point, by kNoRestorePoint in a message.
inline constexpr Text kCancelledWhileWriting{"写入开始后被取消：键盘中可能已有部分新的按键设置。",
                                             "The write was cancelled after it had begun: the keyboard may "
                                             "hold part of the new keys."};
// After kCancelledWhileWriting or the differing keys, when the write was made without a
// restore point.
inline constexpr Text kNoRestorePoint{"没有写入前的恢复点；再次写入按键会写入程序中的全部按键。",
                                      "There is no restore point of the keys it held before; WriteKeys again "
                                      "writes all of the program's keys."};
// The keys read back after WriteKeys differ from those written. The question is the first
// line, the differing keys (at most kShownDifferences lines, then kMoreDifferences), a blank
// line and kAskRestore; the buttons are kYes and kNo.
inline constexpr Text kKeysDiffer{"键盘中的按键设置与写入的不一致，以下按键不同：",
                                  "The keyboard does not hold what was written. These keys differ:"};
inline constexpr int kShownDifferences = 12;
// %1: how many differing keys are not listed.
inline constexpr Text kMoreDifferences{"……另有 %1 个按键不同", "… and %1 more"};
// %1: how many keys of a list are not shown.
inline constexpr Text kMoreKeys{"……另有 %1 个按键", "… and %1 more"};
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

// A firmware file that is not a good image, checked before Update sends a line. %1: the file's
// name, %2: the first bad line, %3: why ("wrong checksum").
inline constexpr Text kFirmwareBadLine{"文件 %1 不是键盘可接受的固件：第 %2 行：%3。\n没有向键盘发送任何内容。",
                                       "%1 is not a firmware image the keyboard can take: line %2: %3.\n"
                                       "Nothing was sent to the keyboard."};
// A firmware file refused for its size. %1: the file's name, %2: why.
inline constexpr Text kFirmwareBadFile{"文件 %1 无法用作固件：%2。\n没有向键盘发送任何内容。",
                                       "%1 cannot be used as firmware: %2.\nNothing was sent to the keyboard."};
// Asked before a good image is downloaded; kDownload, kCancel, Cancel the default. %1: the
// file's name, %2: its records.
inline constexpr Text kAskDownload{"现在将 %1（%2 条记录）下载到键盘吗？\n"
                                   "下载无法撤销。下载结束前请勿插拔键盘，也不要关闭程序。",
                                   "Download %1 (%2 records) to the keyboard now?\n"
                                   "This cannot be undone. Do not unplug the keyboard or close the program "
                                   "until the download has ended."};
inline constexpr Text kDownload{"下载", "Download"};
inline constexpr Text kCancel{"取消", "Cancel"};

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
