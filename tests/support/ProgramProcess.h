#pragma once
// The program under test as a child process: started with the test's environment (so the
// emulator's address goes with it), its output kept in a file when one is named, waited for
// with a time limit, and killed if it is still running when the test ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

class ProgramProcess {
public:
    ProgramProcess() = default;
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;
    ~ProgramProcess() { kill(); }

    // Runs `command` (the program's path first) with `environment` (the caller's when null);
    // with `outputPath` its standard output and error are appended to that file. Whether it
    // could be started.
    bool start(const std::vector<std::string>& command, const std::string& outputPath = {},
               char* const* environment = nullptr) {
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        if (command.empty())
            return false;
        exitCode_.reset();
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        if (!outputPath.empty()) {
            ::posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        const bool started =
            ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environment ? environment : environ) == 0;
        ::posix_spawn_file_actions_destroy(&actions);
        if (!started)
            pid_ = -1;
        return started;
    }
    // The process id while it runs, else -1.
    pid_t pid() const { return pid_; }
    // Whether it still runs; once it has ended, its exit status is kept.
    bool running() {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return pid_ > 0;
    }
    // The exit status, or nullopt when it is still running after `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return running() ? std::nullopt : exitCode_;
    }
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

}  // namespace e2e
