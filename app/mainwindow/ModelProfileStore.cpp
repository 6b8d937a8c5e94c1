#include "ProfileStore.h"

#include "model/KeyboardConfiguration.h"
#include "model/Profile.h"

namespace {

class ModelProfileStore final : public ProfileStore {
public:
    ProfileOutcome save(const KeyboardConfiguration& configuration,
                        const std::filesystem::path& path) override {
        return saveProfile(configuration, path);
    }

    ProfileOutcome load(KeyboardConfiguration& configuration,
                        const std::filesystem::path& path) override {
        return loadProfile(configuration, path);
    }
};

}  // namespace

std::unique_ptr<ProfileStore> makeModelProfileStore() {
    return std::make_unique<ModelProfileStore>();
}
