#pragma once
// The small bridges from the skin's plain data to Qt, for every skinned window: rectangles,
// colours, the shape a colour key cuts out of a picture, centring, and the edits' look.
#include <QColor>
#include <QRect>
#include <QRegion>

#include "SkinItem.h"

class QPainter;
class QPixmap;
class QScreen;
class QWidget;

inline QRect toQRect(const SkinRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
inline QColor toQColor(SkinColour c) { return QColor(skinRed(c), skinGreen(c), skinBlue(c)); }

// Every pixel of `picture` but those of exactly `colourKey`, in the picture's own coordinates
// (those of scale 1 for a picture of a finer scale: a pixel is inside when no finer pixel
// over it is a key pixel). Made once per picture and key (the region is
// kept for the program's life); empty for a null picture.
const QRegion& colourKeyShape(const QPixmap& picture, SkinColour colourKey);

// Draws the part `source` of `picture` into `target`, both in the picture's own coordinates,
// whatever its device-pixel ratio: parts of pictures of every scale land where they should.
// On a screen whose ratio no picture has (1.25, 1.75) the picture is resampled smoothly.
void drawPicturePart(QPainter& painter, const QRect& target, const QPixmap& picture, const QRect& source);
// The whole picture with its top-left corner at the window's.
void drawPicture(QPainter& painter, const QPixmap& picture);
// Turns on smooth resampling when pictures of `pictureRatio` are drawn on the painter's device
// of another ratio; pixel for pixel copies stay untouched.
void resampleSmoothly(QPainter& painter, qreal pictureRatio);
// The same part of the picture at the same place: a hover or active look over a background.
inline void drawPicturePart(QPainter& painter, const QRect& part, const QPixmap& picture) {
    drawPicturePart(painter, part, picture, part);
}

// Moves `window` so that it sits in the middle of `screen` (the primary screen when null),
// by integer division, as the windows' pictures expect.
void centreOnScreen(QWidget& window, const QScreen* screen = nullptr);

// The orange-on-dark look of every edit and text box in the skinned windows, whatever style
// sheet its window sets.
void applyEditLook(QWidget& edit);
