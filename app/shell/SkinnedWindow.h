#pragma once
// The frame every skinned window shares: a frameless window cut to its background picture by
// a colour key, dragged by any free point, resized by hand by its right and bottom bands when
// it may be, and told of the pointer and of clicks. What lies where (the items) and what a
// click does stay with the window that derives from it:
//
//   pointerMoved(p)   the pointer is at p ((-1, -1) once it has left): hover looks;
//   pressedAt(p, a)   a left press at p on area a (Client: over an item);
//   releasedAt(p)     the left release of a press that moved or resized nothing: the click.
//
// The keyboard reaches the same items: the window lists the items a click can reach
// (focusItems, in reading order) and runs one as a click would (activateItem). The frame moves
// the focus ring over them with Tab and Shift+Tab, over the keys and rows of a group with the
// arrow keys, and activates the focused item on Space and Enter. A screen reader reads the
// same list (SkinAccessible.h).
//
// The shape follows the picture the window shows (setPicture) and its size; it is made once
// per picture and kept.
#include <QAccessible>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>

#include <map>

#include "SkinFocus.h"
#include "SkinItem.h"
#include "WindowFrame.h"

class QPixmap;
class SkinResources;

class SkinnedWindow : public QDialog {
    Q_OBJECT

public:
    struct Frame {
        SkinColour colourKey = kSkinKeyRed;  // background pixels of this colour are cut out
        // The smallest size a resize by hand leaves; empty for a window whose size is fixed
        // (a press on its edge bands is then a plain press).
        QSize minimumSize{};
    };

    SkinnedWindow(SkinResources& skin, Frame frame, Qt::WindowFlags flags, QWidget* parent);
    ~SkinnedWindow() override;

    // Client over an item (overItem), else the resize bands, else Caption.
    HitArea hitArea(QPoint point) const;
    // The last pointer position in client coordinates; (-1, -1) while the pointer is away.
    QPoint mousePoint() const { return mousePoint_; }
    SkinResources& skin() const { return skin_; }
    // The window's shape for its picture: every pixel but the colour key's. Empty without one.
    const QRegion& pictureShape() const { return *pictureShape_; }

    // The items a click can reach now, in reading order (hidden pages' items left out).
    virtual QList<FocusItem> focusItems() const { return {}; }
    // Runs item `id` exactly as a click on it does. Ids not in focusItems() are ignored.
    virtual void activateItem(int id);
    // What an item does, for a screen reader (a key's assignment on both levels); may be empty.
    virtual QString itemDescription(int id) const;

    // The item with the focus ring; -1 for none (the ring appears with the first Tab).
    int focusedItem() const { return focusedId_; }
    // Moves the focus ring to item `id` (-1 removes it); a child control item gets the
    // keyboard focus itself.
    void setFocusedItem(int id);
    // Tab (forward) and Shift+Tab: the next or previous item, round the end.
    void moveFocus(bool forward);
    // An arrow key: the nearest item of the focused item's group that way. Whether it moved.
    bool moveFocusByArrow(int arrowKey);
    // The ids of the screen reader's interfaces of this window's items, kept for its life.
    std::map<int, QAccessible::Id>& accessibleItemIds() { return accessibleItemIds_; }

protected:
    // Whether a clickable item holds `point`.
    virtual bool overItem(QPoint point) const = 0;
    // The tooltip of the item at `point` in the window's language; empty for none.
    virtual QString tooltipAt(QPoint point) const;
    virtual void pointerMoved(QPoint point);
    virtual void pressedAt(QPoint point, HitArea area);
    virtual void releasedAt(QPoint point);

    // The picture that shapes the window from now on (a page of a dialog may change it).
    void setPicture(const QPixmap& picture);

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    // Tab and Shift+Tab, also from a child control: the focus ring's next item.
    bool focusNextPrevChild(bool next) override;
    // Space, Enter and the arrows on the focused item (handleFocusKey), then QDialog's keys.
    void keyPressEvent(QKeyEvent* event) override;
    // Space or Enter activates the focused item, an arrow moves over its group; true when
    // the key was used so.
    bool handleFocusKey(QKeyEvent* event);

private:
    void trackPointer(QPoint point);
    void updateShape();
    void paintFocusRing();
    void updateFocusRing(int id);
    // The focused item as listed now; false when it is gone (another page, a hidden control).
    bool findFocused(FocusItem& found) const;
    bool resizable() const { return !frame_.minimumSize.isEmpty(); }

    SkinResources& skin_;
    Frame frame_;
    const QRegion* pictureShape_;
    QSize pictureSize_;
    QSize shapedSize_;  // the size the mask was made for
    QPoint mousePoint_{-1, -1};
    bool pressed_ = false;
    bool clearCutOut_ = false;  // the window is translucent and clears what its shape cuts out
    FrameDrag drag_;
    int focusedId_ = -1;
    std::map<int, int> lastInGroup_;  // arrow group -> the member focused last
    std::map<int, QAccessible::Id> accessibleItemIds_;
};
