// Running kx30ctl on POSIX: fork and exec, output into files (or stderr onto a
// pseudo-terminal), a kill once the time limit has passed.
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "CtlRunner.h"

namespace kx30test {

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drains the terminal's master side into text until the child closes its end.
void drain(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

CtlRun runCtl(const std::vector<std::string>& args, const CtlRunOptions& options) {
    CtlRun run;
    char dirTemplate[] = "/tmp/kx30ctl-run-XXXXXX";
    const char* dir = ::mkdtemp(dirTemplate);
    if (!dir) return run;
    const std::string outPath = std::string(dir) + "/out";
    const std::string errPath = std::string(dir) + "/err";

    int master = -1;
    int slave = -1;
    if (options.stderrOnTerminal && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        ::rmdir(dir);
        return run;
    }

    std::vector<std::string> argvStrings{ctlBinaryPath()};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argvStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = options.stderrOnTerminal ? slave
                                                 : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) ::_exit(126);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (master >= 0) ::close(master);
        if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0)
            ::_exit(126);
        if (options.asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 ||
                                 ::setuid(65534) != 0))
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (slave >= 0) ::close(slave);
    std::thread reader;
    if (master >= 0) reader = std::thread([&] { drain(master, run.err); });

    int status = 0;
    bool exited = false;
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    while (pid > 0) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            exited = true;
            break;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (reader.joinable()) reader.join();
    if (master >= 0) ::close(master);
    if (exited && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = readAll(outPath);
    if (!options.stderrOnTerminal) run.err = readAll(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    ::rmdir(dir);
    return run;
}

}  // namespace kx30test
