// kx30-soak: thousands of checked writes against the real emulator process, each with faults
// struck at report numbers drawn from a seed, through kx30ctl (`ctl`) or through the program's
// WriteKeys jobs driven without their windows (`jobs`).
//
//   kx30-soak ctl|jobs [--cycles N] [--seed S] [--first K] [--profiles P] [--verbose]
//
// Every cycle starts the emulator on a state file that holds one configuration (the old one),
// writes another (the new one) with one or two one-shot faults armed, and then reads what the
// keyboard holds over a connection of its own. It holds the old or the new configuration
// completely, or the user was told that it may hold part of the new one: never a mix said
// nowhere, never "done" without the new configuration, never a restore said done without the
// old one, never a hang. A cycle is drawn from the seed and its number alone, so
// `--first K --cycles 1` replays cycle K. Exit 0 when every cycle kept to that, 1 otherwise.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KeyboardSnapshot.h"
#include "SoakProfiles.h"
#include "model/ITransferWindow.h"
#include "model/Profile.h"
#include "tests/support/EmulatorProcess.h"
#include "tests/tools/CtlRunner.h"
#include "transfer/jobs/TransferJobs.h"
#include "transfer/jobs/VerifiedWrite.h"
#include "transfer/jobs/Verify.h"

namespace {

using namespace std::chrono_literals;
using kx30test::EmulatorProcess;
using soak::KeyboardSnapshot;

enum class Path { Ctl, Jobs };

struct Settings {
    Path path = Path::Ctl;
    long cycles = 100;
    long first = 0;
    std::uint64_t seed = 1;
    int profiles = 4;
    bool verbose = false;
};

// The one-shot faults of the emulator, and the user's cancel (the jobs only).
enum class FaultKind { Unplug, HangUp, Silent, LoseReport, CorruptReport, LoseAnswer, CorruptAnswer, Cancel };
constexpr FaultKind kEmulatorFaults[] = {FaultKind::Unplug,        FaultKind::HangUp,     FaultKind::Silent,
                                         FaultKind::LoseReport,    FaultKind::CorruptReport,
                                         FaultKind::LoseAnswer,    FaultKind::CorruptAnswer};

const char* faultName(FaultKind k) {
    switch (k) {
    case FaultKind::Unplug: return "disconnect-after";
    case FaultKind::HangUp: return "hang-up-at";
    case FaultKind::Silent: return "silent-from";
    case FaultKind::LoseReport: return "lose-report";
    case FaultKind::CorruptReport: return "corrupt-report";
    case FaultKind::LoseAnswer: return "lose-answer";
    case FaultKind::CorruptAnswer: return "corrupt-answer";
    case FaultKind::Cancel: return "cancel";
    }
    return "?";
}

bool onAnswers(FaultKind k) { return k == FaultKind::LoseAnswer || k == FaultKind::CorruptAnswer; }
bool withByte(FaultKind k) { return k == FaultKind::CorruptReport || k == FaultKind::CorruptAnswer; }

struct Fault {
    FaultKind kind;
    long index = 0;  // report number, or for Cancel the progress value (1..150) that cancels
    int byte = 0;
};

// What the keyboard was found to hold.
enum class Held { Old, New, Mix, Unreadable };
const char* heldName(Held h) {
    switch (h) {
    case Held::Old: return "old";
    case Held::New: return "new";
    case Held::Mix: return "mix";
    case Held::Unreadable: return "unreadable";
    }
    return "?";
}

// What the user was told the write came to.
enum class Told {
    Done,            // written and checked
    NothingWritten,  // refused before anything was sent: the old configuration
    MayBePartial,    // the keyboard may hold part of the new configuration (or it differs)
};

struct Counts {
    long cycles = 0;
    std::map<std::string, long> planned, struck;
    std::map<std::string, long> outcomes;  // "told ... / held ..."
    std::map<std::string, long> restores;
    std::map<std::string, long> findings;
    long failures = 0;
};

class Soak {
public:
    explicit Soak(Settings settings) : s_(settings) {}
    bool calibrate();
    void runCycle(long cycle);
    const Counts& counts() const { return counts_; }
    void printCounts() const;

private:
    struct Profile {
        std::unique_ptr<KeyboardConfiguration> configuration;
        std::string file;
        std::string state;  // the emulator's state file holding it
        KeyboardSnapshot held;
    };

    std::vector<Fault> drawFaults(std::mt19937_64& rng, int oldIndex, int newIndex) const;
    bool armEmulator(const Profile& old, const std::vector<Fault>& faults);
    Held classify(const KeyboardSnapshot* snapshot, const KeyboardSnapshot& oldHeld,
                  const KeyboardSnapshot& newHeld) const;
    void fail(long cycle, const std::string& what);
    void note(const std::string& finding, long cycle, const std::string& what);
    void countStruck();
    // One write through each way, the restore it leads to, and the checks after each.
    void cycleCtl(long cycle, const Profile& old, const Profile& wanted);
    void cycleJobs(long cycle, const Profile& old, const Profile& wanted, const std::vector<Fault>& faults,
                   std::mt19937_64& rng);
    void checkAfterWrite(long cycle, Told told, const std::string& toldText, const KeyboardSnapshot& oldHeld,
                         const KeyboardSnapshot& newHeld);
    void checkFlash(long cycle, std::optional<Held> expected, const KeyboardSnapshot& oldHeld,
                    const KeyboardSnapshot& newHeld);

    Settings s_;
    Counts counts_;
    EmulatorProcess emulator_;
    std::vector<Profile> profiles_;
    std::string dir_;
    std::set<std::string> counted_;  // event files already counted
    Held lastMemory_ = Held::Unreadable;  // what the latest read of the memory found
};

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the keyboard must hold after the user was told `told`; nothing when it may hold anything.
std::optional<Held> expectedAfter(Told told) {
    std::optional<Held> held;
    if (told == Told::Done) held = Held::New;
    if (told == Told::NothingWritten) held = Held::Old;
    return held;
}

// kx30ctl runs with a generous limit: one that takes longer has hung.
kx30test::CtlRunOptions ctlOptions() {
    kx30test::CtlRunOptions options;
    options.timeout = std::chrono::milliseconds(60000);
    return options;
}

JobOptions noWaits() {
    JobOptions options;
    options.keySettle = 0ms;
    options.lightSettle = 0ms;
    return options;
}

// The library's device on the emulator KELVANE_X30_EMULATOR names, with short reads: a
// keyboard gone silent costs the soak a fraction of a second, not two.
bool openDevice(CVelaHWI& device) {
    if (!device.__createDev()) return false;
    device.setReadTimeout(200);
    return true;
}

bool Soak::calibrate() {
    if (!emulator_.start({.args = {}, .useStateFile = true})) {
        std::fprintf(stderr, "kx30-soak: %s\n", emulator_.error().c_str());
        return false;
    }
    dir_ = emulator_.tempDir();
    for (int p = 0; p < s_.profiles; ++p) {
        Profile profile;
        profile.configuration = soak::soakProfile(s_.seed, p);
        profile.file = dir_ + "/profile-" + std::to_string(p) + ".pro";
        if (!saveProfile(*profile.configuration, profile.file).ok) return false;
        // Written once without faults: what the keyboard holds of it, and its state file.
        emulator_.stop();
        std::filesystem::remove(emulator_.stateFile());
        if (!emulator_.start({.args = {}, .useStateFile = true})) return false;
        {
            auto program = soak::soakProfile(s_.seed, p);
            if (!openDevice(program->device) ||
                !sendKeySettings(program->device, *program, nullptr, noWaits()).ok() ||
                !sendBacklightAreas(program->device, *program, noWaits()).ok()) {
                std::fprintf(stderr, "kx30-soak: profile %d could not be written without faults\n", p);
                return false;
            }
            auto readBack = makeScratchConfiguration();
            if (!receiveConfiguration(program->device, *readBack, nullptr, noWaits()).ok() ||
                !compareAsKeyboardSees(*program, *readBack).matches()) {
                std::fprintf(stderr, "kx30-soak: profile %d does not read back as written\n", p);
                return false;
            }
        }
        auto held = soak::readSnapshot(emulator_.address(), 2000ms);
        if (!held) return false;
        profile.held = *held;
        emulator_.stop();
        profile.state = readText(emulator_.stateFile());
        profiles_.push_back(std::move(profile));
    }
    for (int a = 0; a < s_.profiles; ++a)
        for (int b = a + 1; b < s_.profiles; ++b)
            if (soak::sameKeys(profiles_[a].held, profiles_[b].held)) {
                std::fprintf(stderr, "kx30-soak: profiles %d and %d hold the same keys\n", a, b);
                return false;
            }
    return true;
}

std::vector<Fault> Soak::drawFaults(std::mt19937_64& rng, int oldIndex, int newIndex) const {
    const auto below = [&rng](long n) { return static_cast<long>(rng() % static_cast<std::uint64_t>(std::max(n, 1L))); };
    // Reports of the whole exchange, the restore of the old configuration included, so that a
    // fault may strike anywhere in it.
    const long oldAnswer = profiles_[static_cast<std::size_t>(oldIndex)].held.keyAnswerReports();
    const long newAnswer = profiles_[static_cast<std::size_t>(newIndex)].held.keyAnswerReports();
    long hostReports = 0, keyboardReports = 0;
    if (s_.path == Path::Ctl) {
        // The backup read twice (2 x 2 requests), key write, light write (3), read-back (2);
        // the restore (kx30ctl write --no-backup) likewise without the backup.
        hostReports = 4 + (newAnswer + 1) + 3 + 2 + (oldAnswer + 1) + 3 + 2;
        keyboardReports = 2 * (oldAnswer + 2) + (newAnswer + 2) + (oldAnswer + 2);
    } else {
        // The restore point read twice (2), key write, read-back (1); the restore's key write
        // and read-back.
        hostReports = 2 + (newAnswer + 1) + 1 + (oldAnswer + 1) + 1;
        keyboardReports = 2 * oldAnswer + newAnswer + oldAnswer;
    }
    std::vector<Fault> faults;
    const long roll = below(10);
    const int wanted = roll == 0 ? 0 : roll < 8 ? 1 : 2;
    std::vector<FaultKind> kinds(std::begin(kEmulatorFaults), std::end(kEmulatorFaults));
    if (s_.path == Path::Jobs) kinds.push_back(FaultKind::Cancel);
    while (static_cast<int>(faults.size()) < wanted) {
        const FaultKind kind = kinds[static_cast<std::size_t>(below(static_cast<long>(kinds.size())))];
        bool taken = false;
        for (const Fault& f : faults) taken = taken || f.kind == kind;
        if (taken) continue;
        Fault f{kind};
        if (kind == FaultKind::Cancel)
            f.index = 1 + below(150);
        else
            f.index = 1 + below(onAnswers(kind) ? keyboardReports : hostReports);
        // Mostly the bytes that carry a record's header and first codes.
        if (withByte(kind)) f.byte = static_cast<int>(below(10) < 7 ? below(16) : below(64));
        faults.push_back(f);
    }
    return faults;
}

bool Soak::armEmulator(const Profile& old, const std::vector<Fault>& faults) {
    emulator_.stop();
    if (!writeText(emulator_.stateFile(), old.state)) return false;
    std::vector<std::string> args;
    for (const Fault& f : faults) {
        if (f.kind == FaultKind::Cancel) continue;
        args.push_back(std::string("--") + faultName(f.kind));
        args.push_back(std::to_string(f.index) + (withByte(f.kind) ? ":" + std::to_string(f.byte) : ""));
        ++counts_.planned[faultName(f.kind)];
    }
    return emulator_.start({.args = args, .useStateFile = true});
}

void Soak::countStruck() {
    static const std::map<std::string, std::string> kEvents = {
        {"fault hang-up ", "hang-up-at"},         {"fault silent ", "silent-from"},
        {"fault lost-report ", "lose-report"},    {"fault corrupted-report ", "corrupt-report"},
        {"fault lost-answer ", "lose-answer"},    {"fault corrupted-answer ", "corrupt-answer"},
        {"disconnected", "disconnect-after"}};
    // Every emulator process of the cycle left its events in a file of its own (see
    // EmulatorProcess), the ones restarted after an unplug included; each is counted once.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("events-") || counted_.contains(name)) continue;
        counted_.insert(name);
        std::istringstream lines(readText(entry.path().string()));
        for (std::string line; std::getline(lines, line);)
            for (const auto& [prefix, fault] : kEvents)
                if (line.starts_with(prefix)) ++counts_.struck[fault];
        // A finished process's file is not needed again.
        if (!emulator_.running()) std::filesystem::remove(entry.path());
    }
}

Held Soak::classify(const KeyboardSnapshot* snapshot, const KeyboardSnapshot& oldHeld,
                    const KeyboardSnapshot& newHeld) const {
    if (!snapshot) return Held::Unreadable;
    const bool oldKeys = soak::sameKeys(*snapshot, oldHeld), newKeys = soak::sameKeys(*snapshot, newHeld);
    if (oldKeys && snapshot->lights == oldHeld.lights) return Held::Old;
    if (newKeys && snapshot->lights == newHeld.lights) return Held::New;
    return Held::Mix;
}

void Soak::fail(long cycle, const std::string& what) {
    ++counts_.failures;
    std::printf("FAIL cycle %ld: %s\n  replay: scripts/soak %s --seed %llu --first %ld --cycles 1 --verbose\n", cycle,
                what.c_str(), s_.path == Path::Ctl ? "ctl" : "jobs", static_cast<unsigned long long>(s_.seed), cycle);
    std::fflush(stdout);
}

void Soak::note(const std::string& finding, long cycle, const std::string& what) {
    if (counts_.findings[finding]++ < 3)
        std::printf("note cycle %ld: %s: %s\n", cycle, finding.c_str(), what.c_str());
}

void Soak::checkAfterWrite(long cycle, Told told, const std::string& toldText, const KeyboardSnapshot& oldHeld,
                           const KeyboardSnapshot& newHeld) {
    const std::optional<KeyboardSnapshot> now = soak::readUnspoiled(emulator_);
    const Held held = classify(now ? &*now : nullptr, oldHeld, newHeld);
    lastMemory_ = held;
    ++counts_.outcomes[toldText + " / held " + heldName(held)];
    if (held == Held::Unreadable) {
        fail(cycle, "the keyboard could not be read after the write (" + toldText + ")");
        return;
    }
    const std::string where = now ? soak::firstKeyDifference(*now, held == Held::Mix ? newHeld : oldHeld) : "";
    if (s_.verbose && now && held == Held::Mix)
        std::printf("  held, then the new record there:\n%s\n", soak::firstKeyDifferenceBytes(*now, newHeld).c_str());
    if (held == Held::New && !soak::sameMarkers(*now, newHeld))
        note("a timed macro's step marker stored corrupted, which no read-back can see", cycle,
             "told " + toldText + "\n" + soak::firstKeyDifferenceBytes(*now, newHeld));
    if (told == Told::Done && held != Held::New)
        fail(cycle, "told " + toldText + ", but the keyboard holds the " + heldName(held) + " configuration" +
                        (where.empty() ? " (the backlight differs)" : " (first at " + where + ")"));
    if (told == Told::NothingWritten && held != Held::Old)
        fail(cycle, "told " + toldText + ", but the keyboard holds the " + heldName(held) + " configuration");
}

void Soak::checkFlash(long cycle, std::optional<Held> expected, const KeyboardSnapshot& oldHeld,
                      const KeyboardSnapshot& newHeld) {
    // Unplugged and plugged in again: what its state file kept.
    emulator_.stop();
    countStruck();
    if (!emulator_.start({.args = {}, .useStateFile = true})) {
        fail(cycle, "the emulator did not start again on its state file: " + emulator_.error());
        return;
    }
    const std::optional<KeyboardSnapshot> kept = soak::readSnapshot(emulator_.address(), 2000ms);
    const Held held = classify(kept ? &*kept : nullptr, oldHeld, newHeld);
    if (held == Held::Unreadable) fail(cycle, "the keyboard could not be read after a restart");
    // Told done, and the memory held it, but the state file did not keep it.
    if (expected && lastMemory_ == *expected && held != *expected)
        note("told done and held in memory, but the state file keeps another configuration", cycle,
             std::string("memory held the ") + heldName(*expected) + " configuration, the state file the " +
                 heldName(held) + " one");
}

void Soak::cycleCtl(long cycle, const Profile& old, const Profile& wanted) {
    const std::string backup = dir_ + "/backup.pro";
    std::filesystem::remove(backup);
    const kx30test::CtlRun run =
        kx30test::runCtl({"write", wanted.file, "--backup", backup}, ctlOptions());
    if (s_.verbose)
        std::printf("  kx30ctl write: exit %d\n%s%s", run.exitCode, run.out.c_str(), run.err.c_str());
    Told told = Told::MayBePartial;
    std::string toldText;
    switch (run.exitCode) {
    case 0: told = Told::Done; toldText = "exit 0 (checked)"; break;
    case 5: toldText = "exit 5 (differs)"; break;
    case 3: told = Told::NothingWritten; toldText = "exit 3 (no keyboard)"; break;
    case 1:
        if (run.err.find("nothing was written") != std::string::npos) {
            told = Told::NothingWritten;
            toldText = "exit 1 (nothing written)";
        } else {
            toldText = run.err.find("reading it back") != std::string::npos ? "exit 1 (sent, not checked)"
                                                                           : "exit 1 (sending failed)";
        }
        break;
    default:
        fail(cycle, "kx30ctl write ended with " + std::to_string(run.exitCode) +
                        (run.exitCode < 0 ? " (it hung or crashed)" : "") + ": " + run.err);
        return;
    }
    checkAfterWrite(cycle, told, toldText, old.held, wanted.held);

    // A backup kx30ctl says it saved holds what the keyboard held.
    const bool backupSaved = run.out.find("Saved the keyboard's previous configuration to") != std::string::npos;
    if (backupSaved) {
        auto loaded = makeScratchConfiguration();
        if (!loadProfile(*loaded, backup).ok)
            fail(cycle, "the backup kx30ctl saved cannot be read");
        else if (const VerifyReport r = compareAsKeyboardSees(*old.configuration, *loaded); !r.matches())
            fail(cycle, "the backup differs from what the keyboard held: " + describeDifferences(r).front());
    }

    std::optional<Held> expected = expectedAfter(told);
    if (told == Told::MayBePartial) {
        if (!backupSaved) {
            fail(cycle, "kx30ctl told " + toldText + " but saved no backup to restore");
        } else {
            // What kx30ctl tells the user to do; the faults not struck yet may strike here.
            std::string restore = "failed 3 times";
            for (int attempt = 0; attempt < 3; ++attempt) {
                const kx30test::CtlRun back = kx30test::runCtl({"write", backup, "--no-backup"},
                                                              ctlOptions());
                if (back.exitCode < 0 || back.exitCode == 2 || back.exitCode == 4 || back.exitCode > 5) {
                    fail(cycle, "the restore ended with " + std::to_string(back.exitCode) + ": " + back.err);
                    return;
                }
                if (back.exitCode != 0) {
                    // Unplugged during the restore (or before it: "no keyboard found"): the
                    // user plugs it in again.
                    emulator_.events();
                    if (!emulator_.running() && !emulator_.start({.args = {}, .useStateFile = true})) {
                        fail(cycle, "the emulator did not start again: " + emulator_.error());
                        return;
                    }
                    continue;
                }
                restore = attempt == 0 ? "done" : "done on a later attempt";
                const auto now = soak::readUnspoiled(emulator_);
                lastMemory_ = classify(now ? &*now : nullptr, old.held, wanted.held);
                if (lastMemory_ != Held::Old)
                    fail(cycle, "kx30ctl checked the restore, but the keyboard does not hold the old configuration");
                expected = Held::Old;
                break;
            }
            ++counts_.restores[restore];
        }
    }
    checkFlash(cycle, expected, old.held, wanted.held);
}

// Cancels the job it watches once the progress bar has reached a value, as a user closing the
// progress window then would.
class CancelAt final : public ITransferWindow {
public:
    CancelAt(long at, std::atomic<bool>& cancel) : at_(at), cancel_(cancel) {}
    void postTransferProgress(int value) noexcept override {
        if (at_ > 0 && value >= at_) cancel_.store(true);
    }
    void postTransferFinished(int) noexcept override {}

private:
    long at_;
    std::atomic<bool>& cancel_;
};

void Soak::cycleJobs(long cycle, const Profile& old, const Profile& wanted, const std::vector<Fault>& faults,
                     std::mt19937_64& rng) {
    // The program's configuration, holding the new keys and the old backlight (WriteKeys
    // writes keys only).
    auto program = soak::soakProfile(s_.seed, static_cast<int>(&wanted - profiles_.data()));
    KeyboardSnapshot newHeld = wanted.held;
    newHeld.lights = old.held.lights;
    if (!openDevice(program->device)) {
        fail(cycle, "the library could not open the emulator");
        return;
    }
    std::atomic<bool> cancel{false}, writeBegun{false};
    long cancelAt = 0;
    for (const Fault& f : faults)
        if (f.kind == FaultKind::Cancel) cancelAt = f.index;
    if (cancelAt) ++counts_.planned["cancel"];

    // As runWriteKeysCommand: the restore point, the question, the checked write.
    std::shared_ptr<KeyboardConfiguration> restorePoint = makeScratchConfiguration();
    const JobResult read = readRestorePoint(*program, *restorePoint, noWaits());
    Told told = Told::MayBePartial;
    std::string toldText;
    KeyWriteEnd end = KeyWriteEnd::CancelledUnsent;
    bool asked = false;
    if (!read.ok()) {
        // "Write without a restore point?" Half the users say no.
        restorePoint.reset();
        asked = true;
        if (rng() % 2 == 0) {
            told = Told::NothingWritten;
            toldText = "no restore point, not written";
        }
    } else if (const VerifyReport r = compareAsKeyboardSees(*old.configuration, *restorePoint, CompareAreas::No);
               !r.matches()) {
        fail(cycle, "the restore point differs from what the keyboard held: " + describeDifferences(r).front());
    }
    if (toldText.empty()) {
        CancelAt window(cancelAt, cancel);
        program->transferWindow = &window;
        JobOptions options = noWaits();
        options.cancel = &cancel;
        options.writeBegun = &writeBegun;
        auto readBack = makeScratchConfiguration();
        const CheckedWrite checked = writeCheckedKeys(*program, *readBack, options);
        program->transferWindow = nullptr;
        const bool cancelled = cancel.load();
        if (cancelled) ++counts_.struck["cancel"];
        end = keyWriteEnd(cancelled ? CheckedWrite{} : checked, cancelled, writeBegun.load());
        switch (end) {
        case KeyWriteEnd::Checked: told = Told::Done; toldText = "OK!"; break;
        case KeyWriteEnd::CancelledUnsent: told = Told::NothingWritten; toldText = "cancelled, nothing sent"; break;
        case KeyWriteEnd::Differs: toldText = "keys differ"; break;
        case KeyWriteEnd::SendFailed: toldText = "transfer failed"; break;
        case KeyWriteEnd::NotChecked: toldText = "written, not checked"; break;
        case KeyWriteEnd::CancelledSending: toldText = "cancelled while writing"; break;
        case KeyWriteEnd::Refused:
            fail(cycle, "a key of the soak's profile was refused");
            return;
        }
        if (asked) toldText += " (without a restore point)";
    }
    checkAfterWrite(cycle, told, toldText, old.held, newHeld);

    std::optional<Held> expected = expectedAfter(told);
    // The program offers the restore point after keys that differ and after a cancel during
    // the write; the user takes it.
    if (restorePoint && (end == KeyWriteEnd::Differs || end == KeyWriteEnd::CancelledSending)) {
        const JobResult back = writeBackKeys(*program, *restorePoint, noWaits());
        ++counts_.restores[back.ok() ? "said done" : "said failed"];
        if (back.ok()) {
            // "The keyboard holds its previous keys again."
            const auto now = soak::readUnspoiled(emulator_);
            const Held held = classify(now ? &*now : nullptr, old.held, newHeld);
            lastMemory_ = held;
            if (held != Held::Old)
                fail(cycle, std::string("the restore was said done, but the keyboard holds the ") + heldName(held) +
                                " configuration" +
                                (now ? " (first at " + soak::firstKeyDifference(*now, old.held) + ")" : ""));
            expected = Held::Old;
        } else {
            expected.reset();
        }
    }
    program->device.__closeDev();
    checkFlash(cycle, expected, old.held, newHeld);
}

void Soak::runCycle(long cycle) {
    std::mt19937_64 rng(soak::mixSeed(s_.seed, static_cast<std::uint64_t>(cycle)));
    const int oldIndex = static_cast<int>(rng() % static_cast<std::uint64_t>(s_.profiles));
    const int newIndex =
        (oldIndex + 1 + static_cast<int>(rng() % static_cast<std::uint64_t>(s_.profiles - 1))) % s_.profiles;
    const std::vector<Fault> faults = drawFaults(rng, oldIndex, newIndex);
    if (s_.verbose) {
        std::printf("cycle %ld: profile %d -> %d, faults:", cycle, oldIndex, newIndex);
        for (const Fault& f : faults)
            std::printf(" %s %ld%s", faultName(f.kind), f.index, withByte(f.kind) ? (":" + std::to_string(f.byte)).c_str() : "");
        std::printf("%s\n", faults.empty() ? " none" : "");
    }
    ++counts_.cycles;
    const Profile& old = profiles_[static_cast<std::size_t>(oldIndex)];
    const Profile& wanted = profiles_[static_cast<std::size_t>(newIndex)];
    if (!armEmulator(old, faults)) {
        fail(cycle, "the emulator did not start: " + emulator_.error());
        return;
    }
    if (s_.path == Path::Ctl)
        cycleCtl(cycle, old, wanted);
    else
        cycleJobs(cycle, old, wanted, faults, rng);
    std::fflush(stdout);
}

void printTable(const char* title, const std::map<std::string, long>& table) {
    std::printf("%s\n", title);
    for (const auto& [name, count] : table) std::printf("  %-58s %ld\n", name.c_str(), count);
}

void Soak::printCounts() const {
    std::printf("\n%s soak, seed %llu: %ld cycles, %ld failures\n", s_.path == Path::Ctl ? "kx30ctl" : "jobs",
                static_cast<unsigned long long>(s_.seed), counts_.cycles, counts_.failures);
    printTable("faults armed:", counts_.planned);
    printTable("faults that struck:", counts_.struck);
    printTable("outcomes (what the user was told / what the keyboard held):", counts_.outcomes);
    printTable("restores of the old configuration:", counts_.restores);
    printTable("findings:", counts_.findings);
}

bool parse(int argc, char** argv, Settings& s) {
    if (argc < 2) return false;
    const std::string path = argv[1];
    if (path == "ctl") s.path = Path::Ctl;
    else if (path == "jobs") s.path = Path::Jobs;
    else return false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--verbose") s.verbose = true;
        else if (a == "--cycles" && hasValue) s.cycles = std::atol(argv[++i]);
        else if (a == "--first" && hasValue) s.first = std::atol(argv[++i]);
        else if (a == "--seed" && hasValue) s.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--profiles" && hasValue) s.profiles = std::atoi(argv[++i]);
        else return false;
    }
    return s.cycles >= 0 && s.first >= 0 && s.profiles >= 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr, "usage: kx30-soak ctl|jobs [--cycles N] [--seed S] [--first K] [--profiles P] [--verbose]\n");
        return 2;
    }
    std::printf("kx30-soak %s: seed %llu, cycles %ld..%ld\n", argc > 1 ? argv[1] : "",
                static_cast<unsigned long long>(settings.seed), settings.first, settings.first + settings.cycles - 1);
    std::fflush(stdout);
    Soak soak(settings);
    if (!soak.calibrate()) {
        std::fprintf(stderr, "kx30-soak: the profiles could not be written without faults\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    for (long cycle = settings.first; cycle < settings.first + settings.cycles; ++cycle) {
        soak.runCycle(cycle);
        // A line now and then, so that a long run shows it is alive.
        if (const long done = cycle - settings.first + 1; done % 500 == 0 && done < settings.cycles) {
            const std::chrono::duration<double> so = std::chrono::steady_clock::now() - start;
            std::printf("... %ld cycles, %ld failures, %.0f s\n", done, soak.counts().failures, so.count());
            std::fflush(stdout);
        }
    }
    soak.printCounts();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("took %.1f s\n", took.count());
    return soak.counts().failures == 0 ? 0 : 1;
}
