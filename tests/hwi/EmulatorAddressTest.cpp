// The emulator address rule: which texts reach TCP on the loopback, which are socket paths,
// and which are refused (the library never connects to another host).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "hwi/Discovery.h"

namespace {

using Kind = EmulatorAddress::Kind;

struct AddressCase {
    const char* text;
    Kind kind;
    int port;  // Kind::Tcp
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class HwiEmulatorAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(HwiEmulatorAddress, IsSortedAsExpected) {
    const AddressCase& c = GetParam();
    const EmulatorAddress a = parseEmulatorAddress(c.text);
    EXPECT_EQ(a.kind, c.kind);
    if (c.kind == Kind::Tcp) {
        EXPECT_EQ(a.port, c.port);
    }
    if (c.kind == Kind::Socket) {
        EXPECT_EQ(a.socketPath, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HwiEmulatorAddress,
    ::testing::Values(
        AddressCase{"tcp:127.0.0.1:5018", Kind::Tcp, 5018},
        AddressCase{"tcp:localhost:1", Kind::Tcp, 1},
        AddressCase{"tcp:127.0.0.1:65535", Kind::Tcp, 65535},
        AddressCase{"tcp:127.0.0.1:05018", Kind::Tcp, 5018},
        AddressCase{"/run/user/7/kelvane-x30-emulator.sock", Kind::Socket, 0},
        AddressCase{"kx30.sock", Kind::Socket, 0},
        // Other hosts, even this machine under another name, are refused.
        AddressCase{"tcp:10.0.0.1:5018", Kind::Refused, 0},
        AddressCase{"tcp:example.com:5018", Kind::Refused, 0},
        AddressCase{"tcp:0.0.0.0:5018", Kind::Refused, 0},
        AddressCase{"tcp:127.0.0.2:5018", Kind::Refused, 0},
        AddressCase{"tcp:[::1]:5018", Kind::Refused, 0},
        AddressCase{"tcp:LOCALHOST:5018", Kind::Refused, 0},
        AddressCase{"tcp::5018", Kind::Refused, 0},
        AddressCase{"tcp:127.0.0.1.evil.example:5018", Kind::Refused, 0},
        // Ports that are not one.
        AddressCase{"tcp:127.0.0.1:0", Kind::Refused, 0},
        AddressCase{"tcp:127.0.0.1:65536", Kind::Refused, 0},
        AddressCase{"tcp:127.0.0.1:4294972314", Kind::Refused, 0},  // 2^32 + 5018
        AddressCase{"tcp:127.0.0.1:-1", Kind::Refused, 0},
        AddressCase{"tcp:127.0.0.1:+5018", Kind::Refused, 0},
        AddressCase{"tcp:127.0.0.1: 5018", Kind::Refused, 0},
        AddressCase{"tcp:127.0.0.1:5018x", Kind::Refused, 0},
        AddressCase{"tcp:127.0.0.1:", Kind::Refused, 0},
        AddressCase{"tcp:127.0.0.1", Kind::Refused, 0},
        AddressCase{"tcp:", Kind::Refused, 0},
        AddressCase{"", Kind::Refused, 0}));

}  // namespace
