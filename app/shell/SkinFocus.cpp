#include "SkinFocus.h"

#include <cstdlib>
#include <limits>

#include "SkinQt.h"

namespace {

int indexOf(const QList<FocusItem>& items, int id) {
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].id == id)
            return static_cast<int>(i);
    return -1;
}

QString textIn(const SkinText& text, std::string_view language) {
    const char* chosen = text.shownIn(language);
    return chosen ? QString::fromUtf8(chosen) : QString();
}

}  // namespace

int nearestInDirection(const QList<FocusItem>& items, int from, int arrowKey) {
    const int start = indexOf(items, from);
    if (start < 0 || items[start].arrowGroup == 0)
        return -1;
    const QPoint origin = items[start].rect.center();
    int best = -1;
    long long bestScore = std::numeric_limits<long long>::max();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const FocusItem& item = items[i];
        if (i == start || item.arrowGroup != items[start].arrowGroup)
            continue;
        const QPoint d = item.rect.center() - origin;
        // Along the arrow and across it.
        int along = 0;
        int across = 0;
        switch (arrowKey) {
        case Qt::Key_Left: along = -d.x(); across = d.y(); break;
        case Qt::Key_Right: along = d.x(); across = d.y(); break;
        case Qt::Key_Up: along = -d.y(); across = d.x(); break;
        case Qt::Key_Down: along = d.y(); across = d.x(); break;
        default: return -1;
        }
        if (along <= 0)
            continue;
        // An item straight ahead wins over a nearer one far off to the side: the next key
        // of the row, the key right above, not one diagonally between.
        const long long score = static_cast<long long>(along) + 3LL * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best < 0 ? -1 : items[best].id;
}

QString shownTextOf(std::span<const SkinItem> items, const SkinItem& area, std::string_view language,
                    const std::function<bool(const SkinItem&)>& counts) {
    const QRect areaRect = toQRect(area.rect);
    const auto counted = [&](const SkinItem& item) {
        return item.id > 0 && item.textOnly && item.visible && (!counts || counts(item));
    };
    for (const SkinItem& label : items) {
        if (!counted(label))
            continue;
        const QRect labelRect = toQRect(label.rect);
        const QRect common = labelRect.intersected(areaRect);
        // Mostly inside: more than half of the label lies over the area.
        if (2LL * common.width() * common.height() > 1LL * labelRect.width() * labelRect.height()) {
            const QString text = textIn(label.text, language);
            if (!text.isEmpty())
                return text;
        }
    }
    if (QString tip = textIn(area.tip, language); !tip.isEmpty())
        return tip;
    // A label of the same id that touches the area (a swatch's caption beside it; not a
    // window's title that happens to share the close box's id).
    for (const SkinItem& label : items)
        if (counted(label) && label.id == area.id && toQRect(label.rect).intersects(areaRect))
            if (QString text = textIn(label.text, language); !text.isEmpty())
                return text;
    return textIn(area.text, language);
}

QString keyName(const char* legend, int keyNumber, std::string_view language) {
    const SkinText pattern{"%1，%2号键", "%1, key %2"};
    return textIn(pattern, language).arg(QString::fromUtf8(legend ? legend : "")).arg(keyNumber);
}
