#pragma once
// The skinned windows' tooltips: the tip of the item under the pointer, in the window's
// language, blue text on yellow.

#include <QString>

#include <string_view>

#include "SkinItem.h"

class QPoint;
class QWidget;

// The item's tip in `language`; empty when it has none.
QString skinItemTip(const SkinItem& item, std::string_view language);

// Shows `tip` at `globalPos` for `window`, or hides the tooltip when `tip` is empty.
void showSkinTooltip(QWidget& window, const QPoint& globalPos, const QString& tip);
