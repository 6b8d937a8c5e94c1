// Painting, hover tracking and the catalogue icons' tooltips of the key assignment dialog.
#include "CVelaDialogKeyMapSettings.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolTip>

#include "shell/SkinTooltip.h"

#include <string>

#include "model/KeyboardConfiguration.h"
#include "shell/SkinQt.h"
#include "shell/SkinResources.h"

namespace {

bool isHotArea(const SkinItem& item) { return !item.textOnly && !item.listRow; }

std::string joined(const KeyEventList& list, const char* separator) {
    std::string text;
    for (const std::string& item : list.items()) {
        if (!text.empty())
            text += separator;
        text += item;
    }
    return text;
}

}  // namespace

void CVelaDialogKeyMapSettings::refreshDynamicItems() {
    refreshing_ = true;
    const auto fillRows = [this](int firstId, int rows, const KeyEventList& list) {
        for (int r = 0; r < rows; ++r) {
            const int index = items_.findItem(firstId + r);
            items_.setText(index, language_, list.itemAtRow(r));
            items_[index].active = r == list.cursorPos();
        }
    };
    const auto setEditText = [](QLineEdit* edit, int value) {
        const QString text = QString::number(value);
        if (edit->text() != text)
            edit->setText(text);
    };

    // The Uniques/Combo choice, with its labels.
    const bool single = editor_.singleMode();
    items_.item(kKeyMapUniques).active = single;
    items_.item(151).active = single;
    items_.item(kKeyMapCombo).active = !single;
    items_.item(152).active = !single;

    switch (editor_.page()) {
    case KeyMapPage::Single: {
        const int key = editor_.singleKeyCode();
        const std::string name = key < 0 ? std::string(KeyCatalogue::kNoName)
                                         : editor_.configuration().catalogue.nameOfHostCode(key, false);
        items_.setText(items_.findItem(158), language_, name);
        fillRows(kKeyMapComboListRow, KeyboardConfiguration::kComboViewRows, editor_.comboList());
        const QString combo = QString::fromStdString(joined(editor_.comboRecord(), " + "));
        if (comboText_->toPlainText() != combo)
            comboText_->setPlainText(combo);
        break;
    }
    case KeyMapPage::Macro:
        fillRows(kKeyMapMacroListRow, KeyboardConfiguration::kMacroViewRows, editor_.macroList());
        fillRows(kKeyMapMacroRecordRow, KeyboardConfiguration::kMacroViewRows, editor_.macroRecord());
        setEditText(valueEdit_, editor_.macroRecord().cycles());
        items_.item(kKeyMapAutoInterval).active = editor_.macroRecord().isAutoInterval();
        break;
    case KeyMapPage::Emulation:
        fillRows(kKeyMapEmuListRow, KeyboardConfiguration::kEmulationViewRows, editor_.emuList());
        fillRows(kKeyMapEmuRecordRow, KeyboardConfiguration::kEmulationViewRows, editor_.emuRecord());
        setEditText(valueEdit_, editor_.emuRecord().delay());
        break;
    case KeyMapPage::Multimedia:
    case KeyMapPage::Mouse:
    case KeyMapPage::Function:
    case KeyMapPage::Power: {
        const int chosen = editor_.chosenCode(editor_.page());
        for (int i = 0; i < items_.size(); ++i) {
            SkinItem& it = items_[i];
            if (it.id >= 100 && isHotArea(it) && KeyMapItemTable::belongsToPage(it, pageNumber()))
                it.active = it.code == chosen;
        }
        break;
    }
    }
    refreshing_ = false;
}

void CVelaDialogKeyMapSettings::takePagePictures() {
    const KeyMapPagePictures& pictures = kKeyMapPagePictures[pageNumber() - 1];
    const qreal ratio = devicePixelRatio();
    background_ = skin().bitmap(pictures.background, ratio);
    hover_ = skin().bitmap(pictures.hover, ratio);
    selected_ = skin().bitmap(pictures.selected, ratio);
}

void CVelaDialogKeyMapSettings::paintEvent(QPaintEvent*) {
    refreshDynamicItems();
    // Moved to a screen of another pixel density: the page's pictures of that screen's scale.
    if (skin().bitmap(kKeyMapPagePictures[pageNumber() - 1].background, devicePixelRatio()).cacheKey() !=
        background_.cacheKey())
        takePagePictures();
    QPainter painter(this);
    if (!background_.isNull())
        drawPicture(painter, background_);
    paintItems(painter);
    paintEditedKey(painter);
}

// Which key and level the dialog edits, at the left of the title bar beside the caption.
void CVelaDialogKeyMapSettings::paintEditedKey(QPainter& painter) const {
    painter.setFont(skin().font(SkinResources::kStandardFont));
    painter.setPen(toQColor(kSkinEditText));
    painter.drawText(toQRect(kKeyMapEditedKeyRect), Qt::AlignLeft | Qt::AlignTop, editedKeyText_);
}

void CVelaDialogKeyMapSettings::paintItems(QPainter& painter) {
    for (int i = 0; i < items_.size(); ++i) {
        const SkinItem& it = items_[i];
        if (!KeyMapItemTable::belongsToPage(it, pageNumber()))
            continue;
        const QRect r = toQRect(it.rect);
        if (it.active) {
            if (!selected_.isNull())
                drawPicturePart(painter, r, selected_);
        } else if (!it.textOnly && it.rect.contains(mousePoint().x(), mousePoint().y())) {
            if (!hover_.isNull())
                drawPicturePart(painter, r, hover_);
        }
        if ((it.textOnly || it.listRow) && it.visible) {
            const char* text = it.text.forLanguage(language_);
            if (!text || !*text)
                continue;
            painter.setFont(skin().font(it.font));
            painter.setPen(toQColor(it.active ? it.activeColour : it.colour));
            const int align = (it.format == kSkinFormatLeft ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop;
            painter.drawText(r, align, QString::fromUtf8(text));
        }
    }
}

void CVelaDialogKeyMapSettings::pointerMoved(QPoint point) {
    for (int i = 0; i < items_.size(); ++i) {
        SkinItem& it = items_[i];
        if (it.textOnly || !KeyMapItemTable::belongsToPage(it, pageNumber()))
            continue;
        const bool inside = it.rect.contains(point.x(), point.y());
        if (inside != it.hovered) {
            it.hovered = inside;
            update(toQRect(it.rect));
        }
    }
    // The tooltip follows the icon under the pointer and shows after a short rest on it.
    const QString tip = tooltipAt(point);
    if (tip != tipText_) {
        tipText_ = tip;
        QToolTip::hideText();
        if (tip.isEmpty())
            tipTimer_.stop();
        else
            tipTimer_.start();
    }
}

QString CVelaDialogKeyMapSettings::tooltipAt(QPoint point) const {
    // The first item of the page under the pointer; list rows show their own texts instead.
    const int index = items_.hitTest(pageNumber(), point.x(), point.y());
    if (index < 0)
        return {};
    const SkinItem& it = items_[index];
    if (it.textOnly || it.listRow)
        return {};
    // The selected catalogue icon is drawn from the selected picture and has no hover look or tip.
    if (it.active && isKeyMapCatalogueIcon(it.id))
        return {};
    return skinItemTip(it, language_);
}

void CVelaDialogKeyMapSettings::showTooltip(QPoint localPos, QPoint globalPos) {
    const QString tip = tooltipAt(localPos);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    const int index = items_.hitTest(pageNumber(), localPos.x(), localPos.y());
    const QRect area = index >= 0 ? toQRect(items_[index].rect) : QRect();
    QToolTip::showText(globalPos, tip, this, area);
}
