#pragma once
// The configurations the soak writes: drawn from a seed, each sets most keys of both levels
// with every kind of function, macros of one to five chunks among them, and its own four
// backlight colours, so that two of them differ in nearly every slot and a write cut short
// anywhere leaves a mix that shows.

#include <cstdint>
#include <memory>

#include "model/KeyboardConfiguration.h"

namespace soak {

// The same seed gives the same configuration; variant 0 is the empty one (every key cleared,
// the areas black), so writes that clear keys are soaked as well.
std::unique_ptr<KeyboardConfiguration> soakProfile(std::uint64_t seed, int variant);

// One number from two, well mixed (splitmix64): seeds for cycles and profiles.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t stream);

}  // namespace soak
