#include "ProfileStore.h"

#include "model/KeyboardConfiguration.h"
#include "model/Profile.h"

namespace {

ProfileOutcome outcomeOf(const ProfileResult& result) {
    return {result.ok, result.message, result.failure, result.systemReason};
}

class ModelProfileStore final : public ProfileStore {
public:
    ProfileOutcome save(const KeyboardConfiguration& configuration,
                        const std::filesystem::path& path) override {
        return outcomeOf(saveProfile(configuration, path));
    }

    ProfileOutcome load(KeyboardConfiguration& configuration,
                        const std::filesystem::path& path) override {
        return outcomeOf(loadProfile(configuration, path));
    }
};

}  // namespace

std::unique_ptr<ProfileStore> makeModelProfileStore() {
    return std::make_unique<ModelProfileStore>();
}
