#pragma once
// The transport standing in for the USB interface: a listener on a Unix-domain
// SOCK_SEQPACKET socket (one message per 65-byte report) or on TCP 127.0.0.1 (65-byte reports
// back to back on the stream). Connections are served side by side; each gets its own
// KeyboardFirmware, all share one KeyboardMemory. The fault modes (pacing, unplugging,
// silence, stray and malformed answers, the one-shot faults at one report) live here, the same for both; the platform's socket
// calls are in Net.h.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Faults.h"
#include "KeyboardFirmware.h"
#include "KeyboardMemory.h"
#include "Net.h"

namespace kx30emu {

class SocketServer {
public:
    SocketServer(KeyboardMemory& memory, FaultModes modes, bool log);
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // Binds and listens at a socket path (see net::listenUnix) or on 127.0.0.1:port (0: a
    // free port). False with error set when it cannot.
    bool listenUnix(const std::string& path, std::string& error);
    bool listenTcp(std::uint16_t port, std::string& error);
    // What the emulator is reached by: the socket path, or tcp:127.0.0.1:PORT with the port
    // it got.
    const std::string& address() const { return listener_.address; }

    // Serves until a stop is requested (net::stopRequested) or, with --disconnect-after,
    // until the keyboard is "unplugged". Returns the exit code.
    int run();

private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        net::Handle handle = net::kNoHandle;
        std::unique_ptr<KeyboardFirmware> firmware;
        std::deque<Report> outbox;
        std::size_t sentOfFront = 0;  // a stream may take a report in parts
        Report inbox{};               // a stream's report being gathered
        std::size_t received = 0;     // its bytes so far
        Clock::time_point nextReceive{};
        Clock::time_point nextSend{};
        bool hangupSeen = false;
        bool silenced = false;  // --silent-from struck here: no more answers
        bool hangUp = false;    // --hang-up-at struck here: to be closed
    };

    void acceptAll();
    // False when the connection is finished (peer closed, error).
    bool receiveOne(Connection& c);
    // Acts on one host message of n bytes (a report when n is 65).
    void takeMessage(Connection& c, const std::uint8_t* bytes, long n);
    bool sendPending(Connection& c);
    void closeConnection(Connection& c);
    void unplug();
    void event(const std::string& line);
    void logReport(const char* dir, const Report& r, bool fromHost);

    KeyboardMemory& memory_;
    FaultModes modes_;
    bool log_;
    net::Listener listener_;
    std::vector<Connection> connections_;
    long received_ = 0;
    long sent_ = 0;  // keyboard reports queued so far, for the one-shot answer faults
    bool unplugged_ = false;
};

// Writes one event line to stdout and flushes it.
void printEvent(const std::string& line);

}  // namespace kx30emu
