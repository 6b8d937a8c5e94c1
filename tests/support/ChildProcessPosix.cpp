#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ChildProcess.h"

namespace kx30test {

namespace {

class PosixChild final : public ChildProcess {
public:
    explicit PosixChild(pid_t pid) : pid_(pid) {}
    ~PosixChild() override {
        if (pid_ > 0) {
            kill();
            wait(true);
        }
    }

    void askToStop() override {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    void kill() override {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    State wait(bool block) override {
        if (pid_ <= 0) return {false, exitCode_};
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == pid_ || (r < 0 && errno == ECHILD)) {
            if (r == pid_ && WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
            pid_ = -1;
            return {false, exitCode_};
        }
        return {};
    }

private:
    pid_t pid_;
    std::optional<int> exitCode_;
};

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& args,
                                                  const std::string& stdoutPath, std::string& error) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int outFd = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (outFd < 0) {
        error = "open " + stdoutPath + ": " + std::strerror(errno);
        return nullptr;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        ::close(outFd);
        return nullptr;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(outFd, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outFd);
    return std::make_unique<PosixChild>(pid);
}

std::string makeTempDir(const std::string& prefix, std::string& error) {
    std::string base = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(base.data())) {
        error = std::string("mkdtemp: ") + std::strerror(errno);
        return {};
    }
    return base;
}

void setEnvironment(const char* name, const char* value) {
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

long readSome(int fd, char* buffer, unsigned size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

void closeReading(int fd) { ::close(fd); }

}  // namespace kx30test
