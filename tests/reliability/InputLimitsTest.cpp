// Hostile sizes: each case runs in a child process on a thread with a 256 KB stack, so that
// unbounded recursion shows as a crash, a hang as a timeout, and the child's peak memory can
// be measured on its own. Time and memory are printed, not asserted, beyond generous bounds.
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "hwi/CVelaHWI.h"
#include "hwi/HexImage.h"
#include "hwi/src/KeyboardUtil.h"
#include "model/KeyboardConfiguration.h"
#include "model/Profile.h"
#include "xml/CXmlDocument.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kSmallStack = 256 * 1024;
constexpr int kChildTimeoutMs = 120000;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return 0;
}

// Resets the peak resident size to the current one, so the next peak is the case's own.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Figures {
    bool ok = false;
    double prepareMs = 0, runMs = 0;
    long extraKb = 0;  // peak memory the case added beyond its prepared input
};

// Runs prepare (builds the input, on the main thread) and then check (on a thread with a
// small stack) in a child process; check returns whether the outcome is right.
template <typename Input>
Figures runLimited(std::function<Input()> prepare, std::function<bool(Input&)> check) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        Figures f;
        const auto t0 = Clock::now();
        Input input = prepare();
        const auto t1 = Clock::now();
        resetPeak();
        const long before = statusKb("VmRSS");
        struct Job {
            std::function<bool(Input&)>* check;
            Input* input;
            bool ok;
        } job{&check, &input, false};
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, kSmallStack);
        pthread_t thread;
        if (pthread_create(&thread, &attr, [](void* p) -> void* {
                auto* j = static_cast<Job*>(p);
                j->ok = (*j->check)(*j->input);
                return nullptr;
            }, &job) != 0)
            _exit(3);
        pthread_join(thread, nullptr);
        const auto t2 = Clock::now();
        f.ok = job.ok;
        f.prepareMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        f.runMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
        f.extraKb = statusKb("VmHWM") - before;
        if (::write(pipeFds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(4);
        _exit(0);
    }
    ::close(pipeFds[1]);
    Figures f;
    pollfd p{pipeFds[0], POLLIN, 0};
    const bool answered = ::poll(&p, 1, kChildTimeoutMs) == 1 &&
                          ::read(pipeFds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    ::close(pipeFds[0]);
    if (!answered) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(answered) << "the case did not finish within " << kChildTimeoutMs << " ms (status " << status << ")";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child crashed: status " << status;
    return answered ? f : Figures{};
}

void report(const char* what, const Figures& f) {
    std::printf("%-44s %s  input %8.1f ms  run %8.1f ms  extra peak %7.1f MB%s\n", what,
                f.ok ? "ok  " : "FAIL", f.prepareMs, f.runMs, f.extraKb / 1024.0,
                kSanitized ? " (sanitized build)" : "");
    EXPECT_TRUE(f.ok) << what;
    // Far above the 64 MB aimed at: this catches growth without bound, not a slow path.
    if (!kSanitized) {
        EXPECT_LT(f.extraKb, 512L * 1024) << what;
    }
}

TEST(InputLimits, DeepNesting) {
    constexpr int kDepth = 100000;
    auto nested = [] {
        std::u16string open, close;
        for (int i = 0; i < kDepth; ++i) open += u"<a>";
        for (int i = 0; i < kDepth; ++i) close += u"</a>";
        return std::make_pair(open, close);
    };
    report("100,000 nested elements, closed", runLimited<std::pair<std::u16string, std::u16string>>(nested, [](auto& in) {
        CXmlDocument doc(in.first + in.second);
        if (!doc.IsWellFormed()) return false;
        for (int i = 0; i < kDepth; ++i)
            if (!doc.FindElement(u"a") || !doc.EnterElement()) return false;
        return static_cast<bool>(doc.AddElement(u"deepest")) && doc.ElementCount() == kDepth + 2;
    }));
    report("100,000 nested elements, never closed", runLimited<std::pair<std::u16string, std::u16string>>(nested, [](auto& in) {
        CXmlDocument doc(in.first);
        return !doc.IsWellFormed() && doc.ElementCount() == kDepth + 1;
    }));
    report("100,000 nested lists in a profile", runLimited<fs::path>(
        [] {
            const fs::path file = fs::temp_directory_path() / ("kx30-deep-" + std::to_string(::getpid()) + ".pro");
            std::ofstream out(file, std::ios::binary);
            out << "<KelvaneX30><PredefinedCombo>";
            for (int i = 0; i < kDepth; ++i) out << "<List><x ID=\"0\" t1=\"a\">";
            for (int i = 0; i < kDepth; ++i) out << "</x></List>";
            out << "</PredefinedCombo></KelvaneX30>";
            return file;
        },
        [](fs::path& file) {
            KeyboardConfiguration c;
            c.buildKeyCatalogue();
            c.clearConfiguration();
            const bool loaded = loadProfile(c, file).ok;
            fs::remove(file);
            // Taken down to the deepest level the loader follows; the rest is left out.
            int depth = 0;
            for (const KeyEventList* l = &c.predefinedCombos; l->count() > 0; l = &l->child(0)) ++depth;
            return loaded && depth >= 1 && depth <= KeyEventList::kMaxXmlDepth + 1;
        }));
}

TEST(InputLimits, HugeAttributes) {
    constexpr std::size_t kValue = 10 * 1024 * 1024;
    auto tenMegabytes = [] { return u"<a b=\"" + std::u16string(kValue, u'v') + u"\"/>"; };
    report("a 10 MB attribute, read", runLimited<std::u16string>(tenMegabytes, [](std::u16string& text) {
        CXmlDocument doc(text);
        return doc.FindElement(u"a") && doc.GetAttribute(u"b").size() == kValue;
    }));
    // Fifty million units once escaped: this one's memory is mostly the new text itself.
    report("a 10 MB attribute, rewritten as 10 M '&'", runLimited<std::u16string>(tenMegabytes,
        [](std::u16string& text) {
            CXmlDocument doc(text);
            return doc.FindElement(u"a") && doc.GetAttribute(u"b").size() == kValue &&
                   doc.SetAttribute(u"b", std::u16string(kValue, u'&')) &&
                   doc.GetAttribute(u"b").size() == kValue;
        }));
    constexpr int kCount = 1000000;
    report("a million attributes", runLimited<std::u16string>(
        [] {
            std::u16string text = u"<a";
            for (int i = 0; i < kCount; ++i) {
                std::string s = " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
                text.append(s.begin(), s.end());
            }
            return text + u"/>";
        },
        [](std::u16string& text) {
            CXmlDocument doc(text);
            return doc.FindElement(u"a") && doc.GetAttribute(u"a999999") == u"999999" &&
                   doc.GetAttribute(u"missing").empty() && doc.SetAttribute(u"a500000", u"x") &&
                   doc.GetAttribute(u"a500000") == u"x";
        }));
}

TEST(InputLimits, ListIdsNearTheIntLimit) {
    report("list item IDs near 2^31", runLimited<fs::path>(
        [] {
            const fs::path file = fs::temp_directory_path() / ("kx30-ids-" + std::to_string(::getpid()) + ".pro");
            std::ofstream out(file, std::ios::binary);
            out << "<KelvaneX30><PredefinedCombo><List SizeOfView=\"2147483647\" ViewStartAt=\"-2147483648\" "
                   "CursorPos=\"2147483648\">";
            for (const char* id : {"2147483646", "2147483647", "2147483648", "-2147483648", "4294967297",
                                   "99999999999999999999", "65535", "3"})
                out << "<x ID=\"" << id << "\" t1=\"" << id << "\"/>";
            out << "</List></PredefinedCombo></KelvaneX30>";
            return file;
        },
        [](fs::path& file) {
            KeyboardConfiguration c;
            c.buildKeyCatalogue();
            c.clearConfiguration();
            const bool loaded = loadProfile(c, file).ok;
            fs::remove(file);
            // IDs beyond the per-list cap are passed over; 3 and 65535 are kept.
            const int n = c.predefinedCombos.count();
            return loaded && n <= KeyEventList::kMaxXmlItems && n >= 4 && c.predefinedCombos.items()[3] == "3";
        }));
}

struct Counting final : CKeyboardUtil {
    bool writeReport(const std::uint8_t*, int) override { return ++reports, true; }
    bool readReport(std::uint8_t*, int*, int) override { return false; }
    long reports = 0;
};

TEST(InputLimits, HundredMegabyteHexImage) {
    constexpr std::size_t kSize = 100 * 1024 * 1024;
    report("a 100 MB firmware image, valid", runLimited<std::string>(
        [] {
            // 16-byte data records (each line 45 bytes) and the end-of-file record.
            std::string text;
            text.reserve(kSize + 64);
            const char* line = ":10000000000102030405060708090A0B0C0D0E0F78\r\n";
            while (text.size() + 45 < kSize) text += line;
            return text + ":00000001FF\r\n";
        },
        [](std::string& text) {
            const HexImageCheck check = validateHexImage(text);
            Counting keyboard;
            CVelaHWI hwi;
            return check.ok() && downloadFirmware(keyboard, text, nullptr) && keyboard.reports == check.records;
        }));
    report("a 100 MB firmware image, one line", runLimited<std::string>(
        [] { return ":" + std::string(kSize, '0'); },
        [](std::string& text) { return validateHexImage(text).error == HexError::LengthMismatch; }));
    report("a 100 MB firmware image, bad at the end", runLimited<std::string>(
        [] {
            std::string text;
            text.reserve(kSize + 64);
            while (text.size() + 45 < kSize) text += ":10000000000102030405060708090A0B0C0D0E0F78\n";
            return text + ":0000000100\n";
        },
        [](std::string& text) {
            Counting keyboard;
            const HexImageCheck check = validateHexImage(text);
            // Refused before a single report goes out.
            return check.error == HexError::BadChecksum && !downloadFirmware(keyboard, text, nullptr) &&
                   keyboard.reports == 0;
        }));
}

}  // namespace
