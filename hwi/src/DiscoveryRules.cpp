// The parts of discovery that every platform shares: the interface rule over a device path,
// the canonical path it is applied to, and where an emulator listens.
#include <cstdio>
#include <cstdlib>

#include "hwi/Discovery.h"

namespace {

// The four characters after the first occurrence of tag, or empty when there are fewer.
std::string_view fieldAfter(std::string_view path, std::string_view tag) {
    const auto at = path.find(tag);
    if (at == std::string_view::npos || at + tag.size() + 4 > path.size()) return {};
    return path.substr(at + tag.size(), 4);
}

}  // namespace

bool matchesKeyboardPath(std::string_view path) {
    const auto mi = path.find("mi_01");
    if (mi == std::string_view::npos || mi < 1) return false;
    return fieldAfter(path, "vid_") == "0483" && fieldAfter(path, "pid_") == "5018";
}

std::string canonicalHidPath(std::uint16_t vendorId, std::uint16_t productId, int interfaceNumber,
                             std::string_view devicePath) {
    char ids[48];
    std::snprintf(ids, sizeof ids, "\\\\?\\hid#vid_%04x&pid_%04x&mi_%02x#",
                  static_cast<unsigned>(vendorId), static_cast<unsigned>(productId),
                  static_cast<unsigned>(interfaceNumber & 0xFF));
    return std::string(ids) + std::string(devicePath);
}

std::string emulatorSocketPath() {
    if (const char* path = std::getenv("KELVANE_X30_EMULATOR"); path && *path) return path;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/kelvane-x30-emulator.sock";
    return "/tmp/kelvane-x30-emulator.sock";
}

EmulatorAddress parseEmulatorAddress(std::string_view text) {
    constexpr std::string_view kTcp = "tcp:";
    EmulatorAddress address;
    if (text.empty()) return address;
    if (!text.starts_with(kTcp)) {
        address.kind = EmulatorAddress::Kind::Socket;
        address.socketPath = std::string(text);
        return address;
    }
    const std::string_view rest = text.substr(kTcp.size());
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) return address;
    // Only this machine: the host is matched as text and never looked up.
    const std::string_view host = rest.substr(0, colon);
    if (host != "127.0.0.1" && host != "localhost") return address;
    const std::string_view digits = rest.substr(colon + 1);
    if (digits.empty() || digits.size() > 5) return address;
    unsigned port = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return address;
        port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if (port == 0 || port > 65535) return address;
    address.kind = EmulatorAddress::Kind::Tcp;
    address.port = static_cast<std::uint16_t>(port);
    return address;
}

const char* describeKeyboardAccess(KeyboardAccess access) {
    switch (access) {
    case KeyboardAccess::Ok: return "ok";
    case KeyboardAccess::PermissionDenied: return "permission denied";
    case KeyboardAccess::Busy: return "in use by another program";
    case KeyboardAccess::Gone: return "went away";
    case KeyboardAccess::Failed: break;
    }
    return "could not be opened";
}
