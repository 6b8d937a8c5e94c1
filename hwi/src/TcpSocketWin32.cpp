// The emulator's TCP transport on Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "TcpSocket.h"

namespace {

// Winsock is started once per process and stays for its lifetime.
bool winsockStarted() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET handleOf(std::intptr_t handle) { return static_cast<SOCKET>(handle); }

// select() on one socket; timeoutMs negative: no limit. >0 ready, 0 timed out, <0 failed.
int selectOne(SOCKET s, bool forWriting, int timeoutMs, bool* failed = nullptr) {
    fd_set ready, failures;
    FD_ZERO(&ready);
    FD_ZERO(&failures);
    FD_SET(s, &ready);
    FD_SET(s, &failures);
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    const int rc = select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, &failures,
                          timeoutMs < 0 ? nullptr : &limit);
    if (failed != nullptr) *failed = rc > 0 && FD_ISSET(s, &failures);
    return rc == SOCKET_ERROR ? -1 : rc;
}

}  // namespace

std::unique_ptr<TcpSocket> TcpSocket::connectLoopback(std::uint16_t port, int timeoutMs, int& error) {
    if (!winsockStarted()) {
        error = WSANOTINITIALISED;
        return nullptr;
    }
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        error = WSAGetLastError();
        return nullptr;
    }
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    // Reports are small and each is waited for: no coalescing delay.
    const BOOL on = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    error = 0;
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR) {
        error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK) {
            // A failed connect shows in the exception set, a made one as writable.
            bool failed = false;
            const int rc = selectOne(s, true, timeoutMs, &failed);
            int size = sizeof error;
            if (rc == 0)
                error = WSAETIMEDOUT;
            else if (rc < 0)
                error = WSAGetLastError();
            else if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
                error = WSAGetLastError();
            else if (failed && error == 0)
                error = WSAECONNREFUSED;
        }
    }
    if (error != 0) {
        closesocket(s);
        return nullptr;
    }
    return std::unique_ptr<TcpSocket>(new TcpSocket(static_cast<std::intptr_t>(s)));
}

TcpSocket::~TcpSocket() { closesocket(handleOf(handle_)); }

int TcpSocket::sendSome(const std::uint8_t* bytes, int length) {
    const int n = send(handleOf(handle_), reinterpret_cast<const char*>(bytes), length, 0);
    if (n != SOCKET_ERROR) return n;
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

int TcpSocket::receiveSome(std::uint8_t* bytes, int capacity) {
    const int n = recv(handleOf(handle_), reinterpret_cast<char*>(bytes), capacity, 0);
    if (n > 0) return n;
    if (n == 0) return -1;  // the emulator closed the connection: unplugged
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

TcpSocket::Wait TcpSocket::wait(bool forWriting, int timeoutMs) {
    bool failed = false;
    const int rc = selectOne(handleOf(handle_), forWriting, timeoutMs, &failed);
    if (rc < 0 || failed) return Wait::Failed;
    return rc == 0 ? Wait::TimedOut : Wait::Ready;
}

// Winsock does not say what the peer has acknowledged.
int TcpSocket::unacknowledged() { return 0; }

bool TcpSocket::peerGone() {
    if (selectOne(handleOf(handle_), false, 0) <= 0) return false;
    char first;
    const int n = recv(handleOf(handle_), &first, 1, MSG_PEEK);
    if (n > 0) return false;
    return n == 0 || WSAGetLastError() != WSAEWOULDBLOCK;
}

int TcpSocket::refusedAddressError() { return WSAEINVAL; }
