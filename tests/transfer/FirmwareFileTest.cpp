// A firmware file as Update and kx30ctl flash take it: read whole and checked before anything
// is sent, with the reason in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/KeyboardConfiguration.h"
#include "transfer/jobs/FirmwareFile.h"

namespace {

// One 16-byte data record and the end-of-file record.
constexpr const char* kGoodImage = ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n";

class FirmwareFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              (std::string("kx30-firmware-file-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir;
};

TEST_F(FirmwareFileTest, AGoodImageIsReadWholeWithItsRecords) {
    const FirmwareFile good = readFirmwareFile(file("good.hex", kGoodImage));
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(good.text, kGoodImage);
    EXPECT_EQ(good.check.records, 2);
    EXPECT_EQ(firmwareProblemReason(good, KeyboardConfiguration::kEnglish), "");
}

TEST_F(FirmwareFileTest, EachProblemIsNamedInBothLanguages) {
    std::filesystem::create_directories(dir / "folder.hex");
    const std::string large = file("large.hex", "");
    std::filesystem::resize_file(large, kMaxFirmwareFileSize + 1);
    const struct {
        const char* what;
        std::string path;
        FirmwareFile::Problem problem;
        bool unreadable;
        int line;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"no file chosen", "", FirmwareFile::Problem::NoFile, true, 0, "no file chosen", "未选择文件"},
        {"missing", (dir / "absent.hex").string(), FirmwareFile::Problem::Missing, true, 0, "no such file",
         "文件不存在"},
        {"a folder", (dir / "folder.hex").string(), FirmwareFile::Problem::NotAFile, true, 0, "not a regular file",
         "不是普通文件"},
        {"too large", large, FirmwareFile::Problem::TooLarge, false, 0, "too large for a firmware image",
         "文件太大，不可能是固件映像"},
        {"empty", file("empty.hex", ""), FirmwareFile::Problem::NotAnImage, false, 1, "the image holds no record",
         "文件中没有任何记录"},
        {"wrong checksum on line 2",
         file("sum.hex", ":10000000000102030405060708090A0B0C0D0E0F78\r\n:10001000000102030405060708090A0B0C0D0E0F69\r\n"
                         ":00000001FF\r\n"),
         FirmwareFile::Problem::NotAnImage, false, 2, "wrong checksum", "校验和错误"},
        {"no end record", file("open.hex", ":10000000000102030405060708090A0B0C0D0E0F78\r\n"),
         FirmwareFile::Problem::NotAnImage, false, 2, "no end-of-file record", "缺少文件结束记录"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FirmwareFile f = readFirmwareFile(c.path);
        EXPECT_EQ(f.problem, c.problem);
        EXPECT_EQ(f.unreadable(), c.unreadable);
        if (c.problem == FirmwareFile::Problem::NotAnImage) {
            EXPECT_EQ(f.check.line, c.line);
        }
        EXPECT_EQ(firmwareProblemReason(f, KeyboardConfiguration::kEnglish), c.english);
        EXPECT_EQ(firmwareProblemReason(f, KeyboardConfiguration::kChinese), c.chinese);
    }
}

}  // namespace
