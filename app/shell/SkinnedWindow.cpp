#include "SkinnedWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "SkinQt.h"
#include "SkinTooltip.h"

namespace {
const QRegion kNoShape;
}  // namespace

SkinnedWindow::SkinnedWindow(SkinResources& skin, Frame frame, Qt::WindowFlags flags, QWidget* parent)
    : QDialog(parent, flags | Qt::FramelessWindowHint),
      skin_(skin),
      frame_(frame),
      pictureShape_(&kNoShape),
      drag_(frame.minimumSize) {
    setMouseTracking(true);
    // A Wayland compositor takes a window's mask for its input region only and shows the
    // whole window: there the window lets the cut-out pixels through (see event()).
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        setAttribute(Qt::WA_TranslucentBackground);
        clearCutOut_ = true;
    }
}

bool SkinnedWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        showSkinTooltip(*this, help->globalPos(), tooltipAt(help->pos()));
        return true;
    }
    const bool handled = QDialog::event(event);
    if (clearCutOut_ && event->type() == QEvent::Paint && !mask().isEmpty()) {
        // After the window's own painting: what the shape cuts out becomes transparent.
        QPainter painter(this);
        painter.setClipRegion(QRegion(rect()).subtracted(mask()));
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(rect(), Qt::transparent);
    }
    return handled;
}

HitArea SkinnedWindow::hitArea(QPoint point) const {
    return ::hitArea(overItem(point), point.x(), point.y(), width(), height());
}

QString SkinnedWindow::tooltipAt(QPoint) const {
    return {};
}

void SkinnedWindow::pointerMoved(QPoint) {}
void SkinnedWindow::pressedAt(QPoint, HitArea) {}
void SkinnedWindow::releasedAt(QPoint) {}

void SkinnedWindow::setPicture(const QPixmap& picture) {
    pictureShape_ = &colourKeyShape(picture, frame_.colourKey);
    pictureSize_ = picture.deviceIndependentSize().toSize();
    shapedSize_ = QSize();
    updateShape();
}

void SkinnedWindow::updateShape() {
    if (size() == shapedSize_)
        return;
    shapedSize_ = size();
    if (pictureShape_->isEmpty()) {
        clearMask();
        return;
    }
    // Beyond the picture (after a resize) there is no colour key: that part stays visible.
    QRegion shape = pictureShape_->intersected(rect());
    shape += QRegion(rect()).subtracted(QRegion(QRect(QPoint(0, 0), pictureSize_)));
    setMask(shape);
}

void SkinnedWindow::trackPointer(QPoint point) {
    mousePoint_ = point;
    pointerMoved(point);
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* event) {
    if (drag_.follow(*this, event->globalPosition().toPoint(), event->buttons()))
        return;
    const QPoint point = event->position().toPoint();
    trackPointer(point);
    if (resizable() && !drag_.active())
        setCursor(cursorOf(hitArea(point)));
}

void SkinnedWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    trackPointer(point);
    const HitArea area = hitArea(point);
    pressed_ = true;
    pressedAt(point, area);
    // Free picture moves the window; the bands resize one that may be resized, and are a
    // plain press on one that may not.
    if (area == HitArea::Caption || (area != HitArea::Client && resizable()))
        drag_.begin(*this, area, event->globalPosition().toPoint());
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    // The release that ends a move or a resize is no click (end() runs first, so every
    // release ends the drag).
    const bool click = !drag_.end() && pressed_;
    pressed_ = false;
    if (click)
        releasedAt(event->position().toPoint());
}

void SkinnedWindow::leaveEvent(QEvent* event) {
    // Nothing stays highlighted once the pointer has left the picture.
    trackPointer(QPoint(-1, -1));
    QDialog::leaveEvent(event);
}

void SkinnedWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    updateShape();
}
