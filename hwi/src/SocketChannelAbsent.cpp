// Windows has no Unix-domain socket for the emulator (its emulator listens on TCP): a socket
// path opens nothing.
#include <windows.h>

#include "ReportChannels.h"

std::unique_ptr<IReportChannel> openSocketChannel(const std::string&) { return closedChannel(); }

int socketConnectError(const std::string&) { return ERROR_NOT_SUPPORTED; }
