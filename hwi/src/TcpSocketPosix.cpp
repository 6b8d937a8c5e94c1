// The emulator's TCP transport on BSD sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/sockios.h>  // SIOCOUTQ
#endif

#include <cerrno>

#include "TcpSocket.h"

std::unique_ptr<TcpSocket> TcpSocket::connectLoopback(std::uint16_t port, int timeoutMs, int& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // Reports are small and each is waited for: no coalescing delay.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    error = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = errno;
        if (error == EINPROGRESS || error == EINTR) {
            pollfd p{fd, POLLOUT, 0};
            int rc;
            do {
                rc = ::poll(&p, 1, timeoutMs);
            } while (rc < 0 && errno == EINTR);
            socklen_t size = sizeof error;
            if (rc == 0)
                error = ETIMEDOUT;
            else if (rc < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
    }
    if (error != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TcpSocket>(new TcpSocket(fd));
}

TcpSocket::~TcpSocket() { ::close(static_cast<int>(handle_)); }

int TcpSocket::sendSome(const std::uint8_t* bytes, int length) {
    const ssize_t n = ::send(static_cast<int>(handle_), bytes, static_cast<std::size_t>(length),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

int TcpSocket::receiveSome(std::uint8_t* bytes, int capacity) {
    const ssize_t n = ::recv(static_cast<int>(handle_), bytes, static_cast<std::size_t>(capacity), MSG_DONTWAIT);
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return -1;  // the emulator closed the connection: unplugged
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

TcpSocket::Wait TcpSocket::wait(bool forWriting, int timeoutMs) {
    pollfd p{static_cast<int>(handle_), static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    const int rc = ::poll(&p, 1, timeoutMs);
    if (rc < 0) return errno == EINTR ? Wait::Ready : Wait::Failed;  // Ready: the caller retries
    if (rc == 0) return Wait::TimedOut;
    // A hang-up is Ready: the next read or write finds out what is left.
    return (p.revents & (POLLERR | POLLNVAL)) != 0 ? Wait::Failed : Wait::Ready;
}

int TcpSocket::unacknowledged() {
    int pending = 0;
#if defined(SIOCOUTQ)
    if (::ioctl(static_cast<int>(handle_), SIOCOUTQ, &pending) != 0) return 0;
#endif
    return pending;
}

bool TcpSocket::peerGone() {
    pollfd p{static_cast<int>(handle_), POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return true;
    std::uint8_t byte;
    const ssize_t n = ::recv(static_cast<int>(handle_), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return false;
    return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

int TcpSocket::refusedAddressError() { return EINVAL; }
