// Editing a macro on the Macro page: the Auto check box, the delay editor and the mouse-action
// menu of the record list (mouse buttons and wheel inserted, entries deleted). The editor
// makes each edit and writes it back into the selected entry of the macro list at once; the
// dialog opens the field and the menu and keeps the scroll bar in step.
#include "CVelaDialogKeyMapSettings.h"

#include <QLineEdit>
#include <QMenu>

#include <optional>
#include <string>

#include "KeyMapFields.h"
#include "model/KeyboardConfiguration.h"

namespace {

// The mouse-action menu of a macro row.
constexpr SkinText kMenuLeft{"鼠标左键", "Left Click"};
constexpr SkinText kMenuRight{"鼠标右键", "Right Click"};
constexpr SkinText kMenuMiddle{"鼠标中键", "Middle Click"};
constexpr SkinText kMenuWheel{"滚轮", "Wheel"};
constexpr SkinText kMenuPress{"按下", "Press"};
constexpr SkinText kMenuRelease{"释放", "Release"};
constexpr SkinText kMenuClick{"点击", "Click"};
constexpr SkinText kMenuUp{"前翻", "Up"};
constexpr SkinText kMenuDown{"后翻", "Down"};
constexpr SkinText kMenuRemove{"删除", "Deleta"};

}  // namespace

void CVelaDialogKeyMapSettings::toggleAutoInterval() {
    if (!confirmed(editor_.autoIntervalConfirmation(language_)))
        return;
    adjustScrollRange(recordScroll_, editor_.toggleAutoInterval().countChange);
    refreshDynamicItems();
    update();
}

void CVelaDialogKeyMapSettings::clickDelayButton() {
    SkinItem& button = items_.item(kKeyMapDelayButton);
    if (!button.active) {
        // Only a delay entry can be edited: its number goes into the field.
        if (const std::optional<std::string> delay = editor_.selectedDelayText()) {
            delayEdit_->setText(QString::fromStdString(*delay));
            button.active = true;
            delayEdit_->setEnabled(true);
            delayEdit_->setFocus();
        }
    } else {
        editor_.setSelectedDelay(digitFieldValue(delayEdit_->text()));
        button.active = false;
        delayEdit_->clear();
        delayEdit_->setEnabled(false);
    }
    delayEditing_ = button.active;
    update();
}

void CVelaDialogKeyMapSettings::showMouseActionMenu(QPoint point) {
    const int index = items_.hitTest(pageNumber(), point.x(), point.y());
    const int id = index >= 0 ? items_[index].id : -1;
    if (id < kKeyMapMacroRecordRow || id > kKeyMapMacroRecordRow + 8)
        return;
    if (!editor_.macroRowHoldsEntry(id - kKeyMapMacroRecordRow))
        return;  // an empty row opens no menu
    menuTargetItem_ = index;

    if (!kMenuLeft.forLanguage(language_))
        return;  // no menu texts in other languages, so nothing to choose from
    if (mouseMenu_)
        mouseMenu_->deleteLater();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this](QMenu* to, const SkinText& text, int command) {
        QAction* action = to->addAction(QString::fromUtf8(text.forLanguage(language_)));
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { runMouseActionCommand(command); });
    };
    const auto button = [&](const SkinText& title, int first) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(title.forLanguage(language_)));
        add(sub, kMenuPress, first);
        add(sub, kMenuRelease, first + 1);
        add(sub, kMenuClick, first + 2);
    };
    button(kMenuLeft, KeyAssignmentEditor::kMenuLeftPress);
    button(kMenuRight, KeyAssignmentEditor::kMenuRightPress);
    button(kMenuMiddle, KeyAssignmentEditor::kMenuMiddlePress);
    QMenu* wheel = menu->addMenu(QString::fromUtf8(kMenuWheel.forLanguage(language_)));
    add(wheel, kMenuUp, KeyAssignmentEditor::kMenuWheelUp);
    add(wheel, kMenuDown, KeyAssignmentEditor::kMenuWheelDown);
    add(menu, kMenuRemove, KeyAssignmentEditor::kMenuDelete);
    mouseMenu_ = menu;
    menu->popup(mapToGlobal(point));
}

QMenu* CVelaDialogKeyMapSettings::mouseActionMenu() const { return mouseMenu_.data(); }

void CVelaDialogKeyMapSettings::runMouseActionCommand(int command) {
    if (menuTargetItem_ < 0 || menuTargetItem_ >= items_.size())
        return;
    // The row was checked when the menu opened; the list may have changed since.
    const int row = items_[menuTargetItem_].id - kKeyMapMacroRecordRow;
    if (!confirmed(editor_.mouseActionConfirmation(command, row, language_)))
        return;
    const std::optional<MacroEdit> edit = editor_.runMouseAction(command, row);
    if (!edit)
        return;
    adjustScrollRange(recordScroll_, edit->countChange);
    update();
}
