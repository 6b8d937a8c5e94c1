#include "SkinAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "SkinnedWindow.h"

namespace {

// One painted item. It holds its window and the item's id only, and looks the item up on each
// question: the window's pages and language change under it.
class SkinItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SkinItemAccessible(SkinnedWindow* window, int id) : window_(window), id_(id) {}

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        const SkinnedWindow* window = window_.data();
        return window ? window->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        FocusItem item;
        const SkinnedWindow* window = find(item);
        if (!window)
            return {};
        switch (t) {
        case QAccessible::Name: return item.name;
        case QAccessible::Description: return window->itemDescription(id_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        FocusItem item;
        const SkinnedWindow* window = find(item);
        if (!window)
            return {};
        return QRect(window->mapToGlobal(item.rect.topLeft()), item.rect.size());
    }

    QAccessible::Role role() const override {
        FocusItem item;
        return find(item) ? item.role : QAccessible::NoRole;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        FocusItem item;
        const SkinnedWindow* window = find(item);
        if (!window) {
            state.invisible = true;
            return state;
        }
        state.focusable = true;
        state.focused = window->focusedItem() == id_ && window->hasFocus();
        state.checkable = item.checkable;
        state.checked = item.checked;
        state.selectable = item.role == QAccessible::ListItem || item.role == QAccessible::PageTab;
        state.selected = item.selected;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        return {pressAction(), QAccessibleActionInterface::setFocusAction()};
    }
    void doAction(const QString& action) override {
        SkinnedWindow* target = window_.data();
        if (!target)
            return;
        if (action == QAccessibleActionInterface::setFocusAction()) {
            target->setFocusedItem(id_);
        } else if (action == pressAction()) {
            // Later, from the event loop: the press may open a modal dialog, and the screen
            // reader's call must not wait for that dialog to close.
            QPointer<SkinnedWindow> window = window_;
            const int id = id_;
            QMetaObject::invokeMethod(
                target,
                [window, id] {
                    if (SkinnedWindow* alive = window.data())
                        alive->activateItem(id);
                },
                Qt::QueuedConnection);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The window while it lists the item (found then holds it); null otherwise.
    const SkinnedWindow* find(FocusItem& found) const {
        const SkinnedWindow* window = window_.data();
        if (!window)
            return nullptr;
        for (const FocusItem& item : window->focusItems()) {
            if (item.id == id_) {
                found = item;
                return window;
            }
        }
        return nullptr;
    }

    QPointer<SkinnedWindow> window_;
    int id_;
};

QAccessibleInterface* itemInterface(SkinnedWindow& window, const FocusItem& item) {
    if (item.widget)
        return QAccessible::queryAccessibleInterface(item.widget);
    auto& ids = window.accessibleItemIds();
    if (auto found = ids.find(item.id); found != ids.end())
        return QAccessible::accessibleInterface(found->second);
    // Registered, the interface belongs to Qt's accessibility cache; the window removes it
    // from there by its id when the window goes (~SkinnedWindow).
    auto* created = new SkinItemAccessible(&window, item.id);
    ids[item.id] = QAccessible::registerAccessibleInterface(created);
    return created;
}

class SkinnedWindowAccessible : public QAccessibleWidget {
public:
    explicit SkinnedWindowAccessible(SkinnedWindow* window)
        : QAccessibleWidget(window, window->isWindow() && !window->parentWidget() ? QAccessible::Window
                                                                                  : QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> all = children();
        return index >= 0 && index < all.size() ? all[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QAccessibleInterface* child : children())
            if (child && !child->state().invisible && child->rect().contains(x, y))
                return child;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        SkinnedWindow& window = skinned();
        const int focused = window.focusedItem();
        for (const FocusItem& item : window.focusItems())
            if (item.id == focused)
                return itemInterface(window, item);
        return QAccessibleWidget::focusChild();
    }

private:
    SkinnedWindow& skinned() const { return *static_cast<SkinnedWindow*>(widget()); }

    // The focus items in reading order, then the window's other visible child controls.
    QList<QAccessibleInterface*> children() const {
        SkinnedWindow& window = skinned();
        QList<QAccessibleInterface*> all;
        QList<QObject*> listed;
        for (const FocusItem& item : window.focusItems()) {
            if (QAccessibleInterface* child = itemInterface(window, item))
                all.append(child);
            if (item.widget)
                listed.append(item.widget);
        }
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && !listed.contains(child->object()) && !child->state().invisible)
                all.append(child);
        }
        return all;
    }
};

QAccessibleInterface* skinFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("SkinnedWindow") && object && object->isWidgetType())
        return new SkinnedWindowAccessible(static_cast<SkinnedWindow*>(object));
    return nullptr;
}

}  // namespace

void installSkinAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(skinFactory);
        return true;
    }();
    (void)installed;
}

void notifyItemFocused(SkinnedWindow& window, int id) {
    if (!QAccessible::isActive())
        return;
    for (const FocusItem& item : window.focusItems()) {
        if (item.id != id)
            continue;
        if (item.widget)
            return;  // the control tells of its own focus
        QAccessibleEvent event(itemInterface(window, item), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
        return;
    }
}

void notifyItemNamesChanged(SkinnedWindow& window) {
    if (!QAccessible::isActive())
        return;
    for (const FocusItem& item : window.focusItems()) {
        if (item.widget)
            continue;
        QAccessibleEvent event(itemInterface(window, item), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}
