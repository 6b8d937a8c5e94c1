#pragma once
// What to tell the user when the keyboard is plugged in but this user may not open it, and
// what fixes that on this platform (on Linux the udev rule shipped with the package); what to
// say when there is no keyboard at all. Used by kx30ctl and by the main window's start-up
// check.

#include <optional>
#include <string>
#include <string_view>

#include "hwi/Discovery.h"

// The rule file the package installs into lib/udev/rules.d.
inline constexpr const char* kUdevRuleFile = "70-kelvane-x30.rules";

// The path a person recognises: the device node, or the emulator's socket.
std::string shownPath(const KeyboardDeviceInfo& device);

// The explanation for one interface that refused us for permission, in kLanguageEnglish or kLanguageChinese
// (anything else reads as English). Several lines, LF line ends, no trailing line end.
std::string permissionProblemText(const KeyboardAccessReport& report, std::string_view language);

// kx30ctl's message when no keyboard is present: where it was looked for.
std::string noKeyboardText();

// Where keyboards are looked for, for the help's line about exit code 3: "neither on USB nor
// an emulator", or on a platform without emulators "none on USB".
std::string keyboardSourcesText();

// Appended to the help's line about exit code 4: where the remedy is described ("" when
// the message itself says all).
std::string permissionRemedyHint();

// The help's sentence on where an emulator is looked for, with its line end; "" where the
// platform has no emulator transport.
std::string emulatorLocationText();

// The first keyboard interface present that refused us for permission, when no interface
// present could be opened; nullopt when there is none (no keyboard at all, or one that opens).
std::optional<KeyboardAccessReport> keyboardPermissionProblem();

// The platform's advice for a user without a keyboard at hand: how to get an emulated one (on
// Linux `./run` or `kx30-emulator`, and where it is looked for); "" where there is none.
// Ends with a line end when not empty.
std::string emulatorAdviceText(std::string_view language);

// The main window's start-up message when __createDev failed: "Keyboard is not connected!"
// (so in either language), a blank line, then what to check: the permission problem and its
// remedy when a keyboard is present but may not be opened, else the cable; then the
// platform's emulator advice. LF line ends, no trailing line end.
std::string keyboardUnavailableText(std::string_view language);
