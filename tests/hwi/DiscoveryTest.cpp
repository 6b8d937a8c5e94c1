// Finding the keyboard: the interface rule over device paths, the canonical path built from
// enumerated fields, and the emulator on its socket or on TCP.
#include <gtest/gtest.h>

#include <ostream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "TcpListen.h"
#include "UnixListener.h"
#include "hwi/CVelaHWI.h"
#include "hwi/Discovery.h"
#include "hwi/src/KeyboardUtil.h"

namespace {

struct PathCase {
    const char* path;
    bool matches;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path; }

class HwiPathRule : public ::testing::TestWithParam<PathCase> {};

TEST_P(HwiPathRule, MatchesOnlyInterfaceOneOfTheKeyboard) {
    EXPECT_EQ(matchesKeyboardPath(GetParam().path), GetParam().matches) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HwiPathRule,
    ::testing::Values(
        PathCase{R"(\\?\hid#vid_0483&pid_5018&mi_01#7&1a2b&0&0000#{4d1e55b2})", true},
        PathCase{R"(\\?\hid#vid_0483&pid_5018&mi_00#7&1a2b&0&0000)", false},
        PathCase{R"(\\?\hid#VID_0483&PID_5018&MI_01#7&1a2b)", false},
        PathCase{R"(\\?\hid#vid_0483&pid_5019&mi_01#7&1a2b)", false},
        PathCase{R"(\\?\hid#vid_0484&pid_5018&mi_01#7&1a2b)", false},
        PathCase{"mi_01vid_0483pid_5018", false},        // "mi_01" at the first character
        PathCase{"xmi_01vid_0483pid_5018", true},        // order of the parts is free
        PathCase{R"(\\?\hid#vid_0483&pid_50)", false},   // cut short: no read past the end
        PathCase{R"(\\?\hid#vid_04)", false},
        PathCase{"", false},
        PathCase{R"(\\?\hid#vid_1234&vid_0483&pid_5018&mi_01)", false}),  // the first "vid_" counts
    [](const auto& tc) { return "Case" + std::to_string(tc.index); });

TEST(HwiDiscovery, CanonicalPathCarriesTheEnumeratedFields) {
    EXPECT_EQ(canonicalHidPath(0x0483, 0x5018, 1, "/dev/hidraw3"),
              R"(\\?\hid#vid_0483&pid_5018&mi_01#/dev/hidraw3)");
    EXPECT_EQ(canonicalHidPath(0xABCD, 0x00EF, 0, "/dev/hidraw0"),
              R"(\\?\hid#vid_abcd&pid_00ef&mi_00#/dev/hidraw0)");
    EXPECT_TRUE(matchesKeyboardPath(canonicalHidPath(0x0483, 0x5018, 1, "/dev/hidraw3")));
    EXPECT_FALSE(matchesKeyboardPath(canonicalHidPath(0x0483, 0x5018, 0, "/dev/hidraw2")));
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, saved_.c_str(), 1); else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

TEST(HwiDiscovery, EmulatorSocketPathFallsBackInOrder) {
    {
        ScopedEnv a("KELVANE_X30_EMULATOR", "/x/y.sock");
        ScopedEnv b("XDG_RUNTIME_DIR", "/run/user/7");
        EXPECT_EQ(emulatorSocketPath(), "/x/y.sock");
    }
    {
        ScopedEnv a("KELVANE_X30_EMULATOR", nullptr);
        ScopedEnv b("XDG_RUNTIME_DIR", "/run/user/7");
        EXPECT_EQ(emulatorSocketPath(), "/run/user/7/kelvane-x30-emulator.sock");
    }
    {
        ScopedEnv a("KELVANE_X30_EMULATOR", nullptr);
        ScopedEnv b("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(emulatorSocketPath(), "/tmp/kelvane-x30-emulator.sock");
    }
}

using Listener = kx30test::UnixListener;

TEST(HwiDiscovery, ListeningEmulatorIsAKeyboard) {
    Listener listener;
    ScopedEnv env("KELVANE_X30_EMULATOR", listener.path().c_str());
    const auto found = listKeyboards();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(found.back().emulator);
    EXPECT_EQ(found.back().path, "emulator:" + listener.path());
    EXPECT_EQ(found.back().interfaceNumber, 1);
    CVelaHWI hwi;
    EXPECT_TRUE(hwi.DetectDevice());
    EXPECT_FALSE(hwi.isOpen());  // detecting opens nothing
    ASSERT_TRUE(hwi.__createDev());
    EXPECT_TRUE(hwi.__createDev());  // already open
    listener.stop();
    EXPECT_TRUE(hwi.__createDev());  // no new discovery
    EXPECT_TRUE(hwi.__closeDev());
    EXPECT_FALSE(hwi.isOpen());
}

TEST(HwiDiscovery, NoKeyboardLeavesTheObjectClosed) {
    ScopedEnv env("KELVANE_X30_EMULATOR", "/nonexistent/kx30.sock");
    if (!listKeyboards().empty()) GTEST_SKIP() << "a real keyboard is plugged in";
    CVelaHWI hwi;
    EXPECT_FALSE(hwi.DetectDevice());
    EXPECT_FALSE(hwi.__createDev());
    EXPECT_FALSE(hwi.isOpen());
    int values[2];
    EXPECT_FALSE(hwi.getKeyConfiguration(0, 1, values, 2));
}

TEST(HwiDiscovery, StaleSocketFileIsNoKeyboard) {
    std::string path;
    {
        Listener listener;
        path = listener.path();
        ScopedEnv env("KELVANE_X30_EMULATOR", path.c_str());
        ASSERT_FALSE(listKeyboards().empty());
    }
    ScopedEnv env("KELVANE_X30_EMULATOR", path.c_str());
    for (const auto& d : listKeyboards()) EXPECT_FALSE(d.emulator);
}

// A TCP listener on a free port, on the loopback or on every address of the machine.
class TcpListener {
public:
    explicit TcpListener(in_addr_t host = INADDR_LOOPBACK) : fd_(kx30test::listenTcp(host, port_)) {}
    ~TcpListener() { stop(); }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;
    int port() const { return port_; }
    void stop() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int port_ = 0;  // set by fd_'s initializer, so declared before it
    int fd_ = -1;
};

bool emulatorListed() {
    for (const auto& d : listKeyboards())
        if (d.emulator) return true;
    return false;
}

TEST(HwiDiscovery, EmulatorOnTcpIsAKeyboardAfterTheRealOnes) {
    TcpListener listener;
    const std::string address = "tcp:127.0.0.1:" + std::to_string(listener.port());
    ScopedEnv env("KELVANE_X30_EMULATOR", address.c_str());
    const auto found = listKeyboards();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(found.back().emulator);
    EXPECT_EQ(found.back().path, "emulator:" + address);
    EXPECT_EQ(found.back().interfaceNumber, 1);
    const auto probed = probeKeyboards();
    ASSERT_FALSE(probed.empty());
    EXPECT_EQ(probed.back().device.path, "emulator:" + address);
    EXPECT_EQ(probed.back().access, KeyboardAccess::Ok);
    CVelaHWI hwi;
    EXPECT_TRUE(hwi.__createDev());
}

// A listener on every address answers a connection to any of them, so only the rule keeps
// the library from reaching it under a name other than the loopback's.
TEST(HwiDiscovery, TcpAddressOffTheLoopbackIsNeverConnectedTo) {
    TcpListener everywhere(INADDR_ANY);
    const std::string port = std::to_string(everywhere.port());
    for (const char* host : {"0.0.0.0", "127.0.0.2", "::1", "example.com"}) {
        const std::string address = std::string("tcp:") + host + ":" + port;
        ScopedEnv env("KELVANE_X30_EMULATOR", address.c_str());
        EXPECT_FALSE(emulatorListed()) << address;
        for (const auto& r : probeKeyboards()) EXPECT_FALSE(r.device.emulator) << address;
        CKelvaneX30Util util("emulator:" + address);
        EXPECT_FALSE(util.isOpen()) << address;
    }
    const std::string good = "tcp:localhost:" + port;
    ScopedEnv env("KELVANE_X30_EMULATOR", good.c_str());
    EXPECT_TRUE(emulatorListed());
}

TEST(HwiDiscovery, TcpPortNobodyListensOnIsNoKeyboardAndFailsFast) {
    int port = 0;
    {
        TcpListener gone;
        port = gone.port();
    }
    for (const std::string& address : {"tcp:127.0.0.1:" + std::to_string(port), std::string("tcp:127.0.0.1:0"),
                                       std::string("tcp:127.0.0.1:99999")}) {
        ScopedEnv env("KELVANE_X30_EMULATOR", address.c_str());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(emulatorListed()) << address;
        EXPECT_TRUE(probeKeyboards().empty() || !probeKeyboards().back().device.emulator) << address;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << address;
    }
}

}  // namespace
