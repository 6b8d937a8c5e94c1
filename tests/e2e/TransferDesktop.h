#pragma once
// The transfers' whole-program tests as a user works on the X display: clicking the windows'
// items, answering the program's message boxes and file dialogs, taking screenshots. Which text
// a box shows is told by its size: this process lays out a box with the expected text on the
// same display, with the same fonts and style, and the program's box must come out the same
// size.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QSize>
#include <QStyle>
#include <QString>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/XDesktop.h"
#include "mainwindow/MainWindowItems.h"
#include "shell/SkinItem.h"
#include "shell/SkinnedMessageBox.h"

namespace e2e {

using namespace std::chrono_literals;

// Whether `window` has gone from the screen within `timeout`.
inline bool waitUntilGone(const XWindow& window, std::chrono::milliseconds timeout = 5s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        if (!windowGeometry(window.id) ||
            capture("xdotool search --onlyvisible --name . 2>/dev/null").find(window.id) == std::string::npos)
            return true;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// The program's message boxes carry its name, as the main window does, but not its size.
inline const std::string kProgramName = "^KelvaneX30$";
inline std::optional<XWindow> waitForMessageBox(std::chrono::milliseconds timeout = 10s) {
    return waitForWindow(kProgramName, [](const XWindow& w) { return !w.isMain(); }, timeout);
}

// Moves the pointer onto the middle of an item, lets the window see the move (its hover), then
// presses and releases there, as a user's click does.
inline void clickItem(const XWindow& w, SkinRect rect) {
    const int x = w.x + (rect.left + rect.right) / 2;
    const int y = w.y + (rect.top + rect.bottom) / 2;
    runQuiet("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
    std::this_thread::sleep_for(150ms);
    runQuiet("xdotool click 1");
    std::this_thread::sleep_for(150ms);
}

// The clickable item `id` of the main window.
inline SkinRect mainItem(int id) {
    for (const SkinItem& item : kMainWindowItems)
        if (item.id == id && !item.textOnly)
            return item.rect;
    ADD_FAILURE() << "no main window item " << id;
    return {};
}

// The whole screen as screenshots/<name>.png, for a person to look at.
inline QImage screenshot(const std::string& name) {
    std::filesystem::path dir = KX30_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (name + ".png");
    runQuiet("import -window root " + file.string());
    return QImage(QString::fromStdString(file.string()));
}

// The test process's own connection to the display, to lay out reference message boxes.
inline QApplication& guiApp() {
    static int argc = 1;
    static char name[] = "transfers_e2e";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Deliberately left to the end of the process: Qt's own statics go before it could be
        // destroyed safely from a static of ours.
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

// The size of `box` once it is on the screen (on a busy machine the first round of events may
// come before its layout has set its size). Shown only for the moment of its layout, between
// the test's searches for the program's windows.
inline QSize laidOutSize(QWidget& box) {
    box.show();
    QElapsedTimer clock;
    clock.start();
    while (!(box.windowHandle() && box.windowHandle()->isExposed()) && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    const QSize size = box.size();
    box.hide();
    return size;
}

// The size of the program's message box for `text` (the information icon, one OK button, its
// name as the caption).
inline QSize messageBoxSize(const QString& text) {
    guiApp();
    SkinnedMessageBox box(nullptr, SkinnedMessageBox::Icon::Information, text, {QStringLiteral("OK")}, 0);
    return laidOutSize(box);
}
inline QSize messageBoxSize(const char* text) { return messageBoxSize(QString::fromUtf8(text)); }

// The size of the program's question box for `text` with the buttons `yes` and `no`.
inline QSize questionBoxSize(const QString& text, const QString& yes, const QString& no) {
    guiApp();
    SkinnedMessageBox box(nullptr, SkinnedMessageBox::Icon::Question, text, {yes, no}, 0);
    return laidOutSize(box);
}

// Gives `box` the focus, as no window manager does here.
inline void focus(const XWindow& box) {
    runQuiet("xdotool windowfocus --sync " + box.id);
}

// Dismisses message box `box` with Return (its default button), as the user would; whether it
// went.
inline bool dismiss(const XWindow& box) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        focus(box);
        runQuiet("xdotool key Return");
        if (waitUntilGone(box, 2s))
            return true;
    }
    return false;
}

// Presses the button of question `box` that is not its default: Tab moves there, space presses
// it. Whether the box went.
inline bool pressOtherButton(const XWindow& box) {
    focus(box);
    std::this_thread::sleep_for(200ms);
    runQuiet("xdotool key Tab");
    std::this_thread::sleep_for(100ms);
    runQuiet("xdotool key space");
    return waitUntilGone(box, 3s);
}

// Checks that `box` shows `text` (by its size), then dismisses it.
inline void expectMessage(const XWindow& box, const QString& text) {
    EXPECT_EQ(QSize(box.width, box.height), messageBoxSize(text))
        << "the box does not show \"" << text.toStdString() << "\"";
    EXPECT_TRUE(dismiss(box)) << "the box did not go with Return";
}
inline void expectMessage(const XWindow& box, const char* text) { expectMessage(box, QString::fromUtf8(text)); }

// Answers the program's file dialog titled `title` (Open, Save As) with `file`, as a user typing
// its path does; the dialog is saved as screenshot `step` before it is answered.
inline void answerFileDialog(const char* title, const std::filesystem::path& file, const std::string& step) {
    const auto dialog = waitForWindow(std::string("^") + title + "$", [](const XWindow&) { return true; }, 5s);
    ASSERT_TRUE(dialog) << "no " << title << " dialog";
    // The file name field has the focus once the dialog has it: type the path there.
    focus(*dialog);
    std::this_thread::sleep_for(200ms);
    runQuiet("xdotool type --delay 5 '" + file.string() + "'");
    screenshot(step);
    runQuiet("xdotool key Return");
    EXPECT_TRUE(waitUntilGone(*dialog));
}

// Answers the program's Open dialog with `file`; screenshot `step`.
inline void chooseFile(const std::filesystem::path& file, const std::string& step) {
    answerFileDialog("Open", file, step);
}

}  // namespace e2e
