// The Windows programs and the Linux ones meeting over the emulator's TCP transport, the way a
// Windows program under Wine (which has no Unix-domain sockets) reaches an emulator:
// kx30ctl.exe against the Linux emulator, and kx30-emulator.exe under Wine serving the Linux
// library and kx30ctl. Needs the Windows build: scripts/windows-test runs it with
// KX30_WINDOWS_BIN (the folder of the .exe files) and KX30_WINE set; without them it skips.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CtlRunner.h"
#include "hwi/CVelaHWI.h"
#include "model/Profile.h"
#include "tests/support/EmulatorProcess.h"
#include "tests/support/ProfileFixtures.h"
#include "transfer/jobs/Verify.h"

namespace {

using namespace std::chrono_literals;
using kx30test::CtlRun;
using kx30test::runCtl;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class WineTcp : public ::testing::Test {
protected:
    void SetUp() override {
        bin_ = env("KX30_WINDOWS_BIN");
        wine_ = env("KX30_WINE");
        if (bin_.empty() || wine_.empty()) GTEST_SKIP() << "run by scripts/windows-test (KX30_WINDOWS_BIN, KX30_WINE)";
        ASSERT_TRUE(std::filesystem::exists(bin_ + "/kx30ctl.exe")) << bin_;
        ASSERT_TRUE(std::filesystem::exists(bin_ + "/kx30-emulator.exe")) << bin_;
    }
    // kx30ctl.exe under Wine; Wine hands this process's environment on, the emulator's
    // address with it. Wine takes Unix paths as drive Z:.
    CtlRun windowsCtl(const std::vector<std::string>& args) {
        return runCtl(args, {.timeout = 60000ms, .workingDirectory = {}, .command = {wine_, bin_ + "/kx30ctl.exe"}});
    }
    std::unique_ptr<KeyboardConfiguration> load(const std::string& path) {
        auto c = kx30test::freshConfiguration();
        EXPECT_TRUE(loadProfile(*c, path).ok) << path;
        return c;
    }

    std::string bin_;
    std::string wine_;
};

TEST_F(WineTcp, WindowsKx30ctlReachesTheLinuxEmulator) {
    kx30test::EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start({.args = {"--version", "TCP FW 3.1"}, .tcp = true})) << emulator.error();
    CtlRun run = windowsCtl({"list"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(contains(run.out, emulator.address() + "\tinterface 1\temulator\tok\r\n")) << run.out;
    run = windowsCtl({"version"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "firmware TCP FW 3.1\r\n")) << run.out;

    const std::string profile = emulator.tempDir() + "/sample.pro";
    ASSERT_TRUE(saveProfile(*kx30test::sampleConfiguration(0), profile).ok);
    run = windowsCtl({"write", "--no-backup", "Z:" + profile});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_FALSE(emulator.waitForEvent("keys-written", 5s).empty());
    run = windowsCtl({"read", "Z:" + emulator.tempDir() + "/back.pro"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(compareAsKeyboardSees(*kx30test::sampleConfiguration(0), *load(emulator.tempDir() + "/back.pro"))
                    .matches());
}

TEST_F(WineTcp, WindowsEmulatorServesTheLinuxLibraryAndKx30ctl) {
    kx30test::EmulatorProcess emulator;
    ASSERT_TRUE(emulator.start({.args = {"--version", "WIN FW 2.0"},
                                .tcp = true,
                                .command = {wine_, bin_ + "/kx30-emulator.exe"},
                                .readyTimeout = 60000ms}))
        << emulator.error();
    CVelaHWI hwi;
    hwi.setReadTimeout(2000);
    ASSERT_TRUE(hwi.__createDev());
    int areas[12] = {0, 137, 225, 0, 144, 73, 161, 72, 117, 255, 128, 0};
    ASSERT_TRUE(hwi.setKeyboardLightArea(areas));
    EXPECT_EQ(emulator.waitForEvent("lights-written", 10s), "lights-written 0,137,225 0,144,73 161,72,117 255,128,0");
    ASSERT_TRUE(hwi.prepare());
    ASSERT_TRUE(hwi.readKeyLightFromDev());
    int back[12];
    hwi.getKeyboardLightArea(back);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back[i], areas[i]) << i;
    wchar_t text[64] = {};
    ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
    EXPECT_STREQ(text, L"WIN FW 2.0");

    const std::string profile = emulator.tempDir() + "/sample.pro";
    ASSERT_TRUE(saveProfile(*kx30test::sampleConfiguration(1), profile).ok);
    CtlRun run = runCtl({"write", "--no-backup", profile});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    run = runCtl({"verify", profile});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

}  // namespace
