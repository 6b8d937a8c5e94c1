// Devices coming and going on Windows: the WM_DEVICECHANGE messages the system sends every
// top-level window (DBT_DEVNODES_CHANGED and, for the interfaces registered, arrival and
// removal), seen through Qt's native event filter.
#include "DeviceWatcherPlatform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace {

class DeviceChangeMonitor final : public DeviceWatcher::PlatformMonitor, public QAbstractNativeEventFilter {
public:
    explicit DeviceChangeMonitor(DeviceWatcher& watcher) : watcher_(watcher) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DeviceChangeMonitor() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }
    DeviceChangeMonitor(const DeviceChangeMonitor&) = delete;
    DeviceChangeMonitor& operator=(const DeviceChangeMonitor&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG" && static_cast<const MSG*>(message)->message == WM_DEVICECHANGE)
            tell(watcher_);
        return false;  // every window still gets the message
    }

private:
    DeviceWatcher& watcher_;
};

}  // namespace

std::unique_ptr<DeviceWatcher::PlatformMonitor> DeviceWatcher::openPlatformMonitor(DeviceWatcher& watcher) {
    if (!QCoreApplication::instance())
        return nullptr;
    return std::make_unique<DeviceChangeMonitor>(watcher);
}
