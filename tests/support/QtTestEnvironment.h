#pragma once
// One QApplication for every test of a window-test executable, made before the first test
// runs, and with a skin bundle its pictures loaded once. Each executable registers it once:
//
//   const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
//       new kx30test::QtTestEnvironment({.name = "keymap_tests", .skinBundle = KX30_SKIN_RCC}));
//
// The tests draw on Qt's offscreen platform unless QT_QPA_PLATFORM names another. (Wine
// hands no QT_ variable to a Windows program, so the Windows tests get it from here.)
#include <gtest/gtest.h>

#include <memory>

class QApplication;
class SkinResources;

namespace kx30test {

class QtTestEnvironment : public ::testing::Environment {
public:
    struct Options {
        const char* name = "tests";
        const char* skinBundle = nullptr;  // a .rcc registered before the pictures load
        bool quitOnLastWindowClosed = true;
    };

    explicit QtTestEnvironment(Options options);
    ~QtTestEnvironment() override;
    void SetUp() override;
    void TearDown() override;

    // The skin's pictures, when a bundle was given.
    static SkinResources& skin();

private:
    Options options_;
    std::unique_ptr<QApplication> app_;
};

}  // namespace kx30test
