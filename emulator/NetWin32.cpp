// The emulator's sockets on Windows: TCP on 127.0.0.1 only (no Unix-domain sockets), waited
// for with WSAPoll. Ctrl+C (or closing the console) asks for a stop; every wait is cut into
// slices of at most kStopCheck so that the request is seen.
#include "Net.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <mmsystem.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace kx30emu::net {

namespace {

std::atomic<bool> gStop{false};
constexpr auto kStopCheck = std::chrono::milliseconds(100);

BOOL WINAPI onConsoleEvent(DWORD) {
    gStop = true;
    return TRUE;
}

SOCKET sock(Handle h) { return static_cast<SOCKET>(h); }

std::string lastError(const char* what) {
    return std::string(what) + ": Winsock error " + std::to_string(WSAGetLastError());
}

}  // namespace

bool haveUnixSockets() { return false; }

void startUp() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    // Waits to the millisecond (the system's default tick is 15.6 ms), so that --usb-pacing
    // keeps one report per millisecond. The system ends the request with the process.
    timeBeginPeriod(1);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool stopRequested() { return gStop; }

bool listenUnix(const std::string&, Listener&, std::string& error) {
    error = "Unix-domain sockets are not available on Windows; listen with --tcp PORT";
    return false;
}

bool listenTcp(std::uint16_t port, Listener& listener, std::string& error) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        error = lastError("socket");
        return false;
    }
    // No other program may take the port beside us.
    const BOOL on = TRUE;
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof addr;
    u_long nonBlocking = 1;
    if (bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &size) != 0 ||
        ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        error = lastError(("cannot listen on 127.0.0.1 port " + std::to_string(port)).c_str());
        closesocket(s);
        return false;
    }
    listener = Listener{static_cast<Handle>(s), Kind::Stream,
                        "tcp:127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), {}, 0};
    return true;
}

void closeListener(Listener& listener) {
    if (listener.handle == kNoHandle) return;
    closesocket(sock(listener.handle));
    listener.handle = kNoHandle;
}

Handle accept(const Listener& listener, bool smallBuffers) {
    const SOCKET c = ::accept(sock(listener.handle), nullptr, nullptr);
    if (c == INVALID_SOCKET) return kNoHandle;
    u_long nonBlocking = 1;
    ioctlsocket(c, FIONBIO, &nonBlocking);
    const BOOL on = TRUE;
    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    if (smallBuffers) {
        const int size = 1024;
        setsockopt(c, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
        setsockopt(c, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size);
    }
    return static_cast<Handle>(c);
}

void close(Handle connection) { closesocket(sock(connection)); }

long receive(Handle connection, Kind, std::uint8_t* bytes, std::size_t capacity) {
    const int n = recv(sock(connection), reinterpret_cast<char*>(bytes), static_cast<int>(capacity), 0);
    if (n > 0) return n;
    if (n == 0) return kGone;
    return WSAGetLastError() == WSAEWOULDBLOCK ? kWouldBlock : kGone;
}

long send(Handle connection, const std::uint8_t* bytes, std::size_t length) {
    const int n = ::send(sock(connection), reinterpret_cast<const char*>(bytes), static_cast<int>(length), 0);
    if (n != SOCKET_ERROR) return n;
    return WSAGetLastError() == WSAEWOULDBLOCK ? kWouldBlock : kGone;
}

bool waitAny(std::vector<Watch>& watches, std::optional<std::chrono::nanoseconds> timeout,
             std::string& error) {
    std::vector<WSAPOLLFD> fds;
    std::vector<std::size_t> index;  // watch of each polled entry
    for (std::size_t i = 0; i < watches.size(); ++i) {
        watches[i].readable = watches[i].writable = watches[i].hangup = false;
        if (watches[i].handle == kNoHandle) continue;
        const short events = static_cast<short>((watches[i].read ? POLLRDNORM : 0) |
                                                (watches[i].write ? POLLWRNORM : 0));
        fds.push_back({sock(watches[i].handle), events, 0});
        index.push_back(i);
    }
    // Whole milliseconds, rounded up so that a deadline is never woken for too early.
    auto slice = std::chrono::duration_cast<std::chrono::nanoseconds>(kStopCheck);
    if (timeout) slice = std::clamp(*timeout, std::chrono::nanoseconds::zero(), slice);
    const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count());
    if (fds.empty()) {
        Sleep(static_cast<DWORD>(ms));
        return true;
    }
    const int ready = WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), ms);
    if (ready == SOCKET_ERROR) {
        error = lastError("WSAPoll");
        return false;
    }
    for (std::size_t k = 0; k < fds.size() && ready > 0; ++k) {
        Watch& w = watches[index[k]];
        const short rev = fds[k].revents;
        w.readable = (rev & POLLRDNORM) != 0;
        w.writable = (rev & POLLWRNORM) != 0;
        w.hangup = (rev & (POLLHUP | POLLERR)) != 0;
    }
    return true;
}

}  // namespace kx30emu::net
