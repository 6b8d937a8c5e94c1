#pragma once
// The program's main window: a frameless picture of the keyboard shaped by the blue colour
// key of its background, with a row of buttons above the keys, the level switch beside them
// and the information box below. Every element is a rectangle of the 109-item table
// (MainWindowItems.h); the window highlights the item under the pointer, marks the keys
// that have a setting on the shown level, and runs the command of the item clicked.
//
// Run it with exec(): it opens the keyboard when constructed. Without one exec() says
// "Keyboard is not connected!" with what to check, and offers to edit offline: the user who
// declines (the default) ends the program at once; the user who accepts gets the window
// without a keyboard, which says so in its information box, keeps every editing command, and
// uses a keyboard (or an emulator) as soon as one appears. The windows the transfer,
// backlight, firmware and key commands open are plugged in through Commands; they refuse to
// transfer while no keyboard is connected.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "MainWindowLogic.h"
#include "ProfileStore.h"
#include "shell/ShellServices.h"
#include "shell/SkinnedWindow.h"

class DeviceWatcher;
class KeyboardConfiguration;
class QEventLoop;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QTimer;
class SkinResources;

class CVelaDlg : public SkinnedWindow {
    Q_OBJECT

public:
    // The windows other commands open. Each may be empty: the command then does nothing.
    struct Commands {
        // Item 93: writes the key settings under the progress window and reads them back;
        // true when the keyboard holds them, and the window then shows "OK!".
        std::function<bool(CVelaDlg&)> writeKeys;
        // Item 94: runs the backlight dialog.
        std::function<void(CVelaDlg&)> backlight;
        // Item 95: runs the progress window with the reading job; true when it ended with OK.
        std::function<bool(CVelaDlg&)> readAll;
        // Item 96: runs the firmware update dialog.
        std::function<void(CVelaDlg&)> firmwareUpdate;
        // Items 100..186: runs the key assignment dialog for key number `key`. currentKey is
        // set before, and the window repaints after.
        std::function<void(CVelaDlg&, int key)> keyAssignment;
        // True while a transfer job is still ending on the worker thread (after its window
        // closed): the window then leaves the device alone. Empty: never.
        std::function<bool()> transferRunning;
    };

    struct Options {
        // Whether to watch for devices coming and going (tests call onDeviceChange instead).
        bool watchDevices = true;
        // Interval of the periodic keyboard check, milliseconds; 0 for none.
        int devicePollMs = 1000;
        // Without a keyboard, edit offline at once instead of asking (the program's --offline).
        bool startOffline = false;
    };

    // Opens the keyboard through configuration.device, shapes, sizes and centres the window
    // on the background bitmap, sets level 1 and clears the configuration. The references
    // must outlive the window; the window owns `profiles`.
    CVelaDlg(KeyboardConfiguration& configuration, SkinResources& skin, ShellServices& services,
             std::unique_ptr<ProfileStore> profiles, Options options, QWidget* parent = nullptr);
    CVelaDlg(KeyboardConfiguration& configuration, SkinResources& skin, ShellServices& services,
             std::unique_ptr<ProfileStore> profiles, QWidget* parent = nullptr);
    ~CVelaDlg() override;

    // Runs the window until it closes. While it sits in the notification area it keeps
    // running hidden. Without a keyboard: the start-up message, then Accepted at once.
    int exec() override;
    // Ends the window; the notification-area icon goes with it.
    void done(int result) override;
    // The user asks to end the program (Exit, the tray's Exit, closing the window): with
    // unsaved work it asks first whether to save it, and Cancel keeps the window.
    void reject() override;

    void setCommands(Commands commands) { commands_ = std::move(commands); }
    // Whether the keyboard was opened at construction.
    bool keyboardConnected() const { return connected_; }
    // True while the window edits without a keyboard.
    bool isOffline() const { return offline_; }

    KeyboardConfiguration& configuration() { return configuration_; }
    ShellServices& services() { return services_; }

    const MainWindowItemTable& items() const { return items_; }
    // The information box's text as composed (CR LF line ends), and the box itself.
    const QString& infoText() const { return infoText_; }
    QPlainTextEdit* infoBox() const { return infoBox_; }
    // True while the window is hidden with only its notification-area icon left.
    bool isInNotificationArea() const { return inTray_; }
    // The icon's menu, made at the first context request; null before.
    QMenu* trayMenu() const { return trayMenu_; }

    // The buttons of the title bar and the row above the keys, the level switch, then the keys
    // (one Tab stop, walked by the arrows), in the configuration's language.
    QList<FocusItem> focusItems() const override;
    // The item's command, as a click on it runs it.
    void activateItem(int id) override;
    // For a key: what it does on both levels, as the information box says it.
    QString itemDescription(int id) const override;

    // The commands the dispatcher runs through the hooks of Commands.
    bool runWriteKeys();
    void runBacklight();
    bool runReadAll();
    void runFirmwareUpdate();
    void runKeyAssignment(int key);

public slots:
    // A device came or went. Offline: a keyboard that is there now is opened and the user told
    // so. Otherwise, without the keyboard: tells the user and ends the window, or, when the
    // user has chosen to edit offline before, goes on offline.
    void onDeviceChange();
    void onTrayActivated(TrayIcon::Activation activation);

protected:
    // Repaints one rectangle / the whole window later. Tests override them to see what the
    // window invalidates.
    virtual void invalidateRect(const QRect& rect);
    virtual void invalidateAll();

    QString tooltipAt(QPoint point) const override;
    void paintEvent(QPaintEvent* event) override;
    bool overItem(QPoint point) const override;
    // Updates the hovered flags and invalidates the items whose look changed.
    void pointerMoved(QPoint point) override;
    // A click runs the command of the item under the release.
    void releasedAt(QPoint point) override;
    // Esc does not end the main window; Save, Open, Help and Quit run their buttons.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpWindow();
    void followLanguage();
    void runCommand(SkinItem& item);
    void refreshInfoBox(int hoveredKey);
    // The backlight areas' colours as the configuration holds them, beside the information box.
    void paintAreaSwatches(QPainter& painter) const;
    void paintOfflineBadge(QPainter& painter);
    void showMessage(const QString& text);
    void showMessage(const SkinText& text);
    // The start-up question without a keyboard: true when the user chose to edit offline.
    bool askToEditOffline();
    void goOffline();
    // Opens a keyboard that is present now; `announce` tells the user. Whether one is open.
    bool connectKeyboard(bool announce);
    // After a command: a transfer may have found and opened a keyboard meanwhile.
    void noteConnection();
    bool transferRunning() const;
    // Whether the profile was saved.
    bool saveProfile();
    void openProfile();
    void clearConfiguration();
    // Before unsaved work would go: asks `question` with Save, Discard and Cancel, and saves
    // when asked to. True when the command may go on (saved, discarded, or nothing unsaved).
    bool keepUnsavedWork(const SkinText& question);
    // The keyboard went away for good: offers to save unsaved work, then ends the window.
    void endAfterUnplug();
    // Another window of ours is open over this one (a dialog, a message, a running
    // transfer): device changes wait for it. With `closeDialogs` the dialogs that only edit
    // (not messages, not transfers) are closed.
    bool waitForOtherWindows(bool closeDialogs);
    // `first`, then the file and the system's words when the system gave any.
    QString profileFailureText(const SkinText& first, const ProfileOutcome& outcome, const QString& path) const;
    void openHelp();
    void hideToNotificationArea();
    void restoreFromNotificationArea();
    void showTrayMenu();
    QString localText(const SkinText& text) const;

    KeyboardConfiguration& configuration_;
    ShellServices& services_;
    std::unique_ptr<ProfileStore> profiles_;
    Options options_;
    Commands commands_;
    bool connected_ = false;

    MainWindowItemTable items_;
    QPlainTextEdit* infoBox_ = nullptr;
    QString infoText_;

    DeviceWatcher* deviceWatcher_ = nullptr;
    bool deviceLost_ = false;
    bool offline_ = false;
    // The user chose to edit offline once: losing the keyboard later goes back to offline.
    bool mayGoOffline_ = false;
    QMenu* trayMenu_ = nullptr;
    bool inTray_ = false;
    bool ended_ = false;
    // A device change waits while another window is open; retried by this timer.
    QTimer* deviceRetry_ = nullptr;
    QEventLoop* trayLoop_ = nullptr;
};
