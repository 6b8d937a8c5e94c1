#pragma once
// What the user does in the real program's key assignment dialog, wherever the desktop put it:
// xdotool's pointer and keys on the X display, which a compositor running there passes on to
// its Wayland clients as well. The caller finds the window (by its X window, or on a Wayland
// desktop by its picture).
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/XDesktop.h"
#include "keymap/KeyMapItems.h"

namespace e2e {

// The centre of the first clickable item `id` of the dialog.
inline QPoint centreOfItem(int id) {
    for (const SkinItem& item : kKeyMapItems)
        if (item.id == id && !item.textOnly)
            return QPoint((item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2);
    ADD_FAILURE() << "no item " << id;
    return {};
}

// The rectangle of the first item `id` (a label too).
inline QRect itemRect(int id) {
    for (const SkinItem& item : kKeyMapItems)
        if (item.id == id)
            return QRect(item.rect.left, item.rect.top, item.rect.right - item.rect.left, item.rect.bottom - item.rect.top);
    return {};
}

inline void clickItem(const XWindow& dialog, int id) {
    const QPoint p = centreOfItem(id);
    clickAt(dialog, p.x(), p.y());
}

// The user types: xdotool through XTEST, as a real keyboard would.
inline void type(const std::string& args) {
    ASSERT_TRUE(runQuiet("xdotool " + args)) << args;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

// The pages whose recordings go into an entry of a list.
enum class ListPage { Combo, Macro, Emulation };

// Opens `page` (the Uni/Combo page in Combo mode), makes a new entry and starts recording into
// it: the first click on Record commits the entry's proposed name, the second starts.
inline void startRecordingIntoNewEntry(const XWindow& dialog, ListPage page) {
    struct Buttons {
        int tab, newEntry, record;
    };
    constexpr Buttons kButtons[] = {{kKeyMapFirstTab, kKeyMapComboNew, kKeyMapComboRecord},
                                    {kKeyMapFirstTab + 1, kKeyMapMacroNew, kKeyMapMacroRecord},
                                    {kKeyMapFirstTab + 2, kKeyMapEmuNew, kKeyMapEmuRecord}};
    const Buttons& b = kButtons[static_cast<int>(page)];
    clickItem(dialog, b.tab);
    if (page == ListPage::Combo)
        clickItem(dialog, kKeyMapCombo);
    clickItem(dialog, b.newEntry);
    clickItem(dialog, b.record);
    clickItem(dialog, b.record);
}

}  // namespace e2e
