#include "DeviceWatcher.h"

#include "DeviceWatcherPlatform.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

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
    if (monitor_ || folderWatch_ || poll_)
        return;
    monitor_ = openPlatformMonitor(*this);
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
    monitor_.reset();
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
