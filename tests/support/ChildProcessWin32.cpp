#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "ChildProcess.h"

namespace kx30test {

namespace {

std::string lastError(const char* what) { return std::string(what) + " failed: error " + std::to_string(GetLastError()); }

class WindowsChild final : public ChildProcess {
public:
    WindowsChild(HANDLE process, HANDLE job) : process_(process), job_(job) {}
    ~WindowsChild() override {
        if (process_) {
            kill();
            wait(true);
        }
        if (job_) CloseHandle(job_);
    }

    void askToStop() override { kill(); }
    void kill() override {
        if (process_) TerminateProcess(process_, 1);
    }
    State wait(bool block) override {
        if (!process_) return {false, exitCode_};
        if (WaitForSingleObject(process_, block ? INFINITE : 0) != WAIT_OBJECT_0) return {};
        DWORD code = 0;
        if (GetExitCodeProcess(process_, &code)) exitCode_ = static_cast<int>(code);
        CloseHandle(process_);
        process_ = nullptr;
        return {false, exitCode_};
    }

private:
    HANDLE process_;
    HANDLE job_;
    std::optional<int> exitCode_;
};

}  // namespace

std::wstring windowsCommandLine(const std::vector<std::string>& args) {
    std::wstring line;
    for (const std::string& utf8 : args) {
        const std::wstring arg = widen(utf8);
        if (!line.empty()) line += L' ';
        if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
            line += arg;
            continue;
        }
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t c : arg) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}

STARTUPINFOW redirectedStartup(HANDLE in, HANDLE out, HANDLE err) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    return startup;
}

std::unique_ptr<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& args,
                                                  const std::string& stdoutPath, std::string& error) {
    if (args.empty()) {
        error = "no program to start";
        return nullptr;
    }
    std::wstring line = windowsCommandLine(args);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE out = CreateFileW(widen(stdoutPath).c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        error = lastError(("CreateFile " + stdoutPath).c_str());
        return nullptr;
    }
    // The child's errors go where the test's do, when that handle can be handed on.
    HANDLE err = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &err, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);

    // The job ends the child when the test process ends, however it ends.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }

    STARTUPINFOW startup = redirectedStartup(nullptr, out, err);
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                                        nullptr, nullptr, &startup, &info);
    if (!started) error = lastError("CreateProcess");
    CloseHandle(out);
    if (err) CloseHandle(err);
    if (!started) {
        if (job) CloseHandle(job);
        return nullptr;
    }
    if (job) AssignProcessToJobObject(job, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    return std::make_unique<WindowsChild>(info.hProcess, job);
}

std::string makeTempDir(const std::string& prefix, std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temp directory: " + ec.message();
        return {};
    }
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path dir = base / (prefix + std::to_string(random()));
        if (std::filesystem::create_directory(dir, ec)) return dir.generic_string();
    }
    error = "cannot make a directory in " + base.string();
    return {};
}

void setEnvironment(const char* name, const char* value) {
    // An empty value removes the variable.
    _putenv_s(name, value ? value : "");
}

int openForReading(const std::string& path) { return _wopen(widen(path).c_str(), _O_RDONLY | _O_BINARY); }

long readSome(int fd, char* buffer, unsigned size) {
    const long n = _read(fd, buffer, size);
    // The C runtime remembers the end of a file and answers 0 from then on without looking
    // again; a seek forgets it, so what the child writes next is read.
    if (n == 0) _lseeki64(fd, 0, SEEK_CUR);
    return n;
}

void closeReading(int fd) { _close(fd); }

std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

}  // namespace kx30test
