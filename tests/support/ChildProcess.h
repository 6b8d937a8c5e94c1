#pragma once
// The test helpers' child process, one backend per platform: started with its standard
// output going to a file (stdin and stderr as the parent's), asked to stop, killed, waited
// for. The child dies with the test process (a parent-death signal on Linux, a job object on
// Windows), so a crashed test leaves no emulator behind.
#ifdef _WIN32
#include <windows.h>
#endif

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx30test {

class ChildProcess {
public:
    struct State {
        bool running = true;
        std::optional<int> exitCode;  // when it exited normally (not by a signal)
    };

    // args[0] is the program (searched in PATH on POSIX). Null with error set on failure.
    static std::unique_ptr<ChildProcess> spawn(const std::vector<std::string>& args,
                                               const std::string& stdoutPath, std::string& error);
    virtual ~ChildProcess() = default;

    // SIGTERM on POSIX; on Windows, where a console program has no such signal from
    // another process group, the same as kill().
    virtual void askToStop() = 0;
    virtual void kill() = 0;
    // Whether it still runs; block waits until it does not.
    virtual State wait(bool block) = 0;
};

// Whether the emulator can listen on a Unix-domain socket here.
#ifdef _WIN32
inline constexpr bool kHasUnixSockets = false;
#else
inline constexpr bool kHasUnixSockets = true;
#endif

// A fresh private directory under the system's temp directory; empty with error set.
std::string makeTempDir(const std::string& prefix, std::string& error);
// Sets the variable, or removes it for a null value.
void setEnvironment(const char* name, const char* value);
// A file another process writes, read as it grows: a descriptor, or -1.
int openForReading(const std::string& path);
// Bytes read (0 at the current end of the file), or -1.
long readSome(int fd, char* buffer, unsigned size);
void closeReading(int fd);

#ifdef _WIN32
// UTF-8 as the UTF-16 the system's wide calls take.
std::wstring widen(const std::string& utf8);
// A command line for CreateProcessW that the C runtime's parser reads back as `args`: each
// argument quoted when it holds a space, a tab or a quote, backslashes before a quote doubled.
std::wstring windowsCommandLine(const std::vector<std::string>& args);
// Start-up information that hands the child these three handles as its standard streams (a
// null handle leaves that stream closed); the handles must be inheritable.
STARTUPINFOW redirectedStartup(HANDLE in, HANDLE out, HANDLE err);
#endif

}  // namespace kx30test
