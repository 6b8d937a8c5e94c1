// The emulator's sockets on POSIX: Unix-domain SOCK_SEQPACKET and TCP on 127.0.0.1, waited
// for with ppoll() so that a stop signal cannot slip in between the check and the wait.
#include "Net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace kx30emu::net {

namespace {

volatile std::sig_atomic_t gStop = 0;
// The signal mask inside the wait: the stop signals let through.
sigset_t gWaitMask;

void onStopSignal(int) { gStop = 1; }

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int fd(Handle h) { return static_cast<int>(h); }

}  // namespace

bool haveUnixSockets() { return true; }

void startUp() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // The stop signals stay blocked except inside the wait.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    sigprocmask(SIG_BLOCK, &blocked, &gWaitMask);
    sigdelset(&gWaitMask, SIGTERM);
    sigdelset(&gWaitMask, SIGINT);
}

bool stopRequested() { return gStop != 0; }

bool listenUnix(const std::string& path, Listener& listener, std::string& error) {
    sockaddr_un addr{};
    if (!fillAddress(path, addr)) {
        error = "socket path '" + path + "' is empty or longer than " +
                std::to_string(sizeof addr.sun_path - 1) + " bytes";
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = path + " exists and is not a socket; not touching it";
            return false;
        }
        const int probe = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (probe < 0) {
            error = std::string("socket: ") + std::strerror(errno);
            return false;
        }
        const bool answered =
            ::connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::close(probe);
        if (answered) {
            error = "another emulator is already listening on " + path;
            return false;
        }
        // Nobody listens: a socket file left behind by an emulator that died.
        ::unlink(path.c_str());
    }
    const int s = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    if (::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 16) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        ::close(s);
        return false;
    }
    listener = Listener{s, Kind::Packet, path, path, 0};
    if (::lstat(path.c_str(), &st) == 0) listener.inode = st.st_ino;
    return true;
}

bool listenTcp(std::uint16_t port, Listener& listener, std::string& error) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // A restarted emulator takes its port again although connections of the last one linger;
    // a port another process listens on stays refused.
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 16) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        error = "cannot listen on 127.0.0.1 port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(s);
        return false;
    }
    listener = Listener{s, Kind::Stream, "tcp:127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), {}, 0};
    return true;
}

void closeListener(Listener& listener) {
    if (listener.handle == kNoHandle) return;
    ::close(fd(listener.handle));
    listener.handle = kNoHandle;
    struct stat st {};
    if (!listener.path.empty() && ::lstat(listener.path.c_str(), &st) == 0 && st.st_ino == listener.inode)
        ::unlink(listener.path.c_str());
}

Handle accept(const Listener& listener, bool smallBuffers) {
    int c;
    do {
        c = ::accept4(fd(listener.handle), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    } while (c < 0 && errno == EINTR);
    if (c < 0) return kNoHandle;  // EAGAIN: nobody else waiting; other errors: next round
    if (listener.kind == Kind::Stream) {
        const int on = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    if (smallBuffers) {
        const int size = 1024;
        ::setsockopt(c, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        ::setsockopt(c, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    }
    return c;
}

void close(Handle connection) { ::close(fd(connection)); }

long receive(Handle connection, Kind kind, std::uint8_t* bytes, std::size_t capacity) {
    const int flags = MSG_DONTWAIT | (kind == Kind::Packet ? MSG_TRUNC : 0);
    const ssize_t n = ::recv(fd(connection), bytes, capacity, flags);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? kWouldBlock : kGone;
    if (n > 0) return n;
    if (kind == Kind::Stream) return kGone;
    // A zero-length message on a live connection; a closed one shows as hang-up.
    pollfd p{fd(connection), POLLIN, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR))) return kGone;
    return 0;
}

long send(Handle connection, const std::uint8_t* bytes, std::size_t length) {
    const ssize_t n = ::send(fd(connection), bytes, length, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) return n;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? kWouldBlock : kGone;
}

bool waitAny(std::vector<Watch>& watches, std::optional<std::chrono::nanoseconds> timeout,
             std::string& error) {
    std::vector<pollfd> fds;
    fds.reserve(watches.size());
    for (const Watch& w : watches) {
        const short events = static_cast<short>((w.read ? POLLIN : 0) | (w.write ? POLLOUT : 0));
        fds.push_back({w.handle == kNoHandle ? -1 : fd(w.handle), events, 0});
    }
    timespec ts{};
    if (timeout) {
        const auto ns = std::max<long long>(timeout->count(), 0);
        ts.tv_sec = static_cast<time_t>(ns / 1000000000);
        ts.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    const int ready = ::ppoll(fds.data(), fds.size(), timeout ? &ts : nullptr, &gWaitMask);
    if (ready < 0 && errno != EINTR) {
        error = std::string("ppoll: ") + std::strerror(errno);
        return false;
    }
    for (std::size_t i = 0; i < watches.size(); ++i) {
        const short rev = ready > 0 ? fds[i].revents : 0;
        watches[i].readable = (rev & POLLIN) != 0;
        watches[i].writable = (rev & POLLOUT) != 0;
        watches[i].hangup = (rev & (POLLHUP | POLLERR)) != 0;
    }
    return true;
}

}  // namespace kx30emu::net
