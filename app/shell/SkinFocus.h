#pragma once
// Keyboard focus over the painted items of a skinned window. A window names the items a click
// can reach as FocusItems, in reading order; the frame (SkinnedWindow) walks them with Tab and
// Shift+Tab, draws the focus ring, moves over groups of items with the arrow keys and hands
// Space and Enter back to the window as a click on the item. Screen readers read the same list
// (SkinAccessible.h).

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <span>
#include <string_view>

#include "FocusRing.h"
#include "SkinItem.h"

class QWidget;

struct FocusItem {
    int id = -1;       // the window's item id; unique among the window's focus items
    QRect rect;        // client rectangle (the child control's geometry for `widget`)
    QString name;      // what the item says, in the window's language
    QAccessible::Role role = QAccessible::Button;
    bool checkable = false;
    bool checked = false;
    bool selected = false;
    // Items sharing a non-zero group (the keys of a keyboard picture, the rows of one list)
    // are walked by the arrow keys.
    int arrowGroup = 0;
    // A real child control at this place: focus goes to it, and a screen reader reads it.
    QWidget* widget = nullptr;
};

// Arrow groups the windows use.
inline constexpr int kArrowKeys = 1;   // the keys of a keyboard picture
inline constexpr int kArrowList = 2;   // first list of a window; the next lists count on
inline constexpr int kArrowIcons = 10; // a grid of icons or buttons
inline constexpr int kArrowTabs = 20;  // the tabs of a dialog's pages

// The item of `items` in `from`'s arrow group that lies nearest in the direction of `arrowKey`
// (Qt::Key_Left, _Right, _Up, _Down); -1 when there is none that way or `from` has no group.
int nearestInDirection(const QList<FocusItem>& items, int from, int arrowKey);

// The text a painted hot area shows: the text of the first label of `items` (for which
// `counts` is true) that lies mostly inside `area` and is shown; else the area's tooltip in
// `language`; else the text of a label with the area's id that touches it. Empty when there is
// none.
QString shownTextOf(std::span<const SkinItem> items, const SkinItem& area, std::string_view language,
                    const std::function<bool(const SkinItem&)>& counts = {});

// "legend, key n": how key `keyNumber` of a keyboard picture, printed `legend`, is named in
// `language`.
QString keyName(const char* legend, int keyNumber, std::string_view language);

// The name for a close box without a text of its own.
inline constexpr SkinText kCloseBoxName{"关闭", "Close"};
