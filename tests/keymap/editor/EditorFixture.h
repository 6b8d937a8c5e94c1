#pragma once
// A configuration with a built catalogue and the key assignment editor opened on one key of
// it, as the dialog opens it; key strokes as the capture decodes them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keymap/editor/KeyAssignmentEditor.h"
#include "model/KeyboardConfiguration.h"
#include "tests/keymap/KeyAssignmentTesting.h"

using Names = std::vector<std::string>;

inline constexpr int kReleaseBit = 512;
inline constexpr int kA = 0x41, kB = 0x42;  // virtual-key codes

inline DecodedKey press(int vk) { return DecodedKey{false, vk, vk}; }
inline DecodedKey release(int vk) { return DecodedKey{true, vk, kReleaseBit + vk}; }

class EditorTest : public KeyConfigurationTest {
protected:
    // A new editor on the configuration as it is now.
    KeyAssignmentEditor& open() {
        editor.emplace(config);
        return *editor;
    }

    // Opens on `page` with one entry holding `content` in each predefined list, the first
    // page in Combo mode.
    KeyAssignmentEditor& openWithEntries(KeyMapPage page, const KeyEventList& content) {
        config.predefinedCombos = predefined({{"c", content}}, 6);
        config.predefinedMacros = predefined({{"m", content}});
        config.predefinedEmulations = predefined({{"e", content}});
        open();
        editor->setPage(page);
        if (page == KeyMapPage::Single)
            editor->toggleSingleMode();
        return *editor;
    }

    // Opens on the Macro page with one empty macro, Auto as given, and records into it.
    KeyAssignmentEditor& recordingMacro(bool autoInterval) {
        KeyEventList content(9);
        content.setAutoInterval(autoInterval);
        openWithEntries(KeyMapPage::Macro, content);
        EXPECT_TRUE(editor->start(Recording::Macro));
        return *editor;
    }

    // Captures the keys at the editor's clock, which moves on by `step` after each.
    void type(const std::vector<DecodedKey>& keys, KeyEventTime step = 0) {
        for (const DecodedKey& key : keys) {
            last = editor->captureKey(key, clockMs);
            clockMs += step;
        }
    }

    std::optional<KeyAssignmentEditor> editor;
    KeyEventTime clockMs = 100000;
    CapturedKey last;
};
