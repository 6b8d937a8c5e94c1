#pragma once
// The small skinned windows (progress, firmware, backlight): a skinned window sized to its
// background picture with a table of SkinItem records that it hit-tests and highlights from
// its hover picture; a click is a release over the item the press began on. The windows
// derive from it and paint their own extras.

#include <QPoint>

#include <span>
#include <string>
#include <string_view>

#include "SkinItem.h"
#include "SkinQt.h"
#include "SkinnedWindow.h"

class QPainter;

class SkinnedDialog : public SkinnedWindow {
    Q_OBJECT

public:
    // Where a point lies for a press that may start a click, a move or a resize.
    using HitArea = ::HitArea;

    struct Look {
        int background = 0;        // skin bitmap id of the background
        int hover = 0;             // skin bitmap id copied over a hovered item
        SkinColour colourKey = 0;  // background pixels of this colour are cut out
        SkinSize fallbackSize{};   // the size when the background bitmap is missing
    };

    // `items` is the derived window's table; it must outlive this object.
    SkinnedDialog(SkinResources& skin, Look look, std::span<SkinItem> items, QWidget* parent);

    // Index of the first item in table order with a positive id that is not a label and whose
    // rectangle holds `point`; -1 for none.
    int hotItemAt(QPoint point) const;
    std::span<const SkinItem> items() const { return items_; }

    // Every hot item, the table's order within a row, rows from the top; groups (the keys)
    // after the rest. Named by their labels in the window's language.
    QList<FocusItem> focusItems() const override;
    // The item with this id, as a click on it runs it.
    void activateItem(int id) override;

protected:
    // The clicked item (an index into the table) on a release over the item the press began on.
    virtual void itemClicked(int index) = 0;
    // Whether an item is drawn in its hovered look while the pointer is over it.
    virtual bool highlights(const SkinItem& item) const;
    // The language the window shows its texts in.
    virtual std::string_view shownLanguage() const = 0;
    // The arrow group of an item (SkinFocus.h); 0, none, unless a window says otherwise.
    virtual int arrowGroupOf(const SkinItem& item) const;
    // An item's name for the focus list: its label's text, its tooltip, or the close box's name.
    virtual QString itemName(const SkinItem& item) const;

    // Painting steps for paintEvent: the background, the hovered items, the labels' texts in
    // `language` (font 13 style: each item's own font, its colour, centred at the top).
    void drawBackground(QPainter& painter) const;
    void drawHover(QPainter& painter) const;
    void drawLabels(QPainter& painter, const std::string& language) const;
    // Copies the left `percent` of the strip from the fill bitmap; 0..100, larger values
    // fill the strip and no more.
    void drawBar(QPainter& painter, int fillBitmap, SkinRect strip, int percent) const;

    // The tips follow `language` (the configuration's, which outlives the window); without
    // it the window shows no tips.
    void setTipLanguage(const std::string& language) { tipLanguage_ = &language; }
    QString tooltipAt(QPoint point) const override;

    bool overItem(QPoint point) const override { return hotItemAt(point) >= 0; }
    void pointerMoved(QPoint point) override;
    void pressedAt(QPoint point, HitArea area) override;
    void releasedAt(QPoint point) override;

private:
    Look look_;
    std::span<SkinItem> items_;
    int pressedItem_ = -1;
    const std::string* tipLanguage_ = nullptr;
};
