#pragma once
// The emulator's sockets, as the platform has them (NetPosix.cpp, NetWin32.cpp): a listener
// on a Unix-domain SOCK_SEQPACKET path (not on Windows) or on TCP 127.0.0.1, the connections
// it accepts, one wait over all of them that a stop request (SIGTERM/SIGINT, or Ctrl+C on a
// Windows console) ends, and the event lines on stdout. What travels and when is
// SocketServer's, the same on every platform.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx30emu::net {

using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// A packet connection carries one report per message; a stream carries reports back to back.
enum class Kind { Packet, Stream };

struct Listener {
    Handle handle = kNoHandle;
    Kind kind = Kind::Packet;
    std::string address;  // what "ready" names: the socket path, or tcp:127.0.0.1:PORT
    std::string path;     // a Unix listener's socket file
    std::uint64_t inode = 0;
};

// Whether this platform has Unix-domain sockets for --socket.
bool haveUnixSockets();

// Sets the process up for serving, once before anything else here: SIGTERM/SIGINT (or the
// console's Ctrl+C) go to stopRequested(), a write to a closed connection is an error rather
// than the end of the process; on Windows Winsock is started, and event lines end in LF as
// elsewhere (they are read by programs).
void startUp();
bool stopRequested();

// Binds and listens at path. Refuses (false, error set) when another emulator listens there,
// when the path exists and is not a socket, or when it is too long; a stale socket file is
// removed first.
bool listenUnix(const std::string& path, Listener& listener, std::string& error);
// Listens on 127.0.0.1:port (0: a free port the system picks; address names the one it got).
// Refuses when the port is taken.
bool listenTcp(std::uint16_t port, Listener& listener, std::string& error);
// Closes the listener and removes a Unix listener's socket file while it is still ours.
void closeListener(Listener& listener);

// The next waiting connection, non-blocking, or kNoHandle when nobody waits. smallBuffers
// gives it as small buffers as the system allows.
Handle accept(const Listener& listener, bool smallBuffers);
void close(Handle connection);

inline constexpr long kWouldBlock = -2;
inline constexpr long kGone = -1;
// Reads without waiting. A packet connection: the length of the next message, whatever its
// size (at most capacity bytes of it are stored; 0 is an empty message). A stream: up to
// capacity bytes (> 0). kWouldBlock when nothing is there, kGone when the peer closed (and
// everything it sent has been read) or the connection failed.
long receive(Handle connection, Kind kind, std::uint8_t* bytes, std::size_t capacity);
// Writes without waiting: the bytes taken (a packet connection takes a message whole),
// kWouldBlock, or kGone.
long send(Handle connection, const std::uint8_t* bytes, std::size_t length);

struct Watch {
    Handle handle = kNoHandle;  // kNoHandle: not watched this round
    bool read = false;
    bool write = false;
    bool readable = false;  // results
    bool writable = false;
    bool hangup = false;  // the peer closed or the connection failed
};
// Waits until a watched handle is ready, the timeout passes (nullopt: no limit) or a stop is
// requested. False with error set when the wait itself failed.
bool waitAny(std::vector<Watch>& watches, std::optional<std::chrono::nanoseconds> timeout,
             std::string& error);

}  // namespace kx30emu::net
