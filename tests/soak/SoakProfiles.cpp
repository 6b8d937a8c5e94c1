#include "SoakProfiles.h"

#include <random>
#include <string>
#include <vector>

#include "model/KeyTable.h"
#include "transfer/jobs/KeyArrays.h"
#include "transfer/jobs/KeyRefusal.h"

namespace soak {

namespace {

// The names of ordinary keys the catalogue can turn back into the same keyboard code.
std::vector<std::string> keyNames(const KeyCatalogue& catalogue) {
    std::vector<std::string> names;
    for (int code = 4; code <= 0x65; ++code) {
        const std::string name = catalogue.nameOfKeyboardCode(code);
        if (name != KeyCatalogue::kNoName && valueOfEventText(catalogue, name) == code) names.push_back(name);
    }
    return names;
}

// Steps of a timed macro: one to five chunks of 56 bytes at 4 bytes a step.
constexpr int kMacroSteps[] = {2, 5, 14, 15, 28, 29, 42, 43, 56, 60, 70};

}  // namespace

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (stream + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::unique_ptr<KeyboardConfiguration> soakProfile(std::uint64_t seed, int variant) {
    auto c = std::make_unique<KeyboardConfiguration>();
    c->buildKeyCatalogue();
    c->clearConfiguration();
    for (int area = 1; area <= KeyboardConfiguration::kAreaCount; ++area)
        for (int& value : c->areaColour(area)) value = 0;
    if (variant == 0) return c;

    std::mt19937_64 rng(mixSeed(seed, 1000 + static_cast<std::uint64_t>(variant)));
    const auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    const std::vector<std::string> names = keyNames(c->catalogue);
    const auto name = [&] { return names[static_cast<std::size_t>(below(static_cast<int>(names.size())))]; };

    for (int level = 0; level < kLevels; ++level) {
        for (int key = 1; key < kKeyRows; ++key) {
            if (below(10) < 2) continue;  // a few keys left as they are
            KeyEventList& list = c->events[key][level];
            list.clear();
            const auto append = [&list](const std::string& text) { list.setOrAppend(KeyEventList::kAppendRow, text); };
            KeyFunctionKind kind = KeyFunctionKind::Single;
            switch (below(10)) {
            case 0:
            case 1:
                kind = KeyFunctionKind::Macro;
                {
                    const int steps = kMacroSteps[below(static_cast<int>(std::size(kMacroSteps)))];
                    for (int step = 0; step < steps; ++step) {
                        if (step > 0) append("<" + std::to_string(10 + below(990)) + " ms>");
                        append(name() + (step % 2 == 0 ? " Down" : " UP"));
                    }
                    list.setCycles(1 + below(5));
                }
                break;
            case 2: {
                kind = KeyFunctionKind::Combo;
                const int keys = 2 + below(3);
                for (int i = 0; i < keys; ++i) append(name());
                break;
            }
            case 3: {
                kind = KeyFunctionKind::Emulation;
                const int keys = 2 + below(8);
                for (int i = 0; i < keys; ++i) append(name());
                list.setDelay(10 + below(500));
                break;
            }
            case 4:
                kind = KeyFunctionKind::Multimedia;
                c->code[key][level] = 108 + below(18);
                break;
            default: c->code[key][level] = valueOfEventText(c->catalogue, name()); break;
            }
            c->kind[key][level] = static_cast<int>(kind);
        }
    }
    // What the keyboard could not store is left unset: the soak is about transfers.
    while (const std::optional<KeyRefusal> refused = firstRefusedKey(*c))
        c->kind[refused->key][refused->level] = static_cast<int>(KeyFunctionKind::NotSet);
    for (int area = 1; area <= KeyboardConfiguration::kAreaCount; ++area)
        for (int& value : c->areaColour(area)) value = below(256);
    return c;
}

}  // namespace soak
