// The emulator over TCP: every report is 65 bytes on the stream in both directions (report id
// first), back to back, exactly as one SOCK_SEQPACKET message carries it. A stream has no
// message boundaries, so a report may arrive in pieces: the pieces are gathered here, and a
// read that times out keeps what came for the next one. The platform's socket calls are
// TcpSocket's.
#include <array>
#include <chrono>
#include <cstring>
#include <thread>

#include "Deadline.h"
#include "ReportChannels.h"
#include "TcpSocket.h"

namespace {

// Loopback refuses a port nobody listens on at once; this only bounds a machine too busy
// to answer.
constexpr int kConnectTimeoutMs = 3000;

// How long the end of a write watches for the emulator hanging up (see waitUntilTaken).
constexpr int kHangUpSettleMs = 50;

class TcpChannel final : public IReportChannel {
public:
    explicit TcpChannel(std::uint16_t port) {
        int error = 0;
        socket_ = TcpSocket::connectLoopback(port, kConnectTimeoutMs, error);
    }

    bool isOpen() const override { return socket_ != nullptr; }

    // The whole report goes out, a shorter one zero padded: the stream carries 65-byte
    // reports only. A write cut off halfway through a report has lost the framing, so the
    // connection is dropped then (the keyboard is gone for this channel).
    bool send(const std::uint8_t* report, int length, int timeoutMs) override {
        if (!socket_ || report == nullptr || length <= 0 || length > kReportSize) return false;
        std::array<std::uint8_t, kReportSize> frame{};
        std::memcpy(frame.data(), report, static_cast<std::size_t>(length));
        const Deadline deadline(timeoutMs);
        int sent = 0;
        while (sent < kReportSize) {
            const int n = socket_->sendSome(frame.data() + sent, kReportSize - sent);
            if (n < 0) return drop();
            sent += n;
            if (n > 0) continue;
            if (socket_->wait(true, deadline.leftMs()) != TcpSocket::Wait::Ready) {
                if (sent > 0) drop();
                return false;
            }
        }
        return true;
    }

    int receive(std::uint8_t* report, int capacity, int timeoutMs) override {
        if (!socket_ || report == nullptr || capacity <= 0) return -1;
        const Deadline deadline(timeoutMs);
        for (;;) {
            const int n = socket_->receiveSome(pending_.data() + have_, kReportSize - have_);
            if (n < 0) {
                drop();
                return -1;
            }
            have_ += n;
            if (have_ == kReportSize) {
                have_ = 0;
                const int copied = capacity < kReportSize ? capacity : kReportSize;
                std::memcpy(report, pending_.data(), static_cast<std::size_t>(copied));
                return copied;
            }
            if (n > 0) continue;
            switch (socket_->wait(false, deadline.leftMs())) {
            case TcpSocket::Wait::Ready: break;
            case TcpSocket::Wait::TimedOut: return 0;  // what came of the report stays
            case TcpSocket::Wait::Failed: drop(); return -1;
            }
        }
    }

    // TCP tells the sender when the peer's system has acknowledged the bytes, not when the
    // emulator has read them. So: wait for the acknowledgement, then give a hang-up a moment
    // to arrive. An emulator that is unplugged with reports unread resets the connection, on
    // the loopback at once, and fails this write; one that keeps reading costs the moment.
    bool waitUntilTaken(int timeoutMs) override {
        if (!socket_) return false;
        const Deadline deadline(timeoutMs);
        while (socket_->unacknowledged() > 0) {
            if (socket_->peerGone() || deadline.passed()) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (socket_->peerGone()) return false;
        const int left = deadline.leftMs();
        const int settle = left >= 0 && left < kHangUpSettleMs ? left : kHangUpSettleMs;
        switch (socket_->wait(false, settle)) {
        case TcpSocket::Wait::TimedOut: return true;
        case TcpSocket::Wait::Failed: return false;
        case TcpSocket::Wait::Ready: break;
        }
        // Readable: either an input report waits (alive) or the peer closed.
        return !socket_->peerGone();
    }

private:
    bool drop() {
        socket_.reset();
        return false;
    }

    std::unique_ptr<TcpSocket> socket_;
    std::array<std::uint8_t, kReportSize> pending_{};
    int have_ = 0;  // bytes of the next report received so far
};

}  // namespace

std::unique_ptr<IReportChannel> openTcpChannel(std::uint16_t port) {
    return std::make_unique<TcpChannel>(port);
}

int tcpConnectError(std::uint16_t port) {
    int error = 0;
    TcpSocket::connectLoopback(port, kConnectTimeoutMs, error);
    return error;
}
