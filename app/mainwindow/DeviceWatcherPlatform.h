#pragma once
// What DeviceWatcher asks of a platform's notice of devices coming and going; each backend
// (DeviceWatcherUdev.cpp, DeviceWatcherWin32.cpp) derives its monitor from this and defines
// DeviceWatcher::openPlatformMonitor. A monitor tells its watcher through noteChange() and
// stops telling when it is destroyed.

#include "DeviceWatcher.h"

class DeviceWatcher::PlatformMonitor {
public:
    virtual ~PlatformMonitor() = default;

protected:
    static void tell(DeviceWatcher& watcher) { watcher.noteChange(); }
};
