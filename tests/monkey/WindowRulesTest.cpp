// The rules the monkey judges the program's windows by: what a window is, which one is on
// top, and when one is left behind. A wrong rule either hides a window left behind or stops
// every long run at a window that belongs where it is.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/monkey/WindowRules.h"

namespace monkey {
namespace {

TopWindow window(std::uint32_t id, std::string name, int width, int height, std::uint32_t transientFor = 0,
                 bool mapped = true) {
    TopWindow w;
    w.id = id;
    w.name = std::move(name);
    w.width = width;
    w.height = height;
    w.transientFor = transientFor;
    w.mapped = mapped;
    w.type = "DIALOG";
    return w;
}

const TopWindow kMain = [] {
    TopWindow w = window(1, "KelvaneX30", 1170, 680);
    w.type = "NORMAL";
    return w;
}();
constexpr std::uint32_t kClientLeader = 50;  // exists, never mapped: parentless dialogs name it
constexpr std::uint32_t kDestroyed = 60;

struct OrphanCase {
    const char* name;
    const char* what;
    std::vector<TopWindow> windows;
    bool mainWasShown;
    std::set<std::uint32_t> everMapped;
    bool orphan;
};

void PrintTo(const OrphanCase& c, std::ostream* os) { *os << c.what; }

class OrphanRule : public ::testing::TestWithParam<OrphanCase> {};

TEST_P(OrphanRule, JudgesTheWindows) {
    const OrphanCase& c = GetParam();
    const auto exists = [](std::uint32_t id) { return id != kDestroyed; };
    EXPECT_EQ(findOrphan(c.windows, c.mainWasShown, c.everMapped, exists).has_value(), c.orphan) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, OrphanRule,
    ::testing::Values(
        OrphanCase{"MainAlone", "the main window alone", {kMain}, true, {1}, false},
        OrphanCase{"BoxOverResizedMain", "a box over the main window resized by its edge",
                   {[] { TopWindow w = kMain; w.width = 1161; w.height = 692; return w; }(),
                    window(3, "KelvaneX30", 300, 120, 1)},
                   true, {1, 3}, false},
        OrphanCase{"DialogOverMain", "a dialog over the main window", {kMain, window(2, "Key Settings", 575, 370, 1)}, true, {1, 2}, false},
        OrphanCase{"BoxOverDialogOverMain", "a box over a dialog over the main window",
                   {kMain, window(2, "BackLight Settings", 1040, 470, 1), window(3, "KelvaneX30", 300, 120, 2)},
                   true, {1, 2, 3}, false},
        OrphanCase{"StartupQuestion", "the start-up question before any main window",
                   {window(3, "KelvaneX30", 300, 120, kClientLeader)}, false, {3}, false},
        OrphanCase{"ParentlessBoxWithMain", "a parentless box while the main window is up",
                   {kMain, window(3, "KelvaneX30", 300, 120, kClientLeader)}, true, {1, 3}, false},
        OrphanCase{"BoxAfterMainWent", "a box after the main window went",
                   {window(3, "KelvaneX30", 300, 120, kClientLeader)}, true, {1, 3}, true},
        OrphanCase{"DialogAfterMainHidden", "a dialog after the main window was hidden",
                   {[] { TopWindow w = kMain; w.mapped = false; return w; }(), window(2, "Progress", 375, 255, 1)},
                   true, {1, 2}, true},
        OrphanCase{"ParentDestroyed", "a box whose parent dialog was destroyed",
                   {kMain, window(3, "KelvaneX30", 300, 120, kDestroyed)}, true, {1, 3}, true},
        OrphanCase{"ParentHidden", "a box whose parent dialog is hidden",
                   {kMain, window(2, "Firmware Update", 375, 255, 1, false), window(3, "KelvaneX30", 300, 120, 2)},
                   true, {1, 2, 3}, true},
        OrphanCase{"ParentNeverShown", "a box over a parent that was never shown (Qt's helper)",
                   {kMain, window(2, "helper", 1, 1, 0, false), window(3, "KelvaneX30", 300, 120, 2)},
                   true, {1, 3}, false},
        OrphanCase{"MenuAfterMainWent", "a menu left after the main window went is no dialog",
                   {[] { TopWindow w = window(4, "", 120, 40); w.overrideRedirect = true; w.type = "POPUP_MENU"; return w; }()},
                   true, {1, 4}, false},
        OrphanCase{"HiddenWindowsAfterMainWent", "hidden windows after the main window went",
                   {window(2, "Key Settings", 575, 370, 1, false)}, true, {1, 2}, false}),
    [](const ::testing::TestParamInfo<OrphanCase>& c) { return std::string(c.param.name); });

struct ClassCase {
    TopWindow w;
    WindowClass expected;
};

TEST(WindowClasses, AreToldByNameSizeAndType) {
    TopWindow menu = window(9, "", 150, 60);
    menu.type = "POPUP_MENU";
    const ClassCase cases[] = {
        {kMain, WindowClass::Main},
        {window(2, "KelvaneX30", 320, 120), WindowClass::MessageBox},
        // Resized by its edge, the main window is still the main window; a box as large is not.
        {[] { TopWindow w = kMain; w.width = 1161; w.height = 692; return w; }(), WindowClass::Main},
        {window(2, "KelvaneX30", 1170, 680), WindowClass::MessageBox},
        {window(2, "Key Settings", 575, 370), WindowClass::KeyMap},
        {window(2, "Open", 640, 480), WindowClass::FileDialog},
        {window(2, "Save As", 640, 480), WindowClass::FileDialog},
        // The file dialog's own question (replace the file?) carries its name.
        {window(2, "Save As", 380, 130), WindowClass::MessageBox},
        {window(2, "Select Color", 520, 400), WindowClass::ColourDialog},
        // In Chinese Qt's dialogs carry Chinese titles.
        {window(2, "打开", 640, 480), WindowClass::FileDialog},
        {window(2, "另存为", 640, 480), WindowClass::FileDialog},
        {window(2, "另存为", 380, 130), WindowClass::MessageBox},
        {window(2, "选择颜色", 520, 400), WindowClass::ColourDialog},
        {menu, WindowClass::Menu},
    };
    for (const ClassCase& c : cases)
        EXPECT_EQ(classify(c.w), c.expected) << c.w.name << " " << c.w.width << "x" << c.w.height;
}

TEST(WindowClasses, TheTopIsTheHighestShownWindowThatIsNoTooltipOrHelper) {
    TopWindow tip = window(7, "", 200, 30);
    tip.type = "TOOLTIP";
    const std::vector<TopWindow> stack = {kMain, window(2, "Key Settings", 575, 370, 1),
                                          window(3, "hidden box", 300, 120, 2, false), tip,
                                          window(8, "KelvaneX30", 3, 3)};
    const auto top = topWindow(stack);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->id, 2u);
    EXPECT_FALSE(topWindow({window(3, "hidden", 300, 120, 0, false)}));
}

}  // namespace
}  // namespace monkey
