#pragma once
// What the monkey makes of the program's top-level windows: which one is on top and what it
// is, and whether one of them is left behind (an orphan).
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "XSession.h"

namespace monkey {

enum class WindowClass { Main, KeyMap, Backlight, Progress, Firmware, FileDialog, ColourDialog, Menu, MessageBox, Other };

const char* className(WindowClass c);
WindowClass classify(const TopWindow& w);
// A window a user sees and can act on: mapped, larger than Qt's helpers, not a tooltip.
bool isActionable(const TopWindow& w);
// The top-most actionable window (windows are in stacking order, bottom first), or nothing.
std::optional<TopWindow> topWindow(const std::vector<TopWindow>& windows);

// An orphan among the program's windows (menus and tooltips aside), or nothing:
//  - a window shown while the main window, once shown, is no longer;
//  - a window whose transient-for parent is gone (`exists` says no) or was shown (it is in
//    `everMapped`) and is hidden now.
// The caller counts one as found only when the same window stays an orphan for a while: a
// dialog and its parent closing together pass through such a moment.
struct Orphan {
    std::uint32_t window = 0;
    std::string why;
};
std::optional<Orphan> findOrphan(const std::vector<TopWindow>& windows, bool mainWasShown,
                                 const std::set<std::uint32_t>& everMapped,
                                 const std::function<bool(std::uint32_t)>& exists);

}  // namespace monkey
