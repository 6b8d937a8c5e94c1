// Telling "present but not ours to open" apart from "absent", and the words for it.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <string>

#include "hwi/Discovery.h"
#include "transfer/jobs/KeyboardAccessText.h"

namespace {

TEST(KeyboardAccess, ErrorsMeanWhatTheUserCanDo) {
    const struct {
        int error;
        KeyboardAccess access;
    } cases[] = {
        {0, KeyboardAccess::Ok},
#ifdef _WIN32
        {ERROR_ACCESS_DENIED, KeyboardAccess::PermissionDenied},
        {ERROR_SHARING_VIOLATION, KeyboardAccess::Busy},
        {ERROR_FILE_NOT_FOUND, KeyboardAccess::Gone},
        {ERROR_DEVICE_NOT_CONNECTED, KeyboardAccess::Gone},
        {ERROR_GEN_FAILURE, KeyboardAccess::Failed},
#else
        {EACCES, KeyboardAccess::PermissionDenied},
        {EPERM, KeyboardAccess::PermissionDenied},
        {EBUSY, KeyboardAccess::Busy},
        {ENOENT, KeyboardAccess::Gone},
        {ENODEV, KeyboardAccess::Gone},
        {ECONNREFUSED, KeyboardAccess::Gone},
        {EIO, KeyboardAccess::Failed},
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(keyboardAccessFromError(c.error), c.access) << c.error;
}

#ifdef _WIN32
TEST(KeyboardAccess, PermissionTextNamesThePathAndTheRemedy) {
    const std::string path = "\\\\?\\hid#vid_0483&pid_5018&mi_01#7&1f&0&0000";
    KeyboardAccessReport keyboard{{path, path, 1, false}, KeyboardAccess::PermissionDenied, ERROR_ACCESS_DENIED};
    const std::string english = permissionProblemText(keyboard, "en-US");
    EXPECT_NE(english.find(path), std::string::npos);
    EXPECT_NE(english.find("access denied"), std::string::npos);
    EXPECT_NE(english.find("other program"), std::string::npos);
    EXPECT_EQ(english.find("udev"), std::string::npos);  // Linux advice has no place here
    const std::string chinese = permissionProblemText(keyboard, "zh-CN");
    EXPECT_NE(chinese, english);
    EXPECT_NE(chinese.find(path), std::string::npos);
    // Without KELVANE_X30_EMULATOR nothing is looked for but USB, so nothing else is named.
    ::_putenv("KELVANE_X30_EMULATOR=");
    EXPECT_EQ(noKeyboardText(), "no keyboard found: none on USB");
    ::_putenv("KELVANE_X30_EMULATOR=tcp:127.0.0.1:5018");
    EXPECT_EQ(noKeyboardText(), "no keyboard found: none on USB, and no emulator listening at tcp:127.0.0.1:5018");
    ::_putenv("KELVANE_X30_EMULATOR=");
    EXPECT_NE(emulatorLocationText().find("KELVANE_X30_EMULATOR=tcp:127.0.0.1:PORT"), std::string::npos);
}
#else
TEST(KeyboardAccess, PermissionTextNamesTheNodeAndTheRemedy) {
    KeyboardAccessReport keyboard{{"/dev/hidraw3", "", 1, false}, KeyboardAccess::PermissionDenied, EACCES};
    const std::string english = permissionProblemText(keyboard, "en-US");
    EXPECT_NE(english.find("/dev/hidraw3"), std::string::npos);
    EXPECT_NE(english.find("permission"), std::string::npos);
    EXPECT_NE(english.find(kUdevRuleFile), std::string::npos);
    EXPECT_NE(english.find("udevadm"), std::string::npos);
    const std::string chinese = permissionProblemText(keyboard, "zh-CN");
    EXPECT_NE(chinese, english);
    EXPECT_NE(chinese.find(kUdevRuleFile), std::string::npos);

    // The emulator is no USB device: no udev advice, but its socket.
    KeyboardAccessReport emulator{{"emulator:/run/x/kx30.sock", "", 1, true},
                                  KeyboardAccess::PermissionDenied, EACCES};
    const std::string socket = permissionProblemText(emulator, "en-US");
    EXPECT_NE(socket.find("/run/x/kx30.sock"), std::string::npos);
    EXPECT_EQ(socket.find("emulator:"), std::string::npos);
    EXPECT_EQ(socket.find("udev"), std::string::npos);
}
#endif

}  // namespace
