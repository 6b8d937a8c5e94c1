#include "FocusRing.h"

#include "SkinQt.h"

#include <QPainter>
#include <QPen>

void drawFocusRing(QPainter& painter, const QRect& rect) {
    painter.save();
    QPen pen(toQColor(kSkinFocusRingColour), kSkinFocusRingWidth, Qt::DashLine);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A 2 px pen is centred on its path: inset by one pixel keeps the ring inside the rect.
    const int half = kSkinFocusRingWidth / 2;
    painter.drawRect(QRectF(rect).adjusted(half, half, -half, -half));
    painter.restore();
}
