#pragma once
// What the windows call a key of the board and a level, in either interface language: the
// key's legend, with its side where the board has two of it, and its number. The information
// box, the key dialog and the accessible names use them, so a key is named alike everywhere.

#include <string>
#include <string_view>

// The key's name: "Q", "Caps Lock", "Left Shift" / "左 Shift", "Menu" / "菜单键". Empty when
// `key` is not 1..87.
std::string keyName(int key, std::string_view language);
// The name with the key's number: "Q (key 29)" / "Q（第 29 键）". Empty when `key` is not 1..87.
std::string keyNameWithNumber(int key, std::string_view language);
// "Level 1" / "上档键" for level 0, "Level 2" / "下档键" for level 1; empty for any other level.
std::string levelName(int level, std::string_view language);
