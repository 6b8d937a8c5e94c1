#include "DeviceWatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <libudev.h>

namespace {
// Several notifications for one plug or unplug arrive within a few milliseconds.
constexpr int kFoldMs = 50;

// An emulator reached over TCP ("tcp:127.0.0.1:PORT") has no file to watch.
bool isTcpEmulator(const QString& location) {
    return location.startsWith(QLatin1String("tcp:"));
}
}  // namespace

DeviceWatcher::DeviceWatcher(QString emulatorSocket, int pollMs, QObject* parent)
    : QObject(parent), socketPath_(std::move(emulatorSocket)), pollMs_(pollMs) {
    fold_ = new QTimer(this);
    fold_->setSingleShot(true);
    fold_->setInterval(kFoldMs);
    connect(fold_, &QTimer::timeout, this, &DeviceWatcher::changed);
}

DeviceWatcher::~DeviceWatcher() {
    stop();
}

void DeviceWatcher::start() {
    if (udev_ || folderWatch_ || poll_)
        return;
    udev_ = udev_new();
    if (udev_) {
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (monitor_ && (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
                         udev_monitor_enable_receiving(monitor_) < 0)) {
            udev_monitor_unref(monitor_);
            monitor_ = nullptr;
        }
        if (monitor_) {
            notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, &DeviceWatcher::readHidrawEvents);
        }
    }
    if (!socketPath_.isEmpty() && !isTcpEmulator(socketPath_)) {
        const QString folder = QFileInfo(socketPath_).absolutePath();
        if (QFileInfo(folder).isDir()) {
            folderWatch_ = new QFileSystemWatcher(this);
            folderWatch_->addPath(folder);
            // The folder changes for every file made or removed in it; only the socket counts.
            connect(folderWatch_, &QFileSystemWatcher::directoryChanged, this,
                    [this, exists = QFileInfo::exists(socketPath_)]() mutable {
                        const bool now = QFileInfo::exists(socketPath_);
                        if (now != exists) {
                            exists = now;
                            noteChange();
                        }
                    });
        }
    }
    if (pollMs_ > 0) {
        poll_ = new QTimer(this);
        poll_->setInterval(pollMs_);
        connect(poll_, &QTimer::timeout, this, &DeviceWatcher::tick);
        poll_->start();
    }
}

void DeviceWatcher::stop() {
    delete notifier_;
    notifier_ = nullptr;
    if (monitor_)
        udev_monitor_unref(monitor_);
    monitor_ = nullptr;
    if (udev_)
        udev_unref(udev_);
    udev_ = nullptr;
    delete folderWatch_;
    folderWatch_ = nullptr;
    delete poll_;
    poll_ = nullptr;
    fold_->stop();
}

void DeviceWatcher::tick() {
    // The monitor tells every hidraw change, and a socket that is gone was told by the folder
    // watch; what is left to look for is an emulator that died and left its socket behind. So
    // with the monitor open and no socket there, a tick asks nothing (for a real keyboard that
    // saves a device enumeration every second). An emulator over TCP can only be asked.
    const bool socketThere = !socketPath_.isEmpty() && QFileInfo::exists(socketPath_);
    if (monitor_ && !socketThere && !isTcpEmulator(socketPath_))
        return;
    emit changed();
}

void DeviceWatcher::noteChange() {
    fold_->start();
}

void DeviceWatcher::readHidrawEvents() {
    // Drain what the monitor holds; each device record must be released.
    while (udev_device* device = udev_monitor_receive_device(monitor_))
        udev_device_unref(device);
    noteChange();
}
