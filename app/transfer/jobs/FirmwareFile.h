#pragma once
// A firmware file as the download takes it: read whole and checked as an Intel HEX image before
// anything is sent, so that a file the keyboard would refuse is named with its first bad line
// and never reaches it. The firmware window, its job and kx30ctl's flash all read through here.

#include <cstddef>
#include <string>
#include <string_view>

#include "hwi/HexImage.h"

struct FirmwareFile {
    enum class Problem {
        None,        // read, and a good image
        NoFile,      // no path given
        Missing,     // nothing at the path
        NotAFile,    // a folder or another thing that is not a regular file
        Unreadable,  // it could not be read
        TooLarge,    // larger than kMaxFirmwareFileSize: not a firmware image
        NotAnImage,  // read, but not a good image: check says where and why
    };
    Problem problem = Problem::NoFile;
    std::string text;    // the file's bytes, once read
    HexImageCheck check;  // for a read file: the first bad line and why, or the record count

    bool ok() const { return problem == Problem::None; }
    // Whether the file could not be opened or read at all (the path is at fault, not its
    // content): NoFile, Missing, NotAFile, Unreadable.
    bool unreadable() const;
};

// Files larger than this are refused without being read whole.
inline constexpr std::size_t kMaxFirmwareFileSize = 64u * 1024u * 1024u;

// Reads and checks the file at `utf8Path` (UTF-8 on every platform).
FirmwareFile readFirmwareFile(const std::string& utf8Path);

// Why `file` cannot be downloaded, in `language` (Chinese for kLanguageChinese, else
// English), without the path or the line: "no such file", "wrong checksum"; in Chinese
// "文件不存在", "校验和错误". Empty for a good file. For NotAnImage the line is file.check.line.
std::string firmwareProblemReason(const FirmwareFile& file, std::string_view language);
