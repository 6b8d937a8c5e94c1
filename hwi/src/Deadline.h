#pragma once
// The end of one bounded wait of the transports. A negative timeout means no limit, as the
// report channel's callers may ask for.
#include <algorithm>
#include <chrono>

class Deadline {
public:
    explicit Deadline(int timeoutMs)
        : bounded_(timeoutMs >= 0),
          end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0))) {}

    bool bounded() const { return bounded_; }
    // Milliseconds left: -1 without a limit, never below 0 otherwise.
    int leftMs() const {
        if (!bounded_) return -1;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    bool passed() const { return bounded_ && std::chrono::steady_clock::now() >= end_; }

private:
    bool bounded_;
    std::chrono::steady_clock::time_point end_;
};
