#pragma once
// How the skinned windows are moved and resized. A press on the free picture moves the
// window; a press within the bands along its right and bottom edges resizes it. Where a
// window manager runs it does the move or resize itself; without one (a bare X server, the
// offscreen platform) the window follows the pointer by itself.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;

// The part of a window a point lies on.
enum class HitArea {
    Client,       // an item: the press is the start of a click
    Caption,      // free picture: dragging moves the window
    Right,        // within the resize band of the right edge
    Bottom,       // within the resize band of the bottom edge
    BottomRight,  // in the corner where both bands meet
};

// Width of the band along the right and bottom edges in which a press resizes the window.
inline constexpr int kResizeBorder = 6;

// Where (x, y) lies on a window of width x height when `overItem` tells whether an item the
// pointer can click contains it: Client over an item, else the resize bands, else Caption.
HitArea hitArea(bool overItem, int x, int y, int width, int height);

// The edges a press on `area` resizes (none for Client and Caption).
Qt::Edges edgesOf(HitArea area);
// The pointer's shape over `area`: a resize arrow over the bands, the plain arrow elsewhere.
Qt::CursorShape cursorOf(HitArea area);

// One move or resize of a window, from the press that starts it to its release.
class FrameDrag {
public:
    // A resize by hand never makes the window smaller than `minimum`, so it can still be
    // grabbed.
    explicit FrameDrag(QSize minimum) : minimum_(minimum) {}

    // A press at globalPos on `area` of `window`: Caption starts a move, the bands a resize
    // (Client starts nothing). The window manager is asked first.
    void begin(QWidget& window, HitArea area, QPoint globalPos);
    // The pointer moved to globalPos with `buttons` held. True while a move or resize by hand
    // goes on (the window has followed); a drag whose left button is no longer held ends here,
    // as its release went to another window.
    bool follow(QWidget& window, QPoint globalPos, Qt::MouseButtons buttons);
    // The left button was released. True when that ended a move or resize, so it is no click.
    bool end();

    // A move or resize is under way (by the window manager or by hand).
    bool active() const { return mode_ != Mode::None; }

private:
    enum class Mode { None, System, Move, Resize };

    QSize minimum_;
    Mode mode_ = Mode::None;
    HitArea area_ = HitArea::Caption;
    QPoint startGlobal_;
    QRect startGeometry_;
};
