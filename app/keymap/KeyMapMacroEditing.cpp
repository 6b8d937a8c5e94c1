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

struct MenuTexts {
    const char* left;
    const char* right;
    const char* middle;
    const char* wheel;
    const char* press;
    const char* release;
    const char* click;
    const char* up;
    const char* down;
    const char* remove;
};

constexpr MenuTexts kChineseMenu{"鼠标左键", "鼠标右键", "鼠标中键", "滚轮", "按下", "释放", "点击", "前翻", "后翻", "删除"};
constexpr MenuTexts kEnglishMenu{"Left Click", "Right Click", "Middle Click", "Wheel", "Press", "Release",
                                 "Click", "Up", "Down", "Deleta"};

}  // namespace

void CVelaDialogKeyMapSettings::toggleAutoInterval() {
    adjustScrollRange(recordScroll_, editor_.toggleAutoInterval());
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

    const MenuTexts* texts = language_ == "zh-CN" ? &kChineseMenu : language_ == "en-US" ? &kEnglishMenu : nullptr;
    if (!texts)
        return;  // no menu texts in other languages, so nothing to choose from
    if (mouseMenu_)
        mouseMenu_->deleteLater();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this](QMenu* to, const char* text, int command) {
        QAction* action = to->addAction(QString::fromUtf8(text));
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { runMouseActionCommand(command); });
    };
    const auto button = [&](const char* title, int first) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(title));
        add(sub, texts->press, first);
        add(sub, texts->release, first + 1);
        add(sub, texts->click, first + 2);
    };
    button(texts->left, KeyAssignmentEditor::kMenuLeftPress);
    button(texts->right, KeyAssignmentEditor::kMenuRightPress);
    button(texts->middle, KeyAssignmentEditor::kMenuMiddlePress);
    QMenu* wheel = menu->addMenu(QString::fromUtf8(texts->wheel));
    add(wheel, texts->up, KeyAssignmentEditor::kMenuWheelUp);
    add(wheel, texts->down, KeyAssignmentEditor::kMenuWheelDown);
    add(menu, texts->remove, KeyAssignmentEditor::kMenuDelete);
    mouseMenu_ = menu;
    menu->popup(mapToGlobal(point));
}

QMenu* CVelaDialogKeyMapSettings::mouseActionMenu() const { return mouseMenu_.data(); }

void CVelaDialogKeyMapSettings::runMouseActionCommand(int command) {
    if (menuTargetItem_ < 0 || menuTargetItem_ >= items_.size())
        return;
    // The row was checked when the menu opened; the list may have changed since.
    const int row = items_[menuTargetItem_].id - kKeyMapMacroRecordRow;
    const std::optional<int> added = editor_.runMouseAction(command, row);
    if (!added)
        return;
    adjustScrollRange(recordScroll_, *added);
    update();
}
