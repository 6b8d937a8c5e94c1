// The predefined lists of the Uni/Combo, Macro and Emulate pages (rows, renaming, New,
// Delete, scrolling, the emulation delay and loop count fields) and the choice on the four
// catalogue pages: the rename editor, the scroll bars and the repaints around the editor's
// operations.
#include "CVelaDialogKeyMapSettings.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <string>

#include "KeyMapFields.h"
#include "model/KeyboardConfiguration.h"
#include "shell/SkinQt.h"

int CVelaDialogKeyMapSettings::pageListFirstRow() const {
    switch (editor_.page()) {
    case KeyMapPage::Single: return kKeyMapComboListRow;
    case KeyMapPage::Macro: return kKeyMapMacroListRow;
    case KeyMapPage::Emulation: return kKeyMapEmuListRow;
    default: return -1;
    }
}

void CVelaDialogKeyMapSettings::clickListRow(int id) {
    const KeyEventList* list = editor_.pageList();
    if (!list || id / 100 != pageNumber())
        return;
    const int row = id - pageListFirstRow();
    switch (editor_.clickListRow(row)) {
    case ListRowClick::Empty: return;
    case ListRowClick::Selected: setUpRecordScroll(); break;
    // A second click on the selected row edits its name in place.
    case ListRowClick::Reselected: openRenameEditor(id, QString::fromStdString(list->itemAtRow(row))); break;
    }
    refreshDynamicItems();
    update();
}

void CVelaDialogKeyMapSettings::clickRecordRow(int id) {
    const int row = id - (editor_.page() == KeyMapPage::Macro ? kKeyMapMacroRecordRow : kKeyMapEmuRecordRow);
    if (!editor_.clickRecordRow(row))
        return;
    refreshDynamicItems();
    update();
}

void CVelaDialogKeyMapSettings::openRenameEditor(int rowId, const QString& text) {
    renameEdit_->setGeometry(toQRect(items_.item(rowId).rect));
    renameEdit_->setText(text);
    renameEdit_->setEnabled(true);
    renameEdit_->show();
    renameEdit_->setFocus();
    renaming_ = true;
}

void CVelaDialogKeyMapSettings::commitRename() {
    if (!renaming_)
        return;
    // Cleared first: hiding the editor takes its focus, which would commit once more.
    renaming_ = false;
    const QRect place = renameEdit_->geometry();
    for (int i = 0; i < items_.size(); ++i) {
        const SkinItem& it = items_[i];
        if (it.id < 100 || !KeyMapItemTable::belongsToPage(it, pageNumber()) || toQRect(it.rect) != place)
            continue;
        // The first item in that place decides; only a list row takes the text.
        editor_.setRowText(it.id, renameEdit_->text().toStdString());
        break;
    }
    renameEdit_->setEnabled(false);
    renameEdit_->hide();
    refreshDynamicItems();
    update();
}

void CVelaDialogKeyMapSettings::newEntry() {
    if (!editor_.newEntry())
        return;
    adjustScrollRange(listScroll_, +1);
    setUpRecordScroll();
    refreshDynamicItems();
    update();

    renameEdit_->setGeometry(toQRect(items_.item(pageListFirstRow() + editor_.pageList()->cursorPos()).rect));
    if (const std::optional<std::string> name = editor_.proposedEntryName(language_))
        renameEdit_->setText(QString::fromStdString(*name));
    renameEdit_->setEnabled(true);
    renameEdit_->show();
    renameEdit_->setFocus();
    renaming_ = true;
}

void CVelaDialogKeyMapSettings::deleteEntry() {
    if (!confirmed(editor_.deleteConfirmation(language_)) || !editor_.deleteEntry())
        return;
    adjustScrollRange(listScroll_, -1);
    setUpRecordScroll();
    refreshDynamicItems();
    update();
}

void CVelaDialogKeyMapSettings::catalogueChoice(int index) {
    if (index < 0)
        return;
    editor_.clickCatalogueEntry(items_[index].code);
    refreshDynamicItems();
    update();
}

void CVelaDialogKeyMapSettings::setScrollRange(CSkinScrollBar* bar, int maximum, int page, int position) {
    ScrollInfo info;
    info.mask = ScrollInfoMask::Range | ScrollInfoMask::Page | ScrollInfoMask::Pos | ScrollInfoMask::DisableNoScroll;
    info.minimum = 0;
    info.maximum = maximum;
    info.page = page;
    info.position = position;
    bar->setScrollInfo(info, true);
}

void CVelaDialogKeyMapSettings::setUpRecordScroll() {
    if (editor_.page() == KeyMapPage::Macro)
        setScrollRange(recordScroll_, editor_.macroRecord().count() + 8, KeyboardConfiguration::kMacroViewRows, 0);
    else if (editor_.page() == KeyMapPage::Emulation)
        setScrollRange(recordScroll_, editor_.emuRecord().count() + 8, KeyboardConfiguration::kEmulationViewRows, 0);
}

void CVelaDialogKeyMapSettings::adjustScrollRange(CSkinScrollBar* bar, int delta) {
    ScrollInfo info;
    info.mask = ScrollInfoMask::All;
    bar->getScrollInfo(info);
    info.maximum += delta;
    if (info.maximum < 0)
        info.maximum = info.page - 1;
    info.position = std::min(info.position, info.maximum - info.minimum - info.page + 1);
    info.position = std::max(info.position, info.minimum);
    info.mask = ScrollInfoMask::Range | ScrollInfoMask::Page | ScrollInfoMask::Pos;
    bar->setScrollInfo(info, true);
}

namespace {

// The bar's new position for a scroll action, clamped to its range and written back.
int scrollBarTo(CSkinScrollBar* bar, ScrollCode code, int tracked) {
    ScrollInfo info;
    info.mask = ScrollInfoMask::All;
    bar->getScrollInfo(info);
    int p = info.position;
    switch (code) {
    case ScrollCode::LineUp: --p; break;
    case ScrollCode::LineDown: ++p; break;
    case ScrollCode::PageUp: p -= info.page; break;
    case ScrollCode::PageDown: p += info.page; break;
    case ScrollCode::ThumbTrack: p = tracked; break;
    default: break;
    }
    p = std::min(p, info.maximum - info.minimum - info.page + 1);
    p = std::max(p, info.minimum);
    ScrollInfo pos;
    pos.mask = ScrollInfoMask::Pos;
    pos.position = p;
    bar->setScrollInfo(pos, true);
    return p;
}

}  // namespace

void CVelaDialogKeyMapSettings::onListScrolled(ScrollCode code, int position) {
    const int p = scrollBarTo(listScroll_, code, position);
    const KeyEventList* list = editor_.pageList();
    if (!list)
        return;
    if (editor_.scrollListTo(p))
        setUpRecordScroll();
    refreshDynamicItems();
    const int first = pageListFirstRow();
    invalidateItems(first, first + list->sizeOfView() - 1);
    invalidateItems(first + 20, first + 20 + list->sizeOfView() - 1);
    if (editor_.page() == KeyMapPage::Single)
        comboText_->update();
}

void CVelaDialogKeyMapSettings::onRecordScrolled(ScrollCode code, int position) {
    const int p = scrollBarTo(recordScroll_, code, position);
    editor_.scrollRecordTo(p);
    if (editor_.page() == KeyMapPage::Macro)
        invalidateItems(kKeyMapMacroRecordRow, kKeyMapMacroRecordRow + 8);
    else if (editor_.page() == KeyMapPage::Emulation)
        invalidateItems(kKeyMapEmuRecordRow, kKeyMapEmuRecordRow + 8);
    refreshDynamicItems();
}

CSkinScrollBar* CVelaDialogKeyMapSettings::scrollBarAt(QPoint point) const {
    // The rows of a list with its bar; the gaps between the rows belong to the list too.
    const auto area = [this](CSkinScrollBar* bar, int firstRow, int rows) {
        QRect r = bar->geometry();
        for (int id = firstRow; id < firstRow + rows; ++id) {
            const int index = items_.findItem(id);
            if (index >= 0 && index < items_.size())
                r |= toQRect(items_[index].rect);
        }
        return r;
    };
    const KeyEventList* list = editor_.pageList();
    if (list && listScroll_->isVisible() && area(listScroll_, pageListFirstRow(), list->sizeOfView()).contains(point))
        return listScroll_;
    if (hasRecordScroll() && recordScroll_->isVisible()) {
        const int first = editor_.page() == KeyMapPage::Macro ? kKeyMapMacroRecordRow : kKeyMapEmuRecordRow;
        if (area(recordScroll_, first, KeyboardConfiguration::kMacroViewRows).contains(point))
            return recordScroll_;
    }
    return nullptr;
}

void CVelaDialogKeyMapSettings::wheelEvent(QWheelEvent* event) {
    if (CSkinScrollBar* bar = scrollBarAt(event->position().toPoint())) {
        bar->scrollByWheel(event->angleDelta().y());
        event->accept();
        return;
    }
    SkinnedWindow::wheelEvent(event);
}

void CVelaDialogKeyMapSettings::invalidateItems(int firstId, int lastId) {
    const int first = items_.findItem(firstId);
    const int count = lastId < 0 ? 1 : lastId - firstId + 1;
    for (int i = first; i < first + count && i < items_.size(); ++i)
        update(toQRect(items_[i].rect));
}

void CVelaDialogKeyMapSettings::onValueEdited(const QString& text) {
    if (refreshing_)
        return;
    const int typed = digitFieldValue(text);
    refreshing_ = true;
    // Out of range, the field shows the value kept.
    const int kept = editor_.setValueField(typed);
    if (kept != typed)
        valueEdit_->setText(QString::number(kept));
    refreshing_ = false;
    update();
}
