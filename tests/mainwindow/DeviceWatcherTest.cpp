// The device watcher on its own: a socket file that comes or goes is told once, and the
// periodic tick asks only while there is something only a tick can notice (a socket left
// behind by an emulator that died, an emulator over TCP, or no hidraw monitor).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "mainwindow/DeviceWatcher.h"

namespace {

// Counts the watcher's signals while the event loop runs until `done(count)` says so.
template <typename Done>
int countChanges(DeviceWatcher& watcher, Done done) {
    int count = 0;
    const auto connection = QObject::connect(&watcher, &DeviceWatcher::changed, [&] { ++count; });
    while (!done(count))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QObject::disconnect(connection);
    return count;
}

// The signals within `ms` milliseconds.
int changesWithin(DeviceWatcher& watcher, int ms) {
    QElapsedTimer timer;
    timer.start();
    return countChanges(watcher, [&](int) { return timer.elapsed() >= ms; });
}

// Waits for `enough` signals (at most five seconds, as a busy machine may be slow to deliver
// them), then 200 ms more so that an extra one is counted too.
int changesReaching(DeviceWatcher& watcher, int enough) {
    QElapsedTimer timer;
    timer.start();
    qint64 settledAt = -1;
    return countChanges(watcher, [&](int count) {
        if (settledAt < 0 && (count >= enough || timer.elapsed() >= 5000))
            settledAt = timer.elapsed() + 200;
        return settledAt >= 0 && timer.elapsed() >= settledAt;
    });
}

bool touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

TEST(DeviceWatcher, TickAsksOnlyWhatNothingElseTells) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("kx30.sock"));
    DeviceWatcher watcher(socket, 20);
    watcher.start();

    // No socket: the hidraw monitor tells every device change, so the tick keeps quiet;
    // without a monitor the tick is all there is.
    const int quiet = changesWithin(watcher, 300);
    if (watcher.watchesHidraw())
        EXPECT_EQ(quiet, 0);
    else
        EXPECT_GE(quiet, 1);

    // A socket left in place (an emulator that was killed): the tick asks again and again.
    ASSERT_TRUE(touch(socket));
    EXPECT_GE(changesReaching(watcher, 3), 3);

    watcher.stop();
    EXPECT_EQ(changesWithin(watcher, 100), 0);
}

TEST(DeviceWatcher, AnEmulatorOverTcpIsAskedForByTheTick) {
    // No file to watch: the tick asks whatever the hidraw monitor does.
    DeviceWatcher watcher(QStringLiteral("tcp:127.0.0.1:5018"), 20);
    watcher.start();
    EXPECT_GE(changesReaching(watcher, 3), 3);
}

TEST(DeviceWatcher, SocketComingAndGoingIsToldOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("kx30.sock"));
    DeviceWatcher watcher(socket, 0);  // no tick: only the folder watch speaks
    watcher.start();

    ASSERT_TRUE(touch(socket));
    EXPECT_EQ(changesReaching(watcher, 1), 1);
    // Other files in the folder are not the keyboard.
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral("other"))));
    EXPECT_EQ(changesWithin(watcher, 300), 0);
    ASSERT_TRUE(QFile::remove(socket));
    EXPECT_EQ(changesReaching(watcher, 1), 1);
}

}  // namespace
