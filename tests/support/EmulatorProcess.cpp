#include "EmulatorProcess.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ChildProcess.h"

#ifndef KX30_EMULATOR_PATH
#error "KX30_EMULATOR_PATH must name the kx30-emulator binary"
#endif

namespace kx30test {

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kEnvName = "KELVANE_X30_EMULATOR";

}  // namespace

std::string EmulatorProcess::binaryPath() { return KX30_EMULATOR_PATH; }

EmulatorProcess::EmulatorProcess() = default;

EmulatorProcess::~EmulatorProcess() {
    killNow();
    if (envSet_) setEnvironment(kEnvName, oldEnv_ ? oldEnv_->c_str() : nullptr);
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

bool EmulatorProcess::start() { return start(Options{}); }

bool EmulatorProcess::start(Options options) {
    if (running()) {
        error_ = "already running";
        return false;
    }
    options_ = std::move(options);
    if (dir_.empty()) {
        dir_ = makeTempDir("kx30-emu-", error_);
        if (dir_.empty()) return false;
        socketPath_ = dir_ + "/kx30.sock";
        stateFile_ = dir_ + "/state";
    }
    return spawn();
}

bool EmulatorProcess::spawn() {
    std::vector<std::string> args = options_.command;
    if (args.empty()) args.push_back(binaryPath());
    if (!options_.tcp && !kHasUnixSockets) {
        options_.tcp = true;  // the only way on this system
    }
    if (!options_.tcp) {
        args.insert(args.end(), {"--socket", socketPath_});
    } else {
        // A restart listens where the emulator before it did.
        const auto colon = address_.rfind(':');
        args.insert(args.end(), {"--tcp", address_.empty() ? "0" : address_.substr(colon + 1)});
    }
    if (options_.useStateFile) {
        args.push_back("--state");
        args.push_back(stateFile_);
    }
    args.insert(args.end(), options_.args.begin(), options_.args.end());
    // The child's output goes to a file, not a pipe: a test that does not read the events
    // of a long transfer (thousands of firmware lines) must not stall the emulator.
    const std::string outPath = dir_ + "/events-" + std::to_string(++spawnCount_) + ".log";
    std::unique_ptr<ChildProcess> child = ChildProcess::spawn(args, outPath, error_);
    if (!child) return false;
    out_ = openForReading(outPath);
    if (out_ < 0) {
        error_ = "cannot read " + outPath;
        child->kill();
        return false;
    }
    child_ = std::move(child);
    partial_.clear();
    lines_.clear();
    cursor_ = 0;
    exitCode_.reset();

    const std::string line = waitForEvent("ready ", options_.readyTimeout);
    if (line.empty()) {
        error_ = "the emulator (" + args[options_.command.empty() ? 0 : options_.command.size() - 1] +
                 ") did not print 'ready' within " +
                 std::to_string(options_.readyTimeout.count()) + " ms";
        killNow();
        if (exitCode_) error_ += "; it exited with " + std::to_string(*exitCode_);
        return false;
    }
    address_ = line.substr(6);
    if (!address_.empty() && address_.back() == '\r') address_.pop_back();
    if (!envSet_) {
        if (const char* old = std::getenv(kEnvName)) oldEnv_ = old;
        envSet_ = true;
    }
    setEnvironment(kEnvName, address_.c_str());
    return true;
}

bool EmulatorProcess::readLines(Clock::time_point deadline) {
    if (out_ < 0) return false;
    for (;;) {
        char buf[4096];
        const long n = readSome(out_, buf, sizeof buf);
        if (n > 0) {
            partial_.append(buf, static_cast<std::size_t>(n));
            bool gotLine = false;
            for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
                lines_.push_back(partial_.substr(0, nl));
                partial_.erase(0, nl + 1);
                gotLine = true;
            }
            if (gotLine) return true;
            continue;
        }
        // At the end of what was written so far: the output has ended once the child is gone.
        reap(false);
        if (!child_) {
            const long rest = readSome(out_, buf, sizeof buf);
            if (rest > 0) {
                partial_.append(buf, static_cast<std::size_t>(rest));
                continue;
            }
            closeReading(out_);
            out_ = -1;
            if (!partial_.empty()) lines_.push_back(std::move(partial_));
            partial_.clear();
            return false;
        }
        if (Clock::now() >= deadline) return true;  // nothing more for now
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string EmulatorProcess::waitForEvent(std::string_view prefix, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        for (; cursor_ < lines_.size(); ++cursor_) {
            if (lines_[cursor_].starts_with(prefix)) return lines_[cursor_++];
        }
        if (Clock::now() >= deadline) return {};
        if (!readLines(deadline) && cursor_ >= lines_.size()) return {};
    }
}

const std::vector<std::string>& EmulatorProcess::events() {
    while (out_ >= 0) {
        const std::size_t before = lines_.size();
        if (!readLines(Clock::now()) || lines_.size() == before) break;
    }
    return lines_;
}

void EmulatorProcess::reap(bool block) {
    if (!child_) return;
    const ChildProcess::State state = child_->wait(block);
    if (state.running) return;
    exitCode_ = state.exitCode;
    child_.reset();
}

std::optional<int> EmulatorProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        reap(false);
        if (!child_) return exitCode_;
        if (Clock::now() >= deadline) return std::nullopt;
        // Keep draining its output so a full pipe cannot stall it.
        readLines(std::min(deadline, Clock::now() + std::chrono::milliseconds(10)));
    }
}

bool EmulatorProcess::stop(std::chrono::milliseconds timeout) {
    if (!child_) return true;
    child_->askToStop();
    if (waitForExit(timeout).has_value()) return true;
    const bool exited = !child_;
    killNow();
    return exited;
}

void EmulatorProcess::killNow() {
    if (child_) {
        child_->kill();
        reap(true);
    }
    if (out_ >= 0) {
        // Keep what it printed last, for a test that looks at it after the stop.
        readLines(Clock::now());
        if (out_ >= 0) closeReading(out_);
        out_ = -1;
    }
}

bool EmulatorProcess::restart() {
    stop();
    killNow();
    return spawn();
}

}  // namespace kx30test
