#pragma once
// What the key assignment tests share, dialog and editor alike: a configuration with a built
// catalogue whose current key is kKey on level 1, and key event lists to give it. Qt-free.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/KeyboardConfiguration.h"
#include "model/KeyEventList.h"

// A list of entries without nested lists.
inline KeyEventList eventsOf(std::initializer_list<const char*> entries, int sizeOfView = 9) {
    KeyEventList list(sizeOfView);
    for (const char* e : entries)
        list.append(e, KeyEventList(sizeOfView));
    return list;
}

inline KeyEventList eventsOf(const std::vector<std::string>& entries, int sizeOfView = 9) {
    KeyEventList list(sizeOfView);
    for (const std::string& e : entries)
        list.append(e, KeyEventList(sizeOfView));
    return list;
}

// A predefined list: named entries with their contents.
inline KeyEventList predefined(std::vector<std::pair<std::string, KeyEventList>> entries, int sizeOfView = 9) {
    KeyEventList list(sizeOfView);
    for (auto& [name, content] : entries)
        list.append(name, content);
    return list;
}

class KeyConfigurationTest : public ::testing::Test {
protected:
    static constexpr int kKey = 30;

    KeyConfigurationTest() {
        config.buildKeyCatalogue();
        config.clearConfiguration();
        config.currentKey = kKey;
        config.currentLevel = 0;
    }

    // The current key's setting on the current level.
    void setKey(KeyFunctionKind kind, int code = 0, KeyEventList events = {}) {
        config.kind[kKey][config.currentLevel] = static_cast<int>(kind);
        config.code[kKey][config.currentLevel] = code;
        config.events[kKey][config.currentLevel] = std::move(events);
    }

    KeyboardConfiguration config;
};
