#pragma once
// The texts the key assignment editor gives the dialog to show: the questions asked before
// an edit that throws away something the user made, the notes on what the keyboard's limits
// cut, and the name of an entry that holds a key's own content. Each in both interface
// languages; %1, %2 ... stand for the values fillIn puts in.

#include <initializer_list>
#include <string>
#include <string_view>

#include "language/Language.h"

namespace keymap_texts {

// Names a list's entry takes when it holds what a key had and no entry of the list held
// (mostly read back from the keyboard).
inline constexpr SkinText kKeyboardEntry{"来自键盘%1", "From Keyboard %1"};

// The buttons of the questions.
inline constexpr SkinText kCancel{"取消", "Cancel"};
inline constexpr SkinText kClear{"清空", "Clear"};
inline constexpr SkinText kDelete{"删除", "Delete"};
inline constexpr SkinText kRemove{"删除", "Remove"};
inline constexpr SkinText kInsert{"插入", "Insert"};
inline constexpr SkinText kTurnAutoOff{"取消自动延时", "Turn it off"};
inline constexpr SkinText kKeepAuto{"保留自动延时", "Keep it on"};

// An entry whose name is empty, as the questions name it.
inline constexpr SkinText kUnnamed{"（未命名）", "(unnamed)"};

// Clear on a page with a list empties the whole list. %1: how many entries it holds.
inline constexpr SkinText kClearCombos{
    "清空会删除组合键列表中的全部条目（共 %1 个），而不只是选中的一个。\n\n确定清空整个列表吗？",
    "Clear deletes every entry of the Combo List (%1 in all), not only the selected one.\n\n"
    "Clear the whole list?"};
inline constexpr SkinText kClearMacros{
    "清空会删除宏列表中的全部条目（共 %1 个），而不只是选中的一个。\n\n确定清空整个列表吗？",
    "Clear deletes every entry of the Macro List (%1 in all), not only the selected one.\n\n"
    "Clear the whole list?"};
inline constexpr SkinText kClearEmulations{
    "清空会删除模拟击键列表中的全部条目（共 %1 个），而不只是选中的一个。\n\n确定清空整个列表吗？",
    "Clear deletes every entry of the Emu List (%1 in all), not only the selected one.\n\n"
    "Clear the whole list?"};

// Delete and Remove take the selected entry. %1: its name.
inline constexpr SkinText kDeleteCombo{"确定从组合键列表中删除组合键“%1”吗？",
                                       "Delete the combination “%1” from the Combo List?"};
inline constexpr SkinText kRemoveMacro{"确定从宏列表中删除宏“%1”吗？", "Remove the macro “%1” from the Macro List?"};
inline constexpr SkinText kRemoveEmulation{"确定从模拟击键列表中删除模拟击键“%1”吗？",
                                           "Remove the emulation “%1” from the Emu List?"};

// Turning the automatic interval off puts a delay between every two entries, which a long
// macro cannot hold. %1: the keyboard's limit, %2: the entries the macro would need, %3: how
// many of them go.
inline constexpr SkinText kAutoOffCuts{
    "取消自动延时后，每两项之间都有一个延时，而键盘的一个宏最多容纳 %1 项。此宏将需要 %2 项，"
    "末尾的 %3 项将被删除。\n\n确定取消自动延时并删除这些项吗？",
    "Without the automatic interval (Inteval) a delay stands between every two entries, and the "
    "keyboard holds at most %1 entries in a macro. This macro would need %2, so the last %3 of them "
    "would be cut off.\n\nTurn the automatic interval off and cut them?"};

// An insertion into a macro at the keyboard's limit. %1: the limit, %2: how many entries go.
inline constexpr SkinText kInsertCuts{
    "键盘的一个宏最多容纳 %1 项。在此插入将删除此宏末尾的 %2 项。\n\n仍然插入吗？",
    "The keyboard holds at most %1 entries in a macro. Inserting here would cut off the last %2 "
    "entries of this macro.\n\nInsert anyway?"};

// Keys a recording could not take any more. %1: the limit, %2: how many were left out (for a
// macro, presses and releases).
inline constexpr SkinText kComboFull{"一个组合键最多包含 %1 个按键，之后按下的按键未被录制（%2 个）。",
                                     "A combination holds at most %1 keys: the keys pressed after that "
                                     "were not recorded (%2)."};
inline constexpr SkinText kMacroFull{"键盘的一个宏最多容纳 %1 项，之后的按键按下和释放未被录制（%2 个）。",
                                     "The keyboard holds at most %1 entries in a macro: the key presses and "
                                     "releases after that were not recorded (%2)."};
inline constexpr SkinText kEmulationFull{"一个模拟击键最多包含 %1 个按键，之后按下的按键未被录制（%2 个）。",
                                         "An emulation holds at most %1 keys: the keys pressed after that "
                                         "were not recorded (%2)."};

// A macro whose recording ended with keys down got their releases at its end. %1: the keys.
inline constexpr SkinText kReleasesAdded{"录制结束时仍按下的按键已在宏的末尾加上释放，以免宏让按键一直按着：%1。",
                                         "Keys still down when the recording ended were given their release at the end "
                                         "of the macro, so that it leaves no key pressed: %1."};

// `pattern` with %1, %2 ... replaced by the values in order; a marker without a value stays.
inline std::string fillIn(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t n = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && n < values.size()) {
            text += *(values.begin() + n);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace keymap_texts
