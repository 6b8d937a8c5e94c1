#pragma once
// Drives a modal dialog from the test: runs `act` on the first modal widget that is shown
// (made the active window first, as a user's click would), and rejects whatever is open
// after `limitMs` so a test fails instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> act, int limitMs = 5000) : act_(std::move(act)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || acted_)
                return;
            acted_ = true;
            QApplication::setActiveWindow(modal);
            act_(modal);
        });
        poll_.start(10);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            timedOut_ = true;
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        watchdog_.setSingleShot(true);
        watchdog_.start(limitMs);
    }
    bool acted() const { return acted_; }
    bool timedOut() const { return timedOut_; }

private:
    std::function<void(QWidget*)> act_;
    QTimer poll_;
    QTimer watchdog_;
    bool acted_ = false;
    bool timedOut_ = false;
};
