// kx30ctl.exe as a person or a script on Windows meets it without a keyboard: help, usage
// errors, and every device command saying that no keyboard was found, with exit code 3 and
// one plain line on stderr. Its standard streams are in text mode, so lines end in CR LF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CtlRunner.h"
#include "hwi/Discovery.h"
#include "model/Profile.h"
#include "tests/support/ProfileFixtures.h"

namespace {

using kx30test::CtlRun;
using kx30test::runCtl;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class Kx30ctlWindows : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kx30ctl-win-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string file(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(Kx30ctlWindows, HelpShowsTheUsageAndExitCodes) {
    const CtlRun overview = runCtl({"--help"});
    EXPECT_EQ(overview.exitCode, 0);
    EXPECT_EQ(overview.out.rfind("Usage: kx30ctl COMMAND [ARGUMENTS]\r\n", 0), 0u) << overview.out;
    EXPECT_TRUE(contains(overview.out, "  list     show the keyboards and emulators found\r\n")) << overview.out;
    EXPECT_TRUE(contains(overview.out, "  3  no keyboard found")) << overview.out;
    // The Linux remedies and the emulator's socket do not apply here.
    EXPECT_FALSE(contains(overview.out, "udev")) << overview.out;
    EXPECT_FALSE(contains(overview.out, "XDG_RUNTIME_DIR")) << overview.out;
    EXPECT_EQ(overview.err, "");

    const CtlRun list = runCtl({"list", "--help"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out.rfind("Usage: kx30ctl list\r\n", 0), 0u) << list.out;
    EXPECT_EQ(runCtl({"--version"}).out, "kx30ctl " KX30_VERSION "\r\n");
}

TEST_F(Kx30ctlWindows, BadCommandLinesExitWith2) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"frob"}, {"read"}, {"--bogus"}}) {
        const CtlRun run = runCtl(args);
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(run.err.rfind("kx30ctl: ", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(Kx30ctlWindows, WithoutAKeyboardEveryDeviceCommandSaysSoWithExitCode3) {
    if (!listKeyboards().empty()) GTEST_SKIP() << "a real keyboard is plugged in";
    ASSERT_TRUE(saveProfile(*kx30test::sampleConfiguration(0), file("good.pro")).ok);
    // Listing none is no error.
    const CtlRun list = runCtl({"list"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "No keyboard found: none on USB\r\n");
    EXPECT_EQ(list.err, "");
    const std::vector<std::vector<std::string>> commands = {
        {"version"},
        {"read", file("out.pro")},
        {"write", file("good.pro")},
        {"verify", file("good.pro")},
        {"light", "1,2,3", "4,5,6", "7,8,9", "10,11,12"},
    };
    for (const auto& args : commands) {
        const CtlRun run = runCtl(args);
        EXPECT_EQ(run.exitCode, 3) << args[0];
        // One plain line, nothing from the runtime or the loader besides.
        EXPECT_EQ(run.err, "kx30ctl: no keyboard found: none on USB\r\n") << args[0];
        EXPECT_EQ(run.out, args[0] == "version" ? "kx30ctl " KX30_VERSION "\r\n" : "") << args[0];
    }
    EXPECT_FALSE(std::filesystem::exists(file("out.pro")));
    EXPECT_FALSE(std::filesystem::exists(file("good-backup.pro")));
}

// A file name the ANSI code page cannot hold still reaches the file: the image is read and
// refused for its first line (no keyboard is needed for that), and the name comes back as
// it was given.
TEST_F(Kx30ctlWindows, FileNamesOutsideTheAnsiCodePageReachTheFile) {
    const std::filesystem::path hex = dir_ / std::filesystem::path(u8"固件-ø.hex");
    std::ofstream(hex, std::ios::binary) << ":10000000zz\r\n";
    const std::u8string name = hex.u8string();
    const std::string utf8(name.begin(), name.end());
    const CtlRun run = runCtl({"flash", utf8});
    EXPECT_EQ(run.exitCode, 6) << run.err;
    EXPECT_TRUE(contains(run.err, utf8 + " line 1: ")) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
