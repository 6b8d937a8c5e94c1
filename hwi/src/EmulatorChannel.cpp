// Reaching an emulator by its address, on every platform: the address rule decides between
// TCP on the loopback and a Unix-domain socket, and refuses everything else.
#include "ReportChannels.h"
#include "TcpSocket.h"
#include "WireFormat.h"

namespace {

class ClosedChannel final : public IReportChannel {
public:
    bool isOpen() const override { return false; }
    bool send(const std::uint8_t*, int, int) override { return false; }
    int receive(std::uint8_t*, int, int) override { return -1; }
};

}  // namespace

std::unique_ptr<IReportChannel> openEmulatorChannel(const std::string& address) {
    const EmulatorAddress parsed = parseEmulatorAddress(address);
    switch (parsed.kind) {
    case EmulatorAddress::Kind::Tcp: return openTcpChannel(parsed.port);
    case EmulatorAddress::Kind::Socket: return openSocketChannel(parsed.socketPath);
    case EmulatorAddress::Kind::Refused: break;
    }
    return closedChannel();
}

std::unique_ptr<IReportChannel> closedChannel() { return std::make_unique<ClosedChannel>(); }

int emulatorConnectError(const std::string& address) {
    const EmulatorAddress parsed = parseEmulatorAddress(address);
    switch (parsed.kind) {
    case EmulatorAddress::Kind::Tcp: return tcpConnectError(parsed.port);
    case EmulatorAddress::Kind::Socket: return socketConnectError(parsed.socketPath);
    case EmulatorAddress::Kind::Refused: break;
    }
    return TcpSocket::refusedAddressError();
}

KeyboardDeviceInfo emulatorDevice(const std::string& address) {
    return {kEmulatorPathPrefix + address, canonicalHidPath(wire::kVendorId, wire::kProductId, 1, address), 1, true};
}
