// Arbitrary host reports sent to the emulated keyboard. Whatever it was sent, its memory
// survives being saved and loaded, it answers the key, light and version requests with
// reports the library reads to their end, and what the library read there, written to a
// fresh keyboard and read again, comes back the same.
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "emulator/KeyboardFirmware.h"
#include "emulator/KeyboardMemory.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/KeyStoreChecks.h"
#include "hwi/CVelaHWI.h"

namespace {

constexpr const char* kVersion = "KX30 FW 1.02 (fuzz)";

void checkAnswers(const kx30emu::Outcome& outcome) {
    for (const kx30emu::Report& answer : outcome.reports) FUZZ_CHECK(answer[0] == 0);
}

// The library's transport to an emulated keyboard: each report the library writes is handled
// at once, and the keyboard's answers are what the library reads next.
class EmulatedKeyboard final : public CKeyboardUtil {
public:
    explicit EmulatedKeyboard(kx30emu::KeyboardFirmware& firmware) : firmware_(firmware) {}

    bool writeReport(const std::uint8_t* buffer, int length) override {
        FUZZ_CHECK(buffer != nullptr && length == static_cast<int>(kx30emu::kReportSize));
        kx30emu::Report report{};
        std::memcpy(report.data(), buffer, report.size());
        const kx30emu::Outcome outcome = firmware_.handle(report);
        checkAnswers(outcome);
        answers_.insert(answers_.end(), outcome.reports.begin(), outcome.reports.end());
        return true;
    }
    bool readReport(std::uint8_t* buffer, int* length, int /*timeoutMs*/) override {
        FUZZ_CHECK(buffer != nullptr && length != nullptr && *length >= 1 &&
                   *length <= static_cast<int>(kx30emu::kPayloadSize));
        if (answers_.empty()) return false;  // as a read that timed out
        std::memcpy(buffer, answers_.front().data() + 1, static_cast<std::size_t>(*length));
        answers_.pop_front();
        return true;
    }

private:
    kx30emu::KeyboardFirmware& firmware_;
    std::deque<kx30emu::Report> answers_;
};

std::unique_ptr<CKeyboardUtil> connect(kx30emu::KeyboardFirmware& firmware) {
    return std::make_unique<EmulatedKeyboard>(firmware);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kx30emu::KeyboardMemory memory(kVersion);
    kx30emu::KeyboardFirmware firmware(memory);
    // The input as host reports of 64 payload bytes each (report id 0).
    for (std::size_t at = 0; at < size; at += kx30emu::kPayloadSize) {
        kx30emu::Report report{};
        std::memcpy(report.data() + 1, data + at, std::min(kx30emu::kPayloadSize, size - at));
        checkAnswers(firmware.handle(report));
    }

    // The keyboard's flash: what it holds is saved and loaded unchanged.
    const std::string state = memory.serialize();
    kx30emu::KeyboardMemory reloaded("another version");
    std::string error;
    FUZZ_CHECK(reloaded.parse(state, error));
    FUZZ_CHECK(reloaded.serialize() == state);

    CVelaHWI hwi;
    hwi.attachTransport(connect(firmware));
    hwi.prepare();
    FUZZ_CHECK(hwi.readKeyDefinationFromDev(nullptr));
    FUZZ_CHECK(hwi.readKeyLightFromDev());
    wchar_t version[64];
    FUZZ_CHECK(hwi.ReadKeyboardVersion(version));

    // What the library read, written to a fresh keyboard and read back.
    kx30emu::KeyboardMemory freshMemory(kVersion);
    kx30emu::KeyboardFirmware fresh(freshMemory);
    kx30fuzz::checkWriteReadsBack(kx30fuzz::snapshot(hwi), connect(fresh), [&fresh] { return connect(fresh); });
    return 0;
}
