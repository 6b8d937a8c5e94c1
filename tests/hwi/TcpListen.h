#pragma once
// Test helper: a TCP listener on a free port of host (INADDR_LOOPBACK, INADDR_ANY, ...).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace kx30test {

// The listening socket, its port in port.
inline int listenTcp(in_addr_t host, int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(host);
    socklen_t size = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 4);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    return fd;
}

}  // namespace kx30test
