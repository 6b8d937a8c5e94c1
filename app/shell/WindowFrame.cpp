#include "WindowFrame.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>

HitArea hitArea(bool overItem, int x, int y, int width, int height) {
    if (overItem)
        return HitArea::Client;
    const bool right = x > width - kResizeBorder;
    const bool bottom = y > height - kResizeBorder;
    if (right && bottom)
        return HitArea::BottomRight;
    if (right)
        return HitArea::Right;
    if (bottom)
        return HitArea::Bottom;
    return HitArea::Caption;
}

Qt::Edges edgesOf(HitArea area) {
    switch (area) {
    case HitArea::Right: return Qt::RightEdge;
    case HitArea::Bottom: return Qt::BottomEdge;
    case HitArea::BottomRight: return Qt::RightEdge | Qt::BottomEdge;
    case HitArea::Client:
    case HitArea::Caption: break;
    }
    return {};
}

Qt::CursorShape cursorOf(HitArea area) {
    switch (area) {
    case HitArea::Right: return Qt::SizeHorCursor;
    case HitArea::Bottom: return Qt::SizeVerCursor;
    case HitArea::BottomRight: return Qt::SizeFDiagCursor;
    case HitArea::Client:
    case HitArea::Caption: break;
    }
    return Qt::ArrowCursor;
}

void FrameDrag::begin(QWidget& window, HitArea area, QPoint globalPos) {
    mode_ = Mode::None;
    if (area == HitArea::Client)
        return;
    area_ = area;
    startGlobal_ = globalPos;
    startGeometry_ = window.geometry();
    QWindow* handle = window.windowHandle();
    const bool system =
        handle && (area == HitArea::Caption ? handle->startSystemMove() : handle->startSystemResize(edgesOf(area)));
    if (system)
        mode_ = Mode::System;
    else  // no window manager to do it: follow the pointer by hand
        mode_ = area == HitArea::Caption ? Mode::Move : Mode::Resize;
}

bool FrameDrag::follow(QWidget& window, QPoint globalPos, Qt::MouseButtons buttons) {
    if (mode_ != Mode::Move && mode_ != Mode::Resize)
        return false;
    if (!(buttons & Qt::LeftButton)) {
        mode_ = Mode::None;
        return false;
    }
    const QPoint delta = globalPos - startGlobal_;
    if (mode_ == Mode::Move) {
        window.move(startGeometry_.topLeft() + delta);
        return true;
    }
    const Qt::Edges edges = edgesOf(area_);
    QSize size = startGeometry_.size();
    if (edges & Qt::RightEdge)
        size.setWidth(std::max(minimum_.width(), size.width() + delta.x()));
    if (edges & Qt::BottomEdge)
        size.setHeight(std::max(minimum_.height(), size.height() + delta.y()));
    window.resize(size);
    return true;
}

bool FrameDrag::end() {
    const bool wasDrag = mode_ != Mode::None;
    mode_ = Mode::None;
    return wasDrag;
}
