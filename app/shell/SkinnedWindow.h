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
// The shape follows the picture the window shows (setPicture) and its size; it is made once
// per picture and kept.
#include <QDialog>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>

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

    // Client over an item (overItem), else the resize bands, else Caption.
    HitArea hitArea(QPoint point) const;
    // The last pointer position in client coordinates; (-1, -1) while the pointer is away.
    QPoint mousePoint() const { return mousePoint_; }
    SkinResources& skin() const { return skin_; }
    // The window's shape for its picture: every pixel but the colour key's. Empty without one.
    const QRegion& pictureShape() const { return *pictureShape_; }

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

private:
    void trackPointer(QPoint point);
    void updateShape();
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
};
