#pragma once
// Tells when devices may have come or gone: hidraw devices appearing or leaving (a libudev
// monitor), the emulator's socket appearing or leaving (a watch on its folder), and a cheap
// periodic tick that catches an emulator that died without removing its socket (the tick
// stays quiet while the monitor runs and no socket is there; an emulator reached over TCP is
// only found by the tick). It only says
// "something changed"; whoever listens asks the library whether the keyboard is still there.

#include <QObject>
#include <QString>

#include <memory>

class QFileSystemWatcher;
class QTimer;

class DeviceWatcher : public QObject {
    Q_OBJECT

public:
    // Default interval of the periodic check.
    static constexpr int kDefaultPollMs = 1000;

    // Watches the hidraw subsystem, the folder of `emulatorSocket` (when it exists) and ticks
    // every `pollMs` milliseconds (0: no tick). Nothing is watched before start().
    explicit DeviceWatcher(QString emulatorSocket, int pollMs = kDefaultPollMs, QObject* parent = nullptr);
    ~DeviceWatcher() override;
    DeviceWatcher(const DeviceWatcher&) = delete;
    DeviceWatcher& operator=(const DeviceWatcher&) = delete;

    void start();
    void stop();
    // Whether the platform tells of device changes: the hidraw monitor could be opened (it
    // cannot in some containers), or on Windows the device-change messages are watched.
    bool watchesHidraw() const { return monitor_ != nullptr; }

    // The platform's own notice of devices coming and going (DeviceWatcherPlatform.h; one
    // backend per platform derives from it).
    class PlatformMonitor;

signals:
    // A device may have come or gone. Bursts are folded into one signal.
    void changed();

private:
    // Null when the platform's notice cannot be had.
    static std::unique_ptr<PlatformMonitor> openPlatformMonitor(DeviceWatcher& watcher);

    void noteChange();
    void tick();

    QString socketPath_;
    int pollMs_;
    std::unique_ptr<PlatformMonitor> monitor_;
    QFileSystemWatcher* folderWatch_ = nullptr;
    QTimer* poll_ = nullptr;
    QTimer* fold_ = nullptr;
};
