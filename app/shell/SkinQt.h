#pragma once
// The small bridges from the skin's plain data to Qt, for every skinned window: rectangles,
// colours, the shape a colour key cuts out of a picture, centring, and the edits' look.
#include <QColor>
#include <QRect>
#include <QRegion>

#include "SkinItem.h"

class QPixmap;
class QScreen;
class QWidget;

inline QRect toQRect(const SkinRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
inline QColor toQColor(SkinColour c) { return QColor(skinRed(c), skinGreen(c), skinBlue(c)); }

// Every pixel of `picture` but those of exactly `colourKey`. Made once per picture and key
// (the region is kept for the program's life); empty for a null picture.
const QRegion& colourKeyShape(const QPixmap& picture, SkinColour colourKey);

// Moves `window` so that it sits in the middle of `screen` (the primary screen when null),
// by integer division, as the windows' pictures expect.
void centreOnScreen(QWidget& window, const QScreen* screen = nullptr);

// The orange-on-dark look of every edit and text box in the skinned windows, whatever style
// sheet its window sets.
void applyEditLook(QWidget& edit);
