// The key assignment dialog's items for the keyboard and a screen reader: the tabs, the shown
// page's buttons, rows, icons and number fields, then Clear, OK, Cancel and the close box.
#include "CVelaDialogKeyMapSettings.h"

#include <QLineEdit>

#include <span>

#include "shell/SkinFocus.h"
#include "shell/SkinQt.h"

namespace {

// Hot areas a click on which does nothing: the single key's caption, the emulation delay's
// caption, and the combination's record rows under its text box.
bool doesNothing(int id) {
    return id == 103 || id == 301 || (id >= kKeyMapComboRecordRow && id < kKeyMapComboRecordRow + 6);
}

bool isListRow(int id) {
    return (id >= 121 && id <= 126) || (id >= 221 && id <= 229) || (id >= 241 && id <= 249) ||
           (id >= 321 && id <= 329) || (id >= 341 && id <= 349) || (id >= 502 && id <= 511);
}

// The arrow group of a row or an icon: each list of a page, the icons of a page.
int arrowGroupOf(int id) {
    if (isListRow(id))
        return kArrowList + (id % 100 >= 40 ? 1 : 0);
    if (isKeyMapCatalogueIcon(id))
        return kArrowIcons;
    return 0;
}

// The caption naming a page's number field.
constexpr int kLoopCaption = 261;
constexpr int kEmulationDelayCaption = 351;

}  // namespace

QList<FocusItem> CVelaDialogKeyMapSettings::focusItems() const {
    const int page = pageNumber();
    const std::span<const SkinItem> all(&items_[0], static_cast<std::size_t>(items_.size()));
    const auto onPage = [page](const SkinItem& item) { return KeyMapItemTable::belongsToPage(item, page); };
    const auto itemFor = [&](int index) {
        const SkinItem& item = items_[index];
        FocusItem focus;
        focus.id = item.id;
        focus.rect = toQRect(item.rect);
        focus.selected = item.active;
        focus.arrowGroup = arrowGroupOf(item.id);
        if (isListRow(item.id) && !(item.id >= 502 && item.id <= 511)) {
            focus.name = QString::fromUtf8(items_.text(index, language_));
            focus.role = QAccessible::ListItem;
        } else {
            focus.name = shownTextOf(all, item, language_, onPage);
            if (isListRow(item.id))
                focus.role = QAccessible::ListItem;
        }
        return focus;
    };
    const auto fieldFor = [&](QLineEdit* edit, int captionId) {
        FocusItem focus;
        focus.id = captionId;
        focus.rect = edit->geometry();
        focus.name = itemText(captionId);
        focus.role = QAccessible::EditableText;
        focus.widget = edit;
        return focus;
    };

    QList<FocusItem> list;
    for (int t = 0; t < kKeyMapPageCount; ++t) {
        FocusItem tab = itemFor(items_.findItem(kKeyMapFirstTab + t));
        tab.role = QAccessible::PageTab;
        tab.selected = t + 1 == page;
        tab.arrowGroup = kArrowTabs;
        list.append(tab);
    }
    // The number field at the top of the right column comes first on its page.
    if (valueEdit_->isVisible() && valueEdit_->isEnabled())
        list.append(fieldFor(valueEdit_, page == static_cast<int>(KeyMapPage::Macro) ? kLoopCaption
                                                                                    : kEmulationDelayCaption));
    for (int i = 0; i < items_.size(); ++i) {
        const SkinItem& item = items_[i];
        if (item.id < 100 || item.textOnly || !onPage(item) || doesNothing(item.id))
            continue;
        FocusItem focus = itemFor(i);
        // Rows without an entry are blank lines: nothing to reach there.
        if (focus.role == QAccessible::ListItem && focus.name.isEmpty())
            continue;
        switch (item.id) {
        case kKeyMapUniques:
        case kKeyMapCombo:
            focus.role = QAccessible::RadioButton;
            focus.checkable = true;
            focus.checked = item.active;
            break;
        case kKeyMapAutoInterval:
            focus.role = QAccessible::CheckBox;
            focus.checkable = true;
            focus.checked = item.active;
            break;
        default: break;
        }
        list.append(focus);
    }
    if (renameEdit_->isVisible() && renameEdit_->isEnabled()) {
        FocusItem rename;
        rename.id = kRenameEditId;
        rename.rect = renameEdit_->geometry();
        rename.name = renameEdit_->text();
        rename.role = QAccessible::EditableText;
        rename.widget = renameEdit_;
        list.append(rename);
    }
    if (delayEdit_->isVisible() && delayEdit_->isEnabled())
        list.append(fieldFor(delayEdit_, 263));
    for (const int id : {kKeyMapClear, kKeyMapOk, kKeyMapCancel, kKeyMapClose}) {
        FocusItem focus = itemFor(items_.findItem(id));
        if (id == kKeyMapClose && focus.name.isEmpty())
            focus.name = QString::fromUtf8(kCloseBoxName.shownIn(language_));
        list.append(focus);
    }
    return list;
}

void CVelaDialogKeyMapSettings::activateItem(int id) {
    // The number fields take their keys themselves; everything else is a click on its item.
    if (id == kLoopCaption || id == kEmulationDelayCaption || id == 263 || id == kRenameEditId)
        return;
    for (const FocusItem& item : focusItems()) {
        if (item.id != id)
            continue;
        const int page = pageNumber();
        for (int i = 0; i < items_.size(); ++i)
            if (items_[i].id == id && !items_[i].textOnly && KeyMapItemTable::belongsToPage(items_[i], page)) {
                handleClick(i, id);
                return;
            }
    }
}

bool CVelaDialogKeyMapSettings::scrollByArrow(int arrowKey) {
    const int id = focusedItem();
    // The lists of entries (combinations, macros, emulations); their records show the entry's
    // steps and scroll with their own bars.
    const bool entryRow = isListRow(id) && id % 100 < 40 && !(id >= 502 && id <= 511);
    const KeyEventList* list = editor_.pageList();
    if ((arrowKey != Qt::Key_Up && arrowKey != Qt::Key_Down) || !entryRow || !list)
        return false;
    if (nearestInDirection(focusItems(), id, arrowKey) >= 0)
        return false;  // a row shown that way: the frame moves there
    // The entry just past the rows shown, chosen as the list's bar chooses it (the list then
    // shows it at its top row).
    const int viewStart = list->selectedIndex() - list->cursorPos();
    const int wanted = arrowKey == Qt::Key_Down ? viewStart + list->sizeOfView() : viewStart - 1;
    if (wanted < 0 || wanted >= list->count())
        return true;  // the list's end: the ring stays
    onListScrolled(ScrollCode::ThumbTrack, wanted);
    setFocusedItem(pageListFirstRow());
    update();
    return true;
}
