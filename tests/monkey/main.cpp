// kx30-monkey: random but reproducible user actions on the real program, with the real
// emulator as its keyboard, until something goes wrong. Run it on an X display of its own:
//
//   scripts/with-xvfb -- build/bin/kx30-monkey --seed 7 --seconds 600
//
// Each --seed runs in turn ("now" takes one from the clock, printed); `--seed S --actions N`
// replays the first N actions of seed S. The exit status is 0 when nothing was found, 1 on a
// finding (printed with the program's output, the last actions and the replay command), 2
// when the run could not be set up.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Monkey.h"

namespace {

constexpr const char* kUsage =
    "Usage: kx30-monkey [--seed S|now]... [--actions N] [--seconds T] [--history N]\n"
    "                   [--hang-seconds T] [--start-seconds T] [--program PATH] [--verbose] [--list]\n"
    "\n"
    "Drives the program (KX30_PROGRAM built beside it, or --program) under the X display of\n"
    "DISPLAY with the seed's actions, the emulator as the keyboard; stops at the first sanitizer\n"
    "report, abnormal end, hang or orphaned window and prints how to replay it.\n"
    "  --seed S|now     a seed to run (repeatable; default now); now takes one from the clock\n"
    "  --actions N      at most N actions per seed\n"
    "  --seconds T      at most T seconds per seed\n"
    "  --history N      how many of the last actions a finding prints (default 40)\n"
    "  --hang-seconds T how long a ping may stay unanswered (default 20)\n"
    "  --start-seconds T how long the program may take to show its window (default 60)\n"
    "  --list           print the seed's actions (with --actions) and run nothing\n"
    "  --verbose        print every action as it runs\n"
    "  --inject stop|abort@N  the monkey's own check: after action N the program is stopped\n"
    "                   (a hang) or aborted (a crash), which the run must report\n";

bool number(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    monkey::Settings settings;
    settings.program = KX30_PROGRAM;
    settings.self = std::filesystem::absolute(argv[0]).string();
    std::vector<std::uint64_t> seeds;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--verbose") {
            settings.verbose = true;
        } else if (arg == "--list") {
            list = true;
        } else if (value && arg == "--seed") {
            if (std::strcmp(value, "now") == 0)
                seeds.push_back(static_cast<std::uint64_t>(
                    std::chrono::system_clock::now().time_since_epoch().count() % 1000000007));
            else if (number(value, n))
                seeds.push_back(static_cast<std::uint64_t>(n));
            else
                return std::cerr << "kx30-monkey: --seed takes a number or now\n", 2;
            ++i;
        } else if (value && number(value, n) &&
                   (arg == "--actions" || arg == "--seconds" || arg == "--history" || arg == "--hang-seconds" ||
                    arg == "--start-seconds")) {
            if (arg == "--actions")
                settings.maxActions = n;
            else if (arg == "--seconds")
                settings.duration = std::chrono::seconds(n);
            else if (arg == "--history")
                settings.history = static_cast<std::size_t>(n);
            else if (arg == "--hang-seconds")
                settings.hangBound = std::chrono::seconds(n);
            else
                settings.startBound = std::chrono::seconds(n);
            ++i;
        } else if (value && arg == "--inject") {
            const std::string injection = value;
            const auto at = injection.find('@');
            const std::string what = injection.substr(0, at);
            if (at == std::string::npos || (what != "stop" && what != "abort") ||
                !number(injection.c_str() + at + 1, n))
                return std::cerr << "kx30-monkey: --inject takes stop@N or abort@N\n", 2;
            settings.injectSignal = what == "stop" ? SIGSTOP : SIGABRT;
            settings.injectAfter = n;
            ++i;
        } else if (value && arg == "--program") {
            settings.program = std::filesystem::absolute(value).string();
            ++i;
        } else {
            std::cerr << "kx30-monkey: unknown or incomplete option " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (seeds.empty())
        seeds.push_back(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count() %
                                                   1000000007));
    if (list) {
        for (std::uint64_t seed : seeds) {
            monkey::ActionSource source(seed);
            for (long long k = 0; k < (settings.maxActions < 0 ? 100 : settings.maxActions); ++k)
                std::cout << seed << " " << monkey::describe(source.next()) << "\n";
        }
        return 0;
    }
    if (settings.maxActions < 0 && settings.duration.count() == 0)
        settings.duration = std::chrono::seconds(120);
    monkey::setSanitizerDefaults(KX30_LEAK_SUPPRESSIONS);
    for (std::uint64_t seed : seeds) {
        switch (monkey::Monkey(settings, seed).run()) {
        case monkey::Outcome::Clean: break;
        case monkey::Outcome::Finding: return 1;
        case monkey::Outcome::SetupFailed: return 2;
        }
    }
    return 0;
}
