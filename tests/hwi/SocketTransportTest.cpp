// The emulator transports on real sockets: payload framing, bounded waits, disconnects; on
// TCP also reports that arrive in pieces.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "TcpListen.h"
#include "UnixListener.h"
#include "hwi/CVelaHWI.h"
#include "hwi/src/KeyboardUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

// A peer that accepts one connection and does only what the test tells it.
class Peer {
public:
    Peer() = default;
    ~Peer() {
        if (fd_ >= 0) close(fd_);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    std::unique_ptr<CKelvaneX30Util> connect() {
        auto util = std::make_unique<CKelvaneX30Util>(std::string(kEmulatorPathPrefix) + listener_.path());
        fd_ = listener_.accept();
        return util;
    }
    void send(const std::uint8_t* bytes, std::size_t n) { ::send(fd_, bytes, n, 0); }
    int receive(std::uint8_t* bytes, std::size_t n) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) return -1;
        return static_cast<int>(recv(fd_, bytes, n, 0));
    }
    void hangUp() {
        close(fd_);
        fd_ = -1;
    }

private:
    kx30test::UnixListener listener_;
    int fd_ = -1;
};

TEST(HwiSocketTransport, ReportsTravelWholeAndReadsHandBackThePayload) {
    Peer peer;
    auto util = peer.connect();
    ASSERT_TRUE(util->isOpen());

    std::array<std::uint8_t, 65> out{};
    out[2] = 0xF2;
    // A write ends once the keyboard has taken the report: the peer reads meanwhile.
    std::array<std::uint8_t, 100> got{};
    int received = 0;
    std::thread reader([&] { received = peer.receive(got.data(), got.size()); });
    const bool written = util->writeReport(out.data(), 65);
    reader.join();
    ASSERT_TRUE(written);
    ASSERT_EQ(received, 65);
    EXPECT_EQ(got[2], 0xF2);

    std::array<std::uint8_t, 65> in{};
    for (int i = 1; i < 65; ++i) in[i] = static_cast<std::uint8_t>(i);
    peer.send(in.data(), in.size());
    std::uint8_t payload[64];
    int length = 64;
    ASSERT_TRUE(util->readReport(payload, &length, 1000));
    EXPECT_EQ(length, 64);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(payload[i], i + 1);
}

TEST(HwiSocketTransport, ShortReportReadsAsZeroPadded) {
    Peer peer;
    auto util = peer.connect();
    const std::uint8_t shortReport[] = {0x00, 0x00, 0xE6};
    peer.send(shortReport, sizeof shortReport);
    std::uint8_t payload[64];
    std::fill(std::begin(payload), std::end(payload), 0xAA);
    int length = 64;
    ASSERT_TRUE(util->readReport(payload, &length, 1000));
    EXPECT_EQ(length, 64);
    EXPECT_EQ(payload[1], 0xE6);
    for (int i = 2; i < 64; ++i) ASSERT_EQ(payload[i], 0);
}

TEST(HwiSocketTransport, ReadFromASilentKeyboardEndsAtTheTimeout) {
    Peer peer;
    auto util = peer.connect();
    std::uint8_t payload[64];
    int length = 64;
    const auto start = Clock::now();
    EXPECT_FALSE(util->readReport(payload, &length, 200));
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(190));
    EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST(HwiSocketTransport, DisconnectEndsReadsAndWritesAtOnce) {
    Peer peer;
    auto util = peer.connect();
    peer.hangUp();
    std::uint8_t payload[64];
    int length = 64;
    const auto start = Clock::now();
    EXPECT_FALSE(util->readReport(payload, &length, 5000));
    std::array<std::uint8_t, 65> out{};
    EXPECT_FALSE(util->writeReport(out.data(), 65));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
}

// The peer never reads: the buffers fill and a write times out, within a bound.
void expectWritesGiveUp(CKelvaneX30Util& util) {
    util.setWriteTimeout(200);
    std::array<std::uint8_t, 65> out{};
    const auto start = Clock::now();
    bool ok = true;
    for (int i = 0; i < 1000000 && ok; ++i) ok = util.writeReport(out.data(), 65);
    EXPECT_FALSE(ok);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(10000));
}

TEST(HwiSocketTransport, WritesToAKeyboardThatTakesNothingGiveUp) {
    Peer peer;
    expectWritesGiveUp(*peer.connect());
}

TEST(HwiSocketTransport, WholeKeyReadFromASilentKeyboardIsBounded) {
    Peer peer;
    CVelaHWI hwi;
    hwi.setReadTimeout(300);
    hwi.attachTransport(peer.connect());
    const auto start = Clock::now();
    EXPECT_FALSE(hwi.readKeyDefinationFromDev(nullptr));
    EXPECT_FALSE(hwi.readKeyLightFromDev());
    wchar_t text[64] = L"old";
    EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
    EXPECT_STREQ(text, L"old");
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3000));
}

TEST(HwiSocketTransport, NothingListeningIsNotOpen) {
    CKelvaneX30Util util(std::string(kEmulatorPathPrefix) + "/nonexistent/kx30.sock");
    EXPECT_FALSE(util.isOpen());
    std::array<std::uint8_t, 65> out{};
    EXPECT_FALSE(util.writeReport(out.data(), 65));
}

// The keyboard's end of a TCP connection, doing only what the test tells it.
class TcpPeer {
public:
    TcpPeer() : listenFd_(kx30test::listenTcp(INADDR_LOOPBACK, port_)) {}
    ~TcpPeer() {
        hangUp();
        close(listenFd_);
    }
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    std::unique_ptr<CKelvaneX30Util> connect() {
        auto util = std::make_unique<CKelvaneX30Util>("emulator:tcp:127.0.0.1:" + std::to_string(port_));
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 1000) == 1) fd_ = accept(listenFd_, nullptr, nullptr);
        return util;
    }
    void send(const std::uint8_t* bytes, std::size_t n) { ::send(fd_, bytes, n, MSG_NOSIGNAL); }
    // Exactly n bytes, or fewer when they do not come within a second.
    std::size_t receive(std::uint8_t* bytes, std::size_t n) {
        std::size_t got = 0;
        while (got < n) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) break;
            const ssize_t r = recv(fd_, bytes + got, n - got, 0);
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        return got;
    }
    void hangUp() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int port_ = 0;  // set by listenFd_'s initializer, so declared before it
    int listenFd_ = -1;
    int fd_ = -1;
};

std::array<std::uint8_t, 65> numberedReport() {
    std::array<std::uint8_t, 65> r{};
    for (int i = 1; i < 65; ++i) r[i] = static_cast<std::uint8_t>(i);
    return r;
}

TEST(HwiTcpTransport, ReportsTravelWholeInBothDirections) {
    TcpPeer peer;
    auto util = peer.connect();
    ASSERT_TRUE(util->isOpen());
    std::array<std::uint8_t, 65> out{};
    out[2] = 0xF2;
    ASSERT_TRUE(util->writeReport(out.data(), 65));
    // A short report goes out as a whole one, zero padded: the stream stays in step.
    const std::uint8_t shortReport[] = {0x00, 0x00, 0xF9};
    ASSERT_TRUE(util->writeReport(shortReport, sizeof shortReport));
    std::array<std::uint8_t, 130> got{};
    ASSERT_EQ(peer.receive(got.data(), got.size()), 130u);
    EXPECT_EQ(got[2], 0xF2);
    EXPECT_EQ(got[65 + 2], 0xF9);
    EXPECT_EQ(got[129], 0);

    const auto in = numberedReport();
    peer.send(in.data(), in.size());
    std::uint8_t payload[64];
    int length = 64;
    ASSERT_TRUE(util->readReport(payload, &length, 1000));
    for (int i = 0; i < 64; ++i) ASSERT_EQ(payload[i], i + 1);
}

// A stream has no message bounds: a report that comes in pieces, with a read timing out in
// between, is still read whole and in step with the next one.
TEST(HwiTcpTransport, ReportInPiecesIsReadWholeAcrossATimeout) {
    TcpPeer peer;
    auto util = peer.connect();
    const auto in = numberedReport();
    peer.send(in.data(), 1);
    peer.send(in.data() + 1, 30);
    std::uint8_t payload[64];
    int length = 64;
    EXPECT_FALSE(util->readReport(payload, &length, 100));  // 31 of 65 bytes: not a report yet
    peer.send(in.data() + 31, 34);
    peer.send(in.data(), in.size());  // and the next one right behind it
    for (int round = 0; round < 2; ++round) {
        length = 64;
        ASSERT_TRUE(util->readReport(payload, &length, 1000)) << round;
        for (int i = 0; i < 64; ++i) ASSERT_EQ(payload[i], i + 1) << round;
    }
    EXPECT_FALSE(util->readReport(payload, &length, 50));
}

TEST(HwiTcpTransport, SilenceTimesOutAndAHangUpEndsEverythingAtOnce) {
    TcpPeer peer;
    auto util = peer.connect();
    std::uint8_t payload[64];
    int length = 64;
    auto start = Clock::now();
    EXPECT_FALSE(util->readReport(payload, &length, 200));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));

    // Half a report, then the keyboard is gone: the half is no report.
    const auto in = numberedReport();
    peer.send(in.data(), 20);
    peer.hangUp();
    start = Clock::now();
    EXPECT_FALSE(util->readReport(payload, &length, 5000));
    std::array<std::uint8_t, 65> out{};
    EXPECT_FALSE(util->writeReport(out.data(), 65));
    EXPECT_FALSE(util->waitUntilTaken());
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
}

TEST(HwiTcpTransport, WriteEndsOnlyWhileTheKeyboardIsThere) {
    TcpPeer peer;
    auto util = peer.connect();
    std::array<std::uint8_t, 65> out{};
    ASSERT_TRUE(util->writeReport(out.data(), 65));
    EXPECT_TRUE(util->waitUntilTaken());
    // Unplugged with the report unread: the connection is reset and the write fails.
    ASSERT_TRUE(util->writeReport(out.data(), 65));
    peer.hangUp();
    EXPECT_FALSE(util->waitUntilTaken());
}

TEST(HwiTcpTransport, WritesToAKeyboardThatTakesNothingGiveUp) {
    TcpPeer peer;
    expectWritesGiveUp(*peer.connect());
}

}  // namespace
