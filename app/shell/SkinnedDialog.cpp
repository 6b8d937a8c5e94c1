#include "SkinnedDialog.h"

#include "SkinTooltip.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "SkinFocus.h"

#include "SkinResources.h"

namespace {
// The smallest size a resize by hand leaves: the two bands, so it can still be grabbed.
constexpr QSize kMinimumSize(2 * kResizeBorder, 2 * kResizeBorder);
}  // namespace

SkinnedDialog::SkinnedDialog(SkinResources& skin, Look look, std::span<SkinItem> items, QWidget* parent)
    : SkinnedWindow(skin, Frame{look.colourKey, kMinimumSize}, Qt::Dialog, parent), look_(look), items_(items) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QPixmap& background = skin.bitmap(look_.background);
    resize(background.isNull() ? QSize(look_.fallbackSize.width, look_.fallbackSize.height) : background.size());
    centreOnScreen(*this);
    setPicture(background);
}

int SkinnedDialog::hotItemAt(QPoint point) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const SkinItem& item = items_[i];
        if (item.id > 0 && !item.textOnly && item.rect.contains(point.x(), point.y()))
            return static_cast<int>(i);
    }
    return -1;
}

int SkinnedDialog::arrowGroupOf(const SkinItem&) const { return 0; }

QString SkinnedDialog::itemName(const SkinItem& item) const {
    QString name = shownTextOf(items_, item, shownLanguage());
    if (name.isEmpty())
        name = QString::fromUtf8(kCloseBoxName.shownIn(shownLanguage()));
    return name;
}

QList<FocusItem> SkinnedDialog::focusItems() const {
    QList<FocusItem> list;
    for (const SkinItem& item : items_) {
        if (item.id <= 0 || item.textOnly)
            continue;
        FocusItem focus;
        focus.id = item.id;
        focus.rect = toQRect(item.rect);
        focus.name = itemName(item);
        focus.arrowGroup = arrowGroupOf(item);
        list.append(focus);
    }
    // Reading order: row by row from the top (items whose tops lie within a few pixels share
    // a row), left to right; the groups, walked by the arrows, after the rest.
    std::stable_sort(list.begin(), list.end(), [](const FocusItem& a, const FocusItem& b) {
        if ((a.arrowGroup != 0) != (b.arrowGroup != 0))
            return a.arrowGroup == 0;
        if (a.arrowGroup != 0)
            return false;
        if (std::abs(a.rect.top() - b.rect.top()) > 8)
            return a.rect.top() < b.rect.top();
        return a.rect.left() < b.rect.left();
    });
    return list;
}

void SkinnedDialog::activateItem(int id) {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].id == id && !items_[i].textOnly) {
            itemClicked(static_cast<int>(i));
            return;
        }
}

bool SkinnedDialog::highlights(const SkinItem& item) const {
    return item.id > 0 && !item.textOnly;
}

void SkinnedDialog::drawBackground(QPainter& painter) const {
    const QPixmap& background = skin().bitmap(look_.background, devicePixelRatio());
    if (background.isNull())
        painter.fillRect(rect(), toQColor(kSkinEditBackground));
    else
        drawPicture(painter, background);
}

void SkinnedDialog::drawHover(QPainter& painter) const {
    const QPixmap& hover = skin().bitmap(look_.hover, devicePixelRatio());
    if (hover.isNull())
        return;
    const QPoint pointer = mousePoint();
    for (const SkinItem& item : items_) {
        if (highlights(item) && item.rect.contains(pointer.x(), pointer.y()))
            drawPicturePart(painter, toQRect(item.rect), hover);
    }
}

void SkinnedDialog::drawLabels(QPainter& painter, const std::string& language) const {
    for (const SkinItem& item : items_) {
        if (item.id <= 0 || !item.textOnly || !item.visible)
            continue;
        const char* text = item.text.forLanguage(language);
        if (!text)
            continue;
        painter.setFont(skin().font(item.font));
        painter.setPen(toQColor(item.colour));
        const int align = (item.format == kSkinFormatCentre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
        painter.drawText(toQRect(item.rect), align, QString::fromUtf8(text));
    }
}

void SkinnedDialog::drawBar(QPainter& painter, int fillBitmap, SkinRect strip, int percent) const {
    const QPixmap& fill = skin().bitmap(fillBitmap, devicePixelRatio());
    const int filled = std::clamp(percent, 0, 100) * strip.width() / 100;
    if (fill.isNull() || filled <= 0)
        return;
    const QRect part(strip.left, strip.top, filled, strip.height());
    drawPicturePart(painter, part, fill);
}

void SkinnedDialog::pointerMoved(QPoint point) {
    for (SkinItem& item : items_) {
        if (item.id <= 0 || item.textOnly)
            continue;
        const bool inside = item.rect.contains(point.x(), point.y());
        if (inside != item.hovered) {
            item.hovered = inside;
            if (highlights(item))
                update(toQRect(item.rect));
        }
    }
}

void SkinnedDialog::pressedAt(QPoint point, HitArea area) {
    pressedItem_ = area == HitArea::Client ? hotItemAt(point) : -1;
}

void SkinnedDialog::releasedAt(QPoint point) {
    const int pressed = pressedItem_;
    pressedItem_ = -1;
    // Only a release over the item the press began on is a click.
    if (pressed >= 0 && hotItemAt(point) == pressed)
        itemClicked(pressed);
}

QString SkinnedDialog::tooltipAt(QPoint point) const {
    const int index = hotItemAt(point);
    if (index < 0 || !tipLanguage_)
        return {};
    return skinItemTip(items_[static_cast<std::size_t>(index)], *tipLanguage_);
}
