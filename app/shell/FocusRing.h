#pragma once
// The skin's focus ring: a 2 px dashed warm-white outline just inside the rectangle of the
// item that has the keyboard focus. Every skinned window and the message boxes draw it alike.

#include "SkinItem.h"

class QPainter;
class QRect;

inline constexpr SkinColour kSkinFocusRingColour = skinRgb(255, 236, 200);
inline constexpr int kSkinFocusRingWidth = 2;

// Draws the ring inside `rect`; the painter's pen and brush are left as they were.
void drawFocusRing(QPainter& painter, const QRect& rect);
