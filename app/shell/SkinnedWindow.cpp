#include "SkinnedWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "SkinAccessible.h"
#include "SkinQt.h"
#include "SkinTooltip.h"

namespace {
const QRegion kNoShape;

// A child control's ring lies around it, a painted item's just inside its rectangle.
constexpr int kControlRingMargin = 3;

QRect ringRect(const FocusItem& item) {
    return item.widget ? item.rect.adjusted(-kControlRingMargin, -kControlRingMargin, kControlRingMargin,
                                            kControlRingMargin)
                       : item.rect;
}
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
    // The window takes the keys itself while no child control has them. A click leaves the
    // focus where it is: an edit open under the pointer ends by its own rules, not by losing it.
    setFocusPolicy(Qt::TabFocus);
    installSkinAccessibility();
}

SkinnedWindow::~SkinnedWindow() {
    for (const auto& [id, accessibleId] : accessibleItemIds_)
        QAccessible::deleteAccessibleInterface(accessibleId);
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
    if (event->type() == QEvent::Paint && focusedId_ >= 0)
        paintFocusRing();
    return handled;
}

void SkinnedWindow::activateItem(int) {}

QString SkinnedWindow::itemDescription(int) const { return {}; }

bool SkinnedWindow::findFocused(FocusItem& found) const {
    if (focusedId_ < 0)
        return false;
    for (const FocusItem& item : focusItems()) {
        if (item.id == focusedId_) {
            found = item;
            return true;
        }
    }
    return false;
}

void SkinnedWindow::paintFocusRing() {
    FocusItem item;
    if (!findFocused(item))
        return;
    // After the window's own painting, over whatever it drew there.
    QPainter painter(this);
    drawFocusRing(painter, ringRect(item));
}

void SkinnedWindow::updateFocusRing(int id) {
    for (const FocusItem& item : focusItems())
        if (item.id == id)
            update(ringRect(item));
}

void SkinnedWindow::setFocusedItem(int id) {
    if (id == focusedId_) {
        FocusItem item;
        if (findFocused(item) && item.widget)
            item.widget->setFocus(Qt::TabFocusReason);
        return;
    }
    updateFocusRing(focusedId_);
    focusedId_ = id;
    FocusItem item;
    if (!findFocused(item)) {
        focusedId_ = -1;
        return;
    }
    update(ringRect(item));
    if (item.arrowGroup != 0)
        lastInGroup_[item.arrowGroup] = item.id;
    if (item.widget)
        item.widget->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::TabFocusReason);
    notifyItemFocused(*this, item.id);
}

void SkinnedWindow::moveFocus(bool forward) {
    const QList<FocusItem> items = focusItems();
    // The Tab stops: every item on its own, and each group (the keys, a list) once, at the
    // member focused last in it (its first at the start).
    QList<int> stops;
    QList<int> stopGroups;
    int current = -1;
    for (const FocusItem& item : items) {
        const int group = item.arrowGroup;
        if (group != 0 && stopGroups.contains(group)) {
            if (item.id == focusedId_)
                current = static_cast<int>(stopGroups.indexOf(group));
            continue;
        }
        if (item.id == focusedId_)
            current = static_cast<int>(stops.size());
        stops.append(item.id);
        stopGroups.append(group);
    }
    if (stops.isEmpty())
        return;
    const int count = static_cast<int>(stops.size());
    // Without a focused item (or with one that is gone) Tab starts at the first, Shift+Tab
    // at the last.
    const int next = current < 0 ? (forward ? 0 : count - 1) : (current + (forward ? 1 : count - 1)) % count;
    int id = stops[next];
    if (const int group = stopGroups[next]; group != 0) {
        const auto remembered = lastInGroup_.find(group);
        if (remembered != lastInGroup_.end())
            for (const FocusItem& item : items)
                if (item.id == remembered->second && item.arrowGroup == group)
                    id = item.id;
    }
    setFocusedItem(id);
}

bool SkinnedWindow::moveFocusByArrow(int arrowKey) {
    const QList<FocusItem> items = focusItems();
    const int next = nearestInDirection(items, focusedId_, arrowKey);
    if (next < 0)
        return false;
    setFocusedItem(next);
    return true;
}

bool SkinnedWindow::focusNextPrevChild(bool next) {
    // Qt asks this too when the child with the focus is hidden or disabled (a page changed):
    // the focus then goes back to the window and the ring stays where it was.
    QWidget* current = focusWidget();
    if (current && current != this && (!current->isVisible() || !current->isEnabled())) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    moveFocus(next);
    return true;
}

bool SkinnedWindow::handleFocusKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        FocusItem item;
        if (!findFocused(item) || item.widget)
            return false;
        activateItem(item.id);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (focusedId_ < 0) {
            moveFocus(true);
            return true;
        }
        moveFocusByArrow(event->key());
        return true;  // an arrow at the group's edge stays there
    default: return false;
    }
}

void SkinnedWindow::keyPressEvent(QKeyEvent* event) {
    if (handleFocusKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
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
