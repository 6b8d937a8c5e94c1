#include "CtlCommands.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ProgressBar.h"
#include "hwi/Discovery.h"
#include "hwi/HexImage.h"
#include "model/KeyboardConfiguration.h"
#include "model/Profile.h"
#include "transfer/jobs/FirmwareFile.h"
#include "transfer/jobs/KeyRefusal.h"
#include "transfer/jobs/KeyboardAccessText.h"
#include "transfer/jobs/TransferJobs.h"
#include "transfer/jobs/VerifiedWrite.h"
#include "transfer/jobs/Verify.h"

#ifndef KX30CTL_VERSION
#define KX30CTL_VERSION "unknown"
#endif

namespace kx30ctl {

namespace {

void error(const std::string& message) { std::fprintf(stderr, "kx30ctl: %s\n", message.c_str()); }

// The keyboard needs no pauses after a transfer here: the next request waits for its answer.
JobOptions noWaits() {
    JobOptions options;
    options.keySettle = std::chrono::milliseconds(0);
    options.lightSettle = std::chrono::milliseconds(0);
    return options;
}

// Opens the keyboard of `configuration`; on failure says why and returns the exit code.
int openKeyboard(KeyboardConfiguration& configuration) {
    if (configuration.device.__createDev()) return kExitOk;
    const std::vector<KeyboardAccessReport> reports = probeKeyboards();
    for (const KeyboardAccessReport& r : reports) {
        if (r.access != KeyboardAccess::PermissionDenied) continue;
        error(permissionProblemText(r, KeyboardConfiguration::kEnglish));
        return kExitPermission;
    }
    for (const KeyboardAccessReport& r : reports) {
        error("the keyboard at " + shownPath(r.device) + " could not be opened: " +
              describeKeyboardAccess(r.access));
        return kExitFailed;
    }
    error(noKeyboardText());
    return kExitNoKeyboard;
}

std::string jobFailure(const JobResult& result) {
    switch (result.status) {
    case JobStatus::Ok: return "done";
    case JobStatus::Cancelled: return "cancelled";
    case JobStatus::KeyRefused:
        return "level " + std::to_string(result.level + 1) + " key " + std::to_string(result.key) +
               " does not fit a key record";
    case JobStatus::PrepareFailed: return "the library could not empty its key store";
    case JobStatus::KeyWriteFailed: return "sending the key settings to the keyboard failed";
    case JobStatus::KeyReadFailed: return "the keyboard did not send its key settings";
    case JobStatus::LightReadFailed: return "the keyboard did not send its backlight colours";
    case JobStatus::LightWriteFailed: return "sending the backlight colours to the keyboard failed";
    case JobStatus::KeysDiffer: return "the keyboard does not hold the keys that were sent";
    }
    return "failed";
}

// "keys.pro: level 1 key 3 does not fit a key record: keyboard code 300 is outside 0 to 255;
// nothing was written".
std::string refusedKeyText(const std::string& path, const KeyRefusal& refusal) {
    return path + ": " + jobFailure(JobResult{JobStatus::KeyRefused, refusal.level, refusal.key}) + ": " +
           describeRefusal(refusal) + "; nothing was written";
}

// Arguments and the paths printed are UTF-8 on every platform (main makes them so); the
// file system gets them as paths, which on Windows are wide.
std::filesystem::path fromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Loads a profile for writing or comparing; says why it is refused.
int loadWanted(KeyboardConfiguration& configuration, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fromUtf8(path), ec)) {
        error(path + ": " + (std::filesystem::exists(fromUtf8(path), ec) ? "not a regular file" : "no such file"));
        return kExitBadInput;
    }
    const ProfileResult loaded = loadProfile(configuration, fromUtf8(path));
    if (!loaded.ok) {
        error(path + ": not a valid profile: " + loaded.message);
        return kExitBadInput;
    }
    return kExitOk;
}

// Prints every difference on stdout; true when there were none.
bool printDifferences(const VerifyReport& report) {
    for (const std::string& line : describeDifferences(report)) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return report.matches();
}

// "1 key", "3 keys and 1 backlight area".
std::string differenceCount(const VerifyReport& report) {
    std::string text = std::to_string(report.keys.size()) + (report.keys.size() == 1 ? " key" : " keys");
    if (!report.areas.empty())
        text += " and " + std::to_string(report.areas.size()) +
                (report.areas.size() == 1 ? " backlight area" : " backlight areas");
    return text;
}

int commandList() {
    const std::vector<KeyboardAccessReport> reports = probeKeyboards();
    for (const KeyboardAccessReport& r : reports) {
        std::printf("%s\tinterface %d\t%s\t%s\n", shownPath(r.device).c_str(),
                    r.device.interfaceNumber, r.device.emulator ? "emulator" : "keyboard",
                    describeKeyboardAccess(r.access));
    }
    // An empty list is a list: said on stdout, and no error.
    if (reports.empty()) {
        std::string none = noKeyboardText();
        none[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(none[0])));
        std::printf("%s\n", none.c_str());
    }
    return kExitOk;
}

int commandVersion() {
    std::printf("kx30ctl %s\n", KX30CTL_VERSION);
    std::fflush(stdout);
    auto keyboard = makeScratchConfiguration();
    if (int rc = openKeyboard(*keyboard); rc != kExitOk) return rc;
    wchar_t text[64] = {};
    if (!keyboard->device.ReadKeyboardVersion(text)) {
        error("the keyboard did not answer the version request");
        return kExitFailed;
    }
    std::printf("firmware %ls\n", text);
    return kExitOk;
}

int commandRead(const std::string& path) {
    auto keyboard = makeScratchConfiguration();
    if (int rc = openKeyboard(*keyboard); rc != kExitOk) return rc;
    const JobResult read = readConfiguration(*keyboard, noWaits());
    if (!read.ok()) {
        error("reading the keyboard failed: " + jobFailure(read) + "; " + path + " was not written");
        return kExitFailed;
    }
    const ProfileResult saved = saveProfile(*keyboard, fromUtf8(path));
    if (!saved.ok) {
        error("could not save " + path + ": " + saved.message);
        return kExitFailed;
    }
    std::printf("Saved the keyboard's configuration to %s\n", path.c_str());
    return kExitOk;
}

int commandWrite(const Invocation& inv) {
    const std::string& path = inv.operands[0];
    auto wanted = makeScratchConfiguration();
    if (int rc = loadWanted(*wanted, path); rc != kExitOk) return rc;

    // A key the keyboard cannot store: said before the keyboard is touched or a backup made.
    if (const std::optional<KeyRefusal> refused = firstRefusedKey(*wanted)) {
        error(refusedKeyText(path, *refused));
        return kExitBadInput;
    }

    std::string requested;
    std::string backup;
    if (!inv.noBackup) {
        requested = inv.backup ? *inv.backup : defaultBackupPath(path);
        // The backup would replace the very profile about to be written.
        std::error_code ec;
        if (std::filesystem::weakly_canonical(fromUtf8(requested), ec) ==
            std::filesystem::weakly_canonical(fromUtf8(path), ec)) {
            error("the backup " + requested + " would replace the profile itself; choose another file");
            return kExitUsage;
        }
        // An earlier backup (the keyboard's keys before an earlier write) is kept.
        backup = unusedBackupPath(requested, [](const std::string& candidate) {
            std::error_code exists;
            return std::filesystem::exists(fromUtf8(candidate), exists) || exists;
        });
        if (backup.empty()) {
            error("every name for the backup beside " + requested + " is taken; choose one with --backup FILE");
            return kExitUsage;
        }
    }

    // This configuration holds the keyboard; the check reads back into its settings.
    auto keyboard = makeScratchConfiguration();
    if (int rc = openKeyboard(*keyboard); rc != kExitOk) return rc;

    if (!inv.noBackup) {
        auto previous = makeScratchConfiguration();
        const JobResult before =
            readKeyboardTwice(keyboard->device, *previous, WriteParts::KeysAndBacklight, nullptr, noWaits());
        if (!before.ok()) {
            error("could not read the keyboard's current configuration for the backup (" +
                  jobFailure(before) + "); nothing was written. --no-backup writes without one.");
            return kExitFailed;
        }
        if (backup != requested)
            error(requested + " already exists and is kept; the backup goes to " + backup);
        const ProfileResult saved = saveProfile(*previous, fromUtf8(backup));
        if (!saved.ok) {
            error("could not save the backup " + backup + " (" + saved.message +
                  "); nothing was written. Choose another file with --backup FILE.");
            return kExitFailed;
        }
        std::printf("Saved the keyboard's previous configuration to %s\n", backup.c_str());
        std::fflush(stdout);
    }

    // Where the keyboard may hold part of the profile or something else: how to go back.
    const std::string restoreHint =
        backup.empty() ? std::string()
                       : "\nIts previous configuration is in " + backup + "; restore it with: kx30ctl write " + backup;
    const CheckedWrite checked =
        writeAndCheck(keyboard->device, *wanted, *keyboard, WriteParts::KeysAndBacklight, nullptr, noWaits());
    switch (checked.reached) {
    case CheckedWrite::Step::Write:
        if (checked.job.status == JobStatus::KeyRefused) {
            error(refusedKeyText(path, refusalOf(*wanted, checked.job.key, checked.job.level)));
            return kExitBadInput;
        }
        if (checked.job.status == JobStatus::PrepareFailed) {
            error("writing the keys failed: " + jobFailure(checked.job) + "; nothing was written");
            return kExitFailed;
        }
        error((checked.job.status == JobStatus::LightWriteFailed ? "writing the backlight failed: "
                                                                  : "writing the keys failed: ") +
              jobFailure(checked.job) + "; the keyboard may hold part of " + path + "." + restoreHint);
        return kExitFailed;
    case CheckedWrite::Step::ReadBack:
        error("the profile was sent, but reading it back for the check failed: " + jobFailure(checked.job) +
              "; whether the keyboard holds " + path + " is not known." + restoreHint);
        return kExitFailed;
    case CheckedWrite::Step::Compare: break;
    }
    const VerifyReport& report = checked.report;
    if (!printDifferences(report)) {
        error("the keyboard does not hold what was written: it differs from " + path + " in " +
              differenceCount(report) + " (listed above)." + restoreHint);
        return kExitMismatch;
    }
    std::printf("Wrote %s to the keyboard and checked it\n", path.c_str());
    return kExitOk;
}

int commandVerify(const std::string& path) {
    auto wanted = makeScratchConfiguration();
    if (int rc = loadWanted(*wanted, path); rc != kExitOk) return rc;
    auto keyboard = makeScratchConfiguration();
    if (int rc = openKeyboard(*keyboard); rc != kExitOk) return rc;
    const JobResult read = readConfiguration(*keyboard, noWaits());
    if (!read.ok()) {
        error("reading the keyboard failed: " + jobFailure(read));
        return kExitFailed;
    }
    const VerifyReport report = compareAsKeyboardSees(*wanted, *keyboard);
    if (!printDifferences(report)) {
        error("the keyboard differs from " + path + " in " + differenceCount(report));
        return kExitMismatch;
    }
    std::printf("The keyboard holds %s\n", path.c_str());
    return kExitOk;
}

int commandLight(const std::vector<std::string>& operands) {
    // The colours asked for and, after the write, the colours the keyboard holds, each as a
    // backlight block of its own.
    KeyboardConfiguration::Backlight wanted{};
    for (std::size_t area = 0; area < operands.size(); ++area) {
        const auto colour = parseColour(operands[area]);
        if (!colour) {
            error("area " + std::to_string(area + 1) + ": \"" + operands[area] +
                  "\" is not R,G,B with values 0 to 255");
            return kExitUsage;
        }
        std::ranges::copy(*colour, KeyboardConfiguration::areaColour(wanted, static_cast<int>(area) + 1).begin());
    }
    auto keyboard = makeScratchConfiguration();
    if (int rc = openKeyboard(*keyboard); rc != kExitOk) return rc;
    std::ranges::copy(KeyboardConfiguration::areaValues(wanted), keyboard->areaValues().begin());
    const JobResult written = writeBacklightAreas(*keyboard, noWaits());
    if (!written.ok()) {
        error("writing the backlight failed: " + jobFailure(written));
        return kExitFailed;
    }
    std::array<int, KeyboardConfiguration::kAreaValueCount> lightBytes{};
    if (!keyboard->device.readKeyLightFromDev() || !keyboard->device.getKeyboardLightArea(lightBytes.data())) {
        error("the colours were sent, but reading them back for the check failed");
        return kExitFailed;
    }
    KeyboardConfiguration::Backlight held{};
    std::ranges::copy(lightBytes, KeyboardConfiguration::areaValues(held).begin());
    if (held != wanted) {
        for (int area = 1; area <= KeyboardConfiguration::kAreaCount; ++area) {
            AreaDifference d{area, {}, {}};
            std::ranges::copy(KeyboardConfiguration::areaColour(wanted, area), d.wanted.begin());
            std::ranges::copy(KeyboardConfiguration::areaColour(held, area), d.held.begin());
            if (d.wanted != d.held) std::printf("%s\n", describeDifference(d).c_str());
        }
        std::fflush(stdout);
        error("the keyboard does not hold the colours that were sent");
        return kExitMismatch;
    }
    std::printf("Set the backlight areas to %s %s %s %s\n", operands[0].c_str(), operands[1].c_str(),
                operands[2].c_str(), operands[3].c_str());
    return kExitOk;
}

int commandFlash(const std::string& path) {
    FirmwareFile file = readFirmwareFile(path);
    if (!file.ok()) {
        const std::string reason = firmwareProblemReason(file, KeyboardConfiguration::kEnglish);
        error(file.problem == FirmwareFile::Problem::NotAnImage
                  ? path + " line " + std::to_string(file.check.line) + ": " + reason +
                        "; nothing was sent to the keyboard"
                  : path + ": " + reason);
        return kExitBadInput;
    }
    std::string& text = file.text;
    const HexImageCheck& check = file.check;

    auto keyboard = makeScratchConfiguration();
    if (int rc = openKeyboard(*keyboard); rc != kExitOk) return rc;
    bool sent = false;
    {
        ProgressBar bar(stderr, ::isatty(STDERR_FILENO) == 1);
        sent = keyboard->device.WriteFirmwareToKeyboard(text.data(), static_cast<int>(text.size()), &bar);
        bar.finish();
    }
    if (!sent) {
        error("the firmware download failed part way; the keyboard may need the image again");
        return kExitFailed;
    }
    std::printf("Sent %d firmware records. Wait for the keyboard's lights to settle, then unplug and "
                "replug it.\n",
                check.records);
    return kExitOk;
}

}  // namespace

std::string defaultBackupPath(const std::string& profile) {
    std::filesystem::path p = fromUtf8(profile);
    std::u8string extension = p.extension().u8string();
    if (extension.empty()) extension = u8".pro";
    p.replace_filename(p.stem().u8string() + u8"-backup" + extension);
    const std::u8string backup = p.u8string();
    return std::string(backup.begin(), backup.end());
}

std::string unusedBackupPath(const std::string& wanted, const std::function<bool(const std::string&)>& taken) {
    if (!taken(wanted)) return wanted;
    const std::filesystem::path p = fromUtf8(wanted);
    const std::u8string stem = p.stem().u8string();
    const std::u8string extension = p.extension().u8string();
    for (int n = 2; n < 10000; ++n) {
        std::filesystem::path candidate = p;
        const std::string number = "-" + std::to_string(n);
        candidate.replace_filename(stem + std::u8string(number.begin(), number.end()) + extension);
        const std::u8string text = candidate.u8string();
        std::string name(text.begin(), text.end());
        if (!taken(name)) return name;
    }
    return {};
}

int run(const Invocation& inv) {
    switch (inv.action) {
    case Invocation::Action::Version: std::printf("kx30ctl %s\n", KX30CTL_VERSION); return kExitOk;
    case Invocation::Action::Help:
        std::fputs((inv.command ? commandHelp(*inv.command) : overviewHelp()).c_str(), stdout);
        return kExitOk;
    case Invocation::Action::Run: break;
    }
    const std::string_view name = inv.command->name;
    if (name == "list") return commandList();
    if (name == "version") return commandVersion();
    if (name == "read") return commandRead(inv.operands[0]);
    if (name == "write") return commandWrite(inv);
    if (name == "verify") return commandVerify(inv.operands[0]);
    if (name == "light") return commandLight(inv.operands);
    if (name == "flash") return commandFlash(inv.operands[0]);
    return kExitUsage;
}

}  // namespace kx30ctl
