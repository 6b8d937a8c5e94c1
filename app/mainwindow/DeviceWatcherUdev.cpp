// Devices coming and going on Linux: a libudev monitor of the hidraw subsystem, read when
// its socket has something.
#include "DeviceWatcherPlatform.h"

#include <QSocketNotifier>

#include <libudev.h>

namespace {

class UdevMonitor final : public DeviceWatcher::PlatformMonitor {
public:
    UdevMonitor(DeviceWatcher& watcher, udev* context, udev_monitor* monitor)
        : context_(context), monitor_(monitor),
          notifier_(udev_monitor_get_fd(monitor), QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this, &watcher] {
            // Drain what the monitor holds; each device record must be released.
            while (udev_device* device = udev_monitor_receive_device(monitor_))
                udev_device_unref(device);
            tell(watcher);
        });
    }
    ~UdevMonitor() override {
        notifier_.setEnabled(false);
        udev_monitor_unref(monitor_);
        udev_unref(context_);
    }
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

private:
    udev* context_;
    udev_monitor* monitor_;
    QSocketNotifier notifier_;
};

}  // namespace

std::unique_ptr<DeviceWatcher::PlatformMonitor> DeviceWatcher::openPlatformMonitor(DeviceWatcher& watcher) {
    udev* context = udev_new();
    if (!context)
        return nullptr;
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        if (monitor)
            udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::make_unique<UdevMonitor>(watcher, context, monitor);
}
