#include "ProfileStore.h"

#include "model/KeyboardConfiguration.h"
#include "model/Profile.h"

namespace {

class ModelProfileStore final : public ProfileStore {
public:
    ProfileOutcome save(const KeyboardConfiguration& configuration,
                        const std::filesystem::path& path) override {
        const ProfileResult result = saveProfile(configuration, path);
        return {result.ok, result.message};
    }

    ProfileOutcome load(KeyboardConfiguration& configuration,
                        const std::filesystem::path& path) override {
        const ProfileResult result = loadProfile(configuration, path);
        return {result.ok, result.message};
    }
};

}  // namespace

std::unique_ptr<ProfileStore> makeModelProfileStore() {
    return std::make_unique<ModelProfileStore>();
}
