#pragma once
// Cancels WriteKeys' write as a user's click on Cancel does, once the keyboard is taking the
// new keys: the progress window that follows the restore point's (or its failed read), as soon
// as its bar has moved. With a paced keyboard the write takes long enough to be caught.

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "transfer/CVelaDialogProgress.h"

namespace kx30uitest {

class CancelOnceWriting {
public:
    CancelOnceWriting() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* window = qobject_cast<CVelaDialogProgress*>(QApplication::activeModalWidget());
            if (!window)
                return;
            if (!first_ && !firstGone_) {
                first_ = window;
                QObject::connect(window, &QObject::destroyed, [this] { firstGone_ = true; });
            } else if (firstGone_ && window->percent() >= 2) {
                poll_.stop();
                cancelled_ = true;
                window->reject();
            }
        });
        poll_.start(2);
    }
    CancelOnceWriting(const CancelOnceWriting&) = delete;
    CancelOnceWriting& operator=(const CancelOnceWriting&) = delete;

    // Whether the write's window was cancelled (false when the write ended first).
    bool cancelled() const { return cancelled_; }

private:
    QTimer poll_;
    QPointer<QObject> first_;
    bool firstGone_ = false;
    bool cancelled_ = false;
};

}  // namespace kx30uitest
