#pragma once
// The backends behind CKelvaneX30Util.

#include <memory>
#include <string>
#include <vector>

#include "KeyboardUtil.h"
#include "hwi/Discovery.h"

// The emulator at an address (the text after "emulator:", see parseEmulatorAddress): TCP on
// the loopback on every platform, a Unix-domain socket where the platform has them. Never
// null; a refused address gives a channel that is not open.
std::unique_ptr<IReportChannel> openEmulatorChannel(const std::string& address);
// A channel that never opens: what a refused address or a missing transport gives.
std::unique_ptr<IReportChannel> closedChannel();
// Connects to the emulator at address and closes again at once: 0 when something accepted,
// else the platform's error code of the failed connect.
int emulatorConnectError(const std::string& address);
// The device entry of the emulator at address, as discovery lists it.
KeyboardDeviceInfo emulatorDevice(const std::string& address);

// The emulator's TCP transport: 65-byte reports back to back on a stream to 127.0.0.1:port.
std::unique_ptr<IReportChannel> openTcpChannel(std::uint16_t port);
int tcpConnectError(std::uint16_t port);

// The emulator's Unix-domain SOCK_SEQPACKET socket, one message per report (on Windows a
// channel that never opens).
std::unique_ptr<IReportChannel> openSocketChannel(const std::string& socketPath);
// Connects to socketPath and closes again at once: 0 when something accepted, else the
// platform's error code of the failed connect (EINVAL for a path that does not fit a socket
// address).
int socketConnectError(const std::string& socketPath);

std::unique_ptr<IReportChannel> openHidapiChannel(const std::string& hidrawPath);
