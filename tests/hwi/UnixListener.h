#pragma once
// Test helper: a listening Unix-domain SOCK_SEQPACKET socket in a private directory, where
// the library looks for an emulator; gone with the object.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kx30test {

class UnixListener {
public:
    UnixListener() {
        char dir[] = "/tmp/kx30-hwi-XXXXXX";
        dir_ = mkdtemp(dir);
        path_ = dir_ + "/kb.sock";
        fd_ = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        path_.copy(a.sun_path, sizeof a.sun_path - 1);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
    }
    ~UnixListener() {
        stop();
        rmdir(dir_.c_str());
    }
    UnixListener(const UnixListener&) = delete;
    UnixListener& operator=(const UnixListener&) = delete;

    const std::string& path() const { return path_; }
    // The next connection's descriptor (waits for it).
    int accept() const { return ::accept(fd_, nullptr, nullptr); }
    // Nothing listens there any more.
    void stop() {
        if (fd_ < 0) return;
        close(fd_);
        unlink(path_.c_str());
        fd_ = -1;
    }

private:
    std::string dir_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace kx30test
