#pragma once
// One monkey run: the real program on the X display of DISPLAY, the real emulator as its
// keyboard, and the seed's actions one after another until the count or the time is used up
// or something is found: a sanitizer's report or another abnormal end of the program, an
// event loop that no longer answers, or a window left behind.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MonkeyActions.h"
#include "WindowRules.h"
#include "XSession.h"
#include "tests/support/EmulatorProcess.h"
#include "tests/support/ProgramProcess.h"

namespace monkey {

struct Settings {
    std::string program;                    // the program's path
    std::string self;                       // this monkey's path, for the replay line
    long long maxActions = -1;              // none when negative
    std::chrono::seconds duration{0};       // none when zero
    std::size_t history = 40;               // actions printed with a finding
    std::chrono::seconds hangBound{20};     // how long the event loop may leave a ping unanswered
    std::chrono::seconds startBound{60};    // how long the program may take to show a window
    std::chrono::seconds orphanGrace{8};    // how long a window may stay an orphan
    bool verbose = false;                   // every action as it runs
    // The monkey's own check: after this action the program is sent `injectSignal` (SIGSTOP
    // stands for a hang, SIGABRT for a crash), and the run must report it.
    long long injectAfter = -1;
    int injectSignal = 0;
};

enum class Outcome { Clean, Finding, SetupFailed };

class Monkey {
public:
    Monkey(Settings settings, std::uint64_t seed);
    ~Monkey();
    Outcome run();

private:
    using Clock = std::chrono::steady_clock;

    bool setUp();
    bool startProgram();
    void tearDown();
    void writeFixtures();
    void noteOutputLines();

    // Runs one action; what it did, for the history.
    std::string perform(const Action& action);
    std::string clickItem(const TopWindow& top, const Action& action, int button, bool twice);
    std::string pressButton(const TopWindow& top, std::uint32_t pick);
    std::string clickPoint(const TopWindow& top, std::uint32_t a, std::uint32_t b, int button);
    std::string drag(const TopWindow& top, const Action& action);
    std::string pressKey(const TopWindow& top, std::uint32_t pick);
    std::string typeText(const TopWindow& top, std::uint32_t a, std::uint32_t b);
    std::string answerFileDialog(const TopWindow& top, std::uint32_t pick);
    std::string record(const Action& action);
    std::string transfer(const Action& action);
    std::string changeKeyboard(const Action& action);

    // The program's windows now, with what has been seen of them kept up to date.
    std::vector<TopWindow> windows();
    std::optional<TopWindow> top();
    // The window on top once it is of class `c`, looked for until `timeout`.
    std::optional<TopWindow> waitForTop(WindowClass c, std::chrono::milliseconds timeout);
    void clickAt(int x, int y, int button = 1);
    void clickItemOf(const TopWindow& w, int id);

    // After each action: nothing when all is well, else what was found.
    std::optional<std::string> check();
    std::optional<std::string> scanOutput(bool final);
    void report(const Action& action, const std::string& finding);

    Settings settings_;
    std::uint64_t seed_;
    XSession x_;
    kx30test::EmulatorProcess emulator_;
    std::string keyboardState_ = "plugged";
    e2e::ProgramProcess program_;
    std::string workDir_;
    std::string outputPath_;
    std::size_t outputRead_ = 0;
    std::string output_;              // what the program printed (the current run's)
    int programStarts_ = 0;
    Clock::time_point programStarted_;
    bool mainWasShown_ = false;
    std::set<std::uint32_t> everMapped_;
    std::optional<Orphan> orphan_;
    Clock::time_point orphanSince_;
    std::deque<std::string> history_;
    std::map<std::string, int> reached_;
    std::set<std::string> outputLines_;   // the distinct lines the program printed, for the summary  // how many actions met each window, for the summary
};

// The sanitizers' options for the program: what the environment sets stays; what it leaves
// out gets the monkey's default (a report ends the program with it on stderr, and leaks count).
void setSanitizerDefaults(const std::string& leakSuppressions);

}  // namespace monkey
