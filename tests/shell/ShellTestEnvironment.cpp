// One QApplication for every test of the executable, made before the first test runs.
#include "tests/support/QtTestEnvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new kx30test::QtTestEnvironment({.name = "shell_tests"}));

}  // namespace
