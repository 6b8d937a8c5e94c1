#include "TransferJobs.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "KeyArrays.h"

namespace {

// The progress value that fills the bar.
constexpr int kFullProgress = 150;
// How often a wait looks at the cancel flag.
constexpr std::chrono::milliseconds kCancelPoll{10};

bool cancelled(const JobOptions& options) {
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

// Waits `duration` unless cancelled meanwhile. False when cancelled.
bool settle(std::chrono::milliseconds duration, const JobOptions& options) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (!cancelled(options)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, kCancelPoll));
    }
    return false;
}

JobResult status(JobStatus s, int level = -1, int key = 0) { return JobResult{s, level, key}; }

// The slots a key read rebuilt from the keyboard's records: the library reports each one on
// the progress sink once it is rebuilt, and not a slot whose record could not be decoded. A
// slot the keyboard sent no usable record for keeps whatever the library's store held before
// (after a write, the very settings meant for the keyboard), so a read that misses one must
// not pass for the keyboard's configuration. Passes every slot on to `next`.
class ReceivedSlots final : public IProgressSink {
public:
    explicit ReceivedSlots(IProgressSink* next) : next_(next) {}
    void postTransferProgress(int slot) noexcept override {
        if (slot >= 0 && slot < kSlots) received_[static_cast<std::size_t>(slot)] = true;
        if (next_) next_->postTransferProgress(slot);
    }
    // The first slot no record was rebuilt for, or -1.
    int firstMissing() const {
        const auto it = std::find(received_.begin(), received_.end(), false);
        return it == received_.end() ? -1 : static_cast<int>(it - received_.begin());
    }

private:
    static constexpr int kSlots = kLevels * (kKeyRows - 1);
    IProgressSink* next_;
    std::array<bool, kSlots> received_{};
};

}  // namespace

JobResult reportFinished(KeyboardConfiguration& configuration, JobResult result) {
    if (configuration.transferWindow)
        configuration.transferWindow->postTransferFinished(static_cast<int>(result.status));
    return result;
}


JobResult sendKeySettings(CVelaHWI& device, const KeyboardConfiguration& settings, IProgressSink* progress,
                          const JobOptions& options) {
    if (cancelled(options)) return status(JobStatus::Cancelled);
    if (!device.prepare()) return status(JobStatus::PrepareFailed);

    for (int level = 0; level < kLevels; ++level) {
        for (int key = 1; key < kKeyRows; ++key) {
            if (cancelled(options)) return status(JobStatus::Cancelled);
            std::vector<int> array = configurationArrayOf(settings, key, level);
            if (array.empty()) continue;  // not set: the slot stays empty
            if (!device.setKeyConfiguration(level, key, array.data(), static_cast<int>(array.size())))
                return status(JobStatus::KeyRefused, level, key);
        }
    }
    if (options.writeBegun) options.writeBegun->store(true);
    // Sequentially consistent, after writeBegun is set: either this load sees a cancel, or
    // the canceller sees writeBegun.
    if (options.cancel && options.cancel->load()) return status(JobStatus::Cancelled);
    if (!device.writeKeyConfigurationToDev(progress)) return status(JobStatus::KeyWriteFailed);
    // The records are sent; a cancel now only shortens the pause.
    settle(options.keySettle, options);
    return status(JobStatus::Ok);
}

JobResult receiveKeySettings(CVelaHWI& device, KeyboardConfiguration& into, IProgressSink* progress,
                             const JobOptions& options) {
    if (cancelled(options)) return status(JobStatus::Cancelled);
    ReceivedSlots received(progress);
    if (!device.readKeyDefinationFromDev(&received)) return status(JobStatus::KeyReadFailed);
    if (const int missing = received.firstMissing(); missing >= 0)
        return status(JobStatus::KeyReadFailed, missing / (kKeyRows - 1), missing % (kKeyRows - 1) + 1);

    // Every slot is read before anything is stored, so a failure leaves the configuration as
    // it was.
    std::vector<KeySettingUpdate> updates;
    updates.reserve(std::size_t(kLevels) * (kKeyRows - 1));
    std::vector<int> array(kConfigurationArrayCapacity);
    for (int level = 0; level < kLevels; ++level) {
        for (int key = 1; key < kKeyRows; ++key) {
            if (cancelled(options)) return status(JobStatus::Cancelled);
            std::fill(array.begin(), array.end(), 0);
            if (!device.getKeyConfiguration(level, key, array.data(), kConfigurationArrayCapacity))
                return status(JobStatus::KeyReadFailed, level, key);
            updates.push_back(settingFromConfigurationArray(into.catalogue, array));
        }
    }
    std::size_t next = 0;
    for (int level = 0; level < kLevels; ++level)
        for (int key = 1; key < kKeyRows; ++key) applySetting(into, key, level, updates[next++]);
    return status(JobStatus::Ok);
}

JobResult sendBacklightAreas(CVelaHWI& device, const KeyboardConfiguration& settings, const JobOptions& options) {
    if (cancelled(options)) return status(JobStatus::Cancelled);
    std::array<int, KeyboardConfiguration::kAreaValueCount> light{};
    std::ranges::copy(settings.areaValues(), light.begin());
    return status(device.setKeyboardLightArea(light.data()) ? JobStatus::Ok : JobStatus::LightWriteFailed);
}

JobResult receiveBacklightAreas(CVelaHWI& device, KeyboardConfiguration& into, const JobOptions& options) {
    if (cancelled(options)) return status(JobStatus::Cancelled);
    std::array<int, KeyboardConfiguration::kAreaValueCount> light{};
    if (!device.readKeyLightFromDev() || !device.getKeyboardLightArea(light.data()))
        return status(JobStatus::LightReadFailed);
    std::ranges::copy(light, into.areaValues().begin());
    return status(JobStatus::Ok);
}

JobResult receiveConfiguration(CVelaHWI& device, KeyboardConfiguration& into, IProgressSink* progress,
                               const JobOptions& options) {
    const JobResult keys = receiveKeySettings(device, into, progress, options);
    if (!keys.ok()) return keys;
    if (!settle(options.keySettle, options)) return status(JobStatus::Cancelled);
    return receiveBacklightAreas(device, into, options);
}

JobResult writeKeySettings(KeyboardConfiguration& configuration, const JobOptions& options) {
    return reportFinished(configuration,
                  sendKeySettings(configuration.device, configuration, configuration.transferWindow, options));
}

JobResult readConfiguration(KeyboardConfiguration& configuration, const JobOptions& options) {
    return reportFinished(configuration,
                  receiveConfiguration(configuration.device, configuration, configuration.transferWindow, options));
}

JobResult writeBacklightAreas(KeyboardConfiguration& configuration, const JobOptions& options) {
    if (cancelled(options)) return reportFinished(configuration, status(JobStatus::Cancelled));
    const JobResult sent = sendBacklightAreas(configuration.device, configuration, options);
    if (configuration.transferWindow) {
        configuration.transferWindow->postTransferProgress(kFullProgress);
        settle(options.lightSettle, options);
    }
    return reportFinished(configuration, sent);
}
