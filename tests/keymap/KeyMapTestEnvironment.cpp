// One QApplication and one set of skin resources (the real skin bundle) for every test of
// the executable.
#include "KeyMapFixture.h"
#include "tests/support/QtTestEnvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new kx30test::QtTestEnvironment({.name = "keymap_tests", .skinBundle = KX30_SKIN_RCC}));

}  // namespace

SkinResources& testSkin() { return kx30test::QtTestEnvironment::skin(); }
