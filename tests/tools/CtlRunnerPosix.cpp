// Running kx30ctl on POSIX: fork and exec, output into files (or stderr onto a
// pseudo-terminal), a kill once the time limit has passed.
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// "nobody" may not enter the build tree when the clone lies in root's home, so it runs a copy
// of kx30ctl and of the libraries built beside it from a folder everyone may read, made once
// per test process and removed at its end. Empty when the copy could not be made.
// (A plain array, so the clean-up at exit never meets a destroyed string.)
char nobodyFolder[] = "/tmp/kx30ctl-nobody-XXXXXX";

const std::string& nobodyBinaryFolder() {
    namespace fs = std::filesystem;
    static const std::string folder = [] {
        char* dirTemplate = nobodyFolder;
        if (!::mkdtemp(dirTemplate)) return std::string();
        const fs::path dir = dirTemplate;
        std::error_code error;
        const fs::path binary = ctlBinaryPath();
        fs::copy_file(binary, dir / binary.filename(), error);
        const fs::path libraries = binary.parent_path().parent_path() / "lib";
        for (const fs::directory_entry& entry : fs::directory_iterator(libraries, error)) {
            if (entry.path().filename().string().find(".so") == std::string::npos) continue;
            // Symbolic links (libX.so -> libX.so.1) are copied as the files they name.
            fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing, error);
        }
        std::string result = dirTemplate;
        if (::chmod(dirTemplate, 0755) != 0 || !fs::exists(dir / binary.filename())) {
            fs::remove_all(dir, error);
            return std::string();
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(dir, error))
            ::chmod(entry.path().c_str(), 0755);
        std::atexit([] { std::error_code ignored; fs::remove_all(nobodyFolder, ignored); });
        return result;
    }();
    return folder;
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

    std::string binary = ctlBinaryPath();
    std::string libraryPath;
    if (options.asNobody) {
        const std::string& folder = nobodyBinaryFolder();
        if (folder.empty()) {
            ::rmdir(dir);
            run.exitCode = 126;  // as when the user cannot be changed: the caller skips
            return run;
        }
        binary = folder + "/" + std::filesystem::path(binary).filename().string();
        libraryPath = folder;
    }
    std::vector<std::string> argvStrings = options.command;
    if (argvStrings.empty()) argvStrings.push_back(binary);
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
        if (!libraryPath.empty()) ::setenv("LD_LIBRARY_PATH", libraryPath.c_str(), 1);
        ::execvp(argv[0], argv.data());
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
