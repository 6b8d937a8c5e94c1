// Running kx30ctl on Windows: CreateProcessW with stdout and stderr in files, stdin on NUL,
// and TerminateProcess once the time limit has passed. Running as another user and a
// terminal on stderr have no counterpart here: such runs report exit code 126.
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "CtlRunner.h"
#include "tests/support/ChildProcess.h"

namespace kx30test {

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

CtlRun runCtl(const std::vector<std::string>& args, const CtlRunOptions& options) {
    CtlRun run;
    if (options.asNobody || options.stderrOnTerminal) {
        run.exitCode = 126;
        return run;
    }
    // A folder of this run's own. Wine hands out the same process ids again in every session,
    // so the name also takes a random part, and a name already there is passed over.
    static std::atomic<unsigned> serial{0};
    std::random_device random;
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::filesystem::path dir;
    for (int attempt = 0; !ec && attempt < 100 && dir.empty(); ++attempt) {
        const std::filesystem::path candidate =
            temp / ("kx30ctl-run-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++) + "-" +
                    std::to_string(random()));
        if (std::filesystem::create_directory(candidate, ec)) dir = candidate;
    }
    if (dir.empty()) return run;
    const std::filesystem::path outPath = dir / "out", errPath = dir / "err";

    const HANDLE out = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    std::vector<std::string> line{ctlBinaryPath()};
    line.insert(line.end(), args.begin(), args.end());
    std::wstring commandLine = windowsCommandLine(line);
    const std::wstring workingDirectory = widen(options.workingDirectory);

    STARTUPINFOW startup = redirectedStartup(in, out, err);
    PROCESS_INFORMATION process{};
    const bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         in != INVALID_HANDLE_VALUE &&
                         CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup,
                                        &process);
    for (const HANDLE h : {out, err, in})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (started) {
        const DWORD timeout = static_cast<DWORD>(options.timeout.count());
        if (WaitForSingleObject(process.hProcess, timeout) == WAIT_OBJECT_0) {
            DWORD code = 0;
            if (GetExitCodeProcess(process.hProcess, &code)) run.exitCode = static_cast<int>(code);
        } else {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, 5000);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    run.out = readAll(outPath);
    run.err = readAll(errPath);
    // The ended process's handles to the files may outlive the moment its end is signalled
    // (so under Wine): removal is tried again for a little while.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::filesystem::remove_all(dir, ec);
        if (!ec) break;
        Sleep(20);
    }
    return run;
}

}  // namespace kx30test
