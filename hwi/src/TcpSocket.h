#pragma once
// One connected, non-blocking TCP socket to the loopback: the platform's half of the
// emulator's TCP transport (BSD sockets in TcpSocketPosix.cpp, Winsock in
// TcpSocketWin32.cpp). The framing of reports on the stream is TcpChannel's, the same on
// every platform.
#include <cstdint>
#include <memory>

class TcpSocket {
public:
    // Connects to 127.0.0.1:port and nowhere else, waiting at most timeoutMs. Null on failure,
    // with error set to the platform's error code (errno, or a Winsock code); 0 on success.
    static std::unique_ptr<TcpSocket> connectLoopback(std::uint16_t port, int timeoutMs, int& error);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // What moved without waiting: the number of bytes (> 0), 0 when nothing can move now, -1
    // when the connection was closed or failed.
    int sendSome(const std::uint8_t* bytes, int length);
    int receiveSome(std::uint8_t* bytes, int capacity);

    enum class Wait { Ready, TimedOut, Failed };
    // Waits until bytes can be written (forWriting) or read, or the peer closed (a read then
    // tells), at most timeoutMs (negative: no limit).
    Wait wait(bool forWriting, int timeoutMs);

    // Bytes sent that the peer's system has not acknowledged yet, where the platform can tell;
    // 0 elsewhere.
    int unacknowledged();
    // True when the peer has closed or reset the connection. Reads nothing: data waiting to
    // be read stays there (and the connection counts as alive).
    bool peerGone();

    // The platform's error code for an address the library refuses to connect to.
    static int refusedAddressError();

private:
    explicit TcpSocket(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_;
};
