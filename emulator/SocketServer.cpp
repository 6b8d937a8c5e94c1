#include "SocketServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace kx30emu {

namespace {

// The full-speed interrupt endpoint moves one report per 1 ms frame in each direction.
constexpr auto kFrame = std::chrono::milliseconds(1);

// Next frame after one that started at `deadline`: frames keep their grid while the host
// keeps up, and after an idle spell the next frame is a whole frame after now.
std::chrono::steady_clock::time_point nextFrame(std::chrono::steady_clock::time_point deadline,
                                                std::chrono::steady_clock::time_point now) {
    auto next = deadline + kFrame;
    if (next <= now) next = now + kFrame;
    return next;
}

}  // namespace

void printEvent(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

SocketServer::SocketServer(KeyboardMemory& memory, FaultModes modes, bool log)
    : memory_(memory), modes_(modes), log_(log) {}

SocketServer::~SocketServer() {
    for (Connection& c : connections_) closeConnection(c);
    net::closeListener(listener_);
}

bool SocketServer::listenUnix(const std::string& path, std::string& error) {
    return net::listenUnix(path, listener_, error);
}

bool SocketServer::listenTcp(std::uint16_t port, std::string& error) {
    return net::listenTcp(port, listener_, error);
}

void SocketServer::event(const std::string& line) { printEvent(line); }

void SocketServer::logReport(const char* dir, const Report& r, bool fromHost) {
    if (!log_) return;
    std::fprintf(stderr, "%s %s\n%s   %s\n", dir, hex(r.data(), r.size()).c_str(), dir,
                 describe(r, fromHost).c_str());
}

void SocketServer::acceptAll() {
    for (;;) {
        // Under pacing a small buffer, so that what the host writes waits on us as on USB.
        const net::Handle h = net::accept(listener_, modes_.usbPacing);
        if (h == net::kNoHandle) return;
        Connection c;
        c.handle = h;
        c.firmware = std::make_unique<KeyboardFirmware>(memory_);
        connections_.push_back(std::move(c));
        if (log_) std::fprintf(stderr, "connection %lld opened\n", static_cast<long long>(h));
    }
}

bool SocketServer::receiveOne(Connection& c) {
    if (listener_.kind == net::Kind::Packet) {
        std::uint8_t buf[1024];
        const long n = net::receive(c.handle, net::Kind::Packet, buf, sizeof buf);
        if (n == net::kWouldBlock) return true;
        if (n == net::kGone) return false;  // peer closed and everything it sent is read
        takeMessage(c, buf, n);
        return !c.hangUp;
    }
    // A stream: one report is gathered, and nothing after it is read yet, so that what the
    // host sends next waits in the system as it would for the USB frame.
    const long n = net::receive(c.handle, net::Kind::Stream, c.inbox.data() + c.received,
                                kReportSize - c.received);
    if (n == net::kWouldBlock) return true;
    if (n == net::kGone) {
        // The host closed in the middle of a report: its tail is a message too short.
        if (c.received > 0) takeMessage(c, c.inbox.data(), static_cast<long>(c.received));
        c.received = 0;
        return false;
    }
    c.received += static_cast<std::size_t>(n);
    if (c.received < kReportSize) return true;
    c.received = 0;
    takeMessage(c, c.inbox.data(), static_cast<long>(kReportSize));
    return !c.hangUp;
}

void SocketServer::takeMessage(Connection& c, const std::uint8_t* bytes, long n) {
    if (modes_.usbPacing) c.nextReceive = nextFrame(c.nextReceive, Clock::now());
    ++received_;
    if (static_cast<std::size_t>(n) != kReportSize) {
        std::fprintf(stderr, "kx30-emulator: ignored a host message of %ld bytes (a report is %zu)\n",
                     n, kReportSize);
        event("ignored length " + std::to_string(n));
    } else {
        Report r;
        std::memcpy(r.data(), bytes, kReportSize);
        const HostMessageFault fault = hostMessageFault(modes_, received_, r);
        for (const std::string& e : fault.events) event(e);
        if (fault.goSilent) {
            c.silenced = true;
            // A report half way onto a stream is finished; nothing after it goes out.
            c.outbox.erase(c.outbox.begin() + (c.sentOfFront > 0 ? 1 : 0), c.outbox.end());
        }
        c.hangUp = fault.hangUp;
        if (!fault.lost) {
            logReport("host>", r, true);
            Outcome out = c.firmware->handle(r);
            for (const std::string& e : out.events) event(e);
            if (!modes_.silent && !c.silenced && !out.reports.empty()) {
                std::vector<std::string> faults;
                for (Report& a : applyFaults(modes_, out.answer, std::move(out.reports)))
                    if (keyboardReportFault(modes_, ++sent_, a, faults)) c.outbox.push_back(a);
                for (const std::string& e : faults) event(e);
            }
        }
    }
    if (modes_.disconnectAfter > 0 && received_ >= modes_.disconnectAfter) unplugged_ = true;
}

bool SocketServer::sendPending(Connection& c) {
    while (!c.outbox.empty()) {
        const auto now = Clock::now();
        if (modes_.usbPacing && now < c.nextSend) return true;
        const Report& r = c.outbox.front();
        const long n = net::send(c.handle, r.data() + c.sentOfFront, r.size() - c.sentOfFront);
        if (n == net::kWouldBlock) return true;
        if (n == net::kGone) return false;  // the host went away
        c.sentOfFront += static_cast<std::size_t>(n);
        if (c.sentOfFront < r.size()) return true;  // the rest once the stream takes more
        c.sentOfFront = 0;
        logReport("kbd> ", r, false);
        c.outbox.pop_front();
        if (modes_.usbPacing) c.nextSend = nextFrame(c.nextSend, now);
    }
    return true;
}

void SocketServer::closeConnection(Connection& c) {
    if (c.handle == net::kNoHandle) return;
    if (log_) std::fprintf(stderr, "connection %lld closed\n", static_cast<long long>(c.handle));
    net::close(c.handle);
    c.handle = net::kNoHandle;
}

void SocketServer::unplug() {
    for (Connection& c : connections_) closeConnection(c);
    connections_.clear();
    net::closeListener(listener_);
    event("disconnected");
}

int SocketServer::run() {
    std::vector<net::Watch> watches;
    std::string error;
    while (!net::stopRequested()) {
        const auto now = Clock::now();
        std::optional<Clock::time_point> wake;
        const auto wakeAt = [&](Clock::time_point t) {
            if (!wake || t < *wake) wake = t;
        };
        watches.clear();
        watches.push_back({listener_.handle, true});
        for (Connection& c : connections_) {
            net::Watch w;
            w.read = !modes_.usbPacing || now >= c.nextReceive;
            if (!w.read) wakeAt(c.nextReceive);
            if (!c.outbox.empty()) {
                w.write = !modes_.usbPacing || now >= c.nextSend;
                if (!w.write) wakeAt(c.nextSend);
            }
            // A hung-up peer keeps reporting hang-up; leave it out while it has to wait.
            w.handle = (!w.read && !w.write && c.hangupSeen) ? net::kNoHandle : c.handle;
            watches.push_back(w);
        }
        std::optional<std::chrono::nanoseconds> timeout;
        if (wake) timeout = std::max(Clock::duration::zero(), *wake - now);
        if (!net::waitAny(watches, timeout, error)) {
            std::fprintf(stderr, "kx30-emulator: %s\n", error.c_str());
            return 1;
        }
        // Connections accepted below are watched from the next round on.
        const std::size_t polled = watches.size() - 1;
        for (std::size_t i = 0; i < polled && !unplugged_; ++i) {
            Connection& c = connections_[i];
            const net::Watch& w = watches[i + 1];
            if (w.hangup) c.hangupSeen = true;
            bool alive = true;
            if ((w.readable || w.hangup) && w.read) alive = receiveOne(c);
            if (alive && !unplugged_ && !c.outbox.empty() && (w.writable || !modes_.usbPacing))
                alive = sendPending(c);
            if (!alive) closeConnection(c);
        }
        if (unplugged_) {
            unplug();
            return 0;
        }
        std::erase_if(connections_, [](const Connection& c) { return c.handle == net::kNoHandle; });
        if (watches[0].readable) acceptAll();
    }
    return 0;
}

}  // namespace kx30emu
