#include "FirmwareFile.h"

#include <filesystem>
#include <iterator>
#include <fstream>

#include "language/Language.h"

namespace {

// The image check's reasons in Chinese, by HexError; its English words are the library's own
// (HexImageCheck::reason).
constexpr const char* kChineseHexReasons[] = {
    "",                                  // None
    "文件中没有任何记录",                // Empty
    "该行不以“:”开头",                   // MissingColon
    "含有非十六进制数字的字符",          // BadDigit
    "十六进制数字的个数为奇数",          // OddDigitCount
    "记录短于其固定字段",                // TooShort
    "字节数与该行长度不符",              // LengthMismatch
    "校验和错误",                        // BadChecksum
    "记录类型不在 00 至 05 之间",        // BadRecordType
    "记录长于一个报告可携带的 62 字节",  // RecordTooLong
    "缺少文件结束记录",                  // MissingEndOfFile
    "文件结束记录之后还有数据",          // DataAfterEndOfFile
};
static_assert(std::size(kChineseHexReasons) == static_cast<std::size_t>(HexError::DataAfterEndOfFile) + 1);

// Why a file is refused, by FirmwareFile::Problem; NotAnImage takes the image check's words.
constexpr SkinText kProblemReasons[] = {
    {"", ""},                                                    // None
    {"未选择文件", "no file chosen"},                            // NoFile
    {"文件不存在", "no such file"},                              // Missing
    {"不是普通文件", "not a regular file"},                      // NotAFile
    {"无法读取", "cannot be read"},                              // Unreadable
    {"文件太大，不可能是固件映像", "too large for a firmware image"},  // TooLarge
    {"", ""},                                                    // NotAnImage
};
static_assert(std::size(kProblemReasons) == static_cast<std::size_t>(FirmwareFile::Problem::NotAnImage) + 1);

FirmwareFile withProblem(FirmwareFile::Problem problem) {
    FirmwareFile file;
    file.problem = problem;
    return file;
}

}  // namespace

bool FirmwareFile::unreadable() const {
    return problem == Problem::NoFile || problem == Problem::Missing || problem == Problem::NotAFile ||
           problem == Problem::Unreadable;
}

FirmwareFile readFirmwareFile(const std::string& utf8Path) {
    using Problem = FirmwareFile::Problem;
    if (utf8Path.empty()) return withProblem(Problem::NoFile);
    // As a u8string the path reaches the file system whole on every platform (on Windows as a
    // wide path, whatever the ANSI code page).
    const std::filesystem::path path(std::u8string(utf8Path.begin(), utf8Path.end()));
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return withProblem(Problem::Missing);
    if (!std::filesystem::is_regular_file(status)) return withProblem(Problem::NotAFile);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return withProblem(Problem::Unreadable);
    if (size > kMaxFirmwareFileSize) return withProblem(Problem::TooLarge);

    FirmwareFile file;
    file.text.resize(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in || (size > 0 && !in.read(file.text.data(), static_cast<std::streamsize>(size))))
        return withProblem(Problem::Unreadable);
    file.check = validateHexImage(file.text);
    file.problem = file.check.ok() ? Problem::None : Problem::NotAnImage;
    return file;
}

std::string firmwareProblemReason(const FirmwareFile& file, std::string_view language) {
    if (file.problem == FirmwareFile::Problem::NotAnImage) {
        const SkinText reason{kChineseHexReasons[static_cast<std::size_t>(file.check.error)], file.check.reason()};
        return reason.shownIn(language);
    }
    return kProblemReasons[static_cast<std::size_t>(file.problem)].shownIn(language);
}
