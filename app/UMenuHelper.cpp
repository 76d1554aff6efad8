/*
 * Fills a QListWidget with menu entries and lets a screen reader press them. AddMenuItem packs an
 * icon, a text and an action into a TMenuItem, and ChooseMenuItem runs that action.
 * MakeEntriesPressable gives the list an accessible interface that makes one child interface per
 * row on demand and remembers its id. A press on a child is queued and then emits the list's
 * itemClicked, as a mouse click does; the action itself runs only when ChooseMenuItem is called
 * with the item.
 */
#include "app/UMenuHelper.h"

#include "frame/UAccessibility.h"
#include "frame/UVectorArt.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPointer>

namespace {

// One entry of a pressable list. It lives in Qt's cache of interfaces, owned by its list's
// interface, and follows its row through insertions and removals.
class TListEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TListEntryAccessible(QListWidget* list, const QModelIndex& index)
        : list_(list)
        , index_(index) {}

    // The row as it is now, not as it was at construction; -1 once the row has been removed.
    int Row() const { return index_.row(); }

    // The pointer turns null when the list is destroyed and the index turns invalid when its row
    // is removed. Methods that use either one check this first.
    bool isValid() const override { return list_ && index_.isValid(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            return index_.data(Qt::DisplayRole).toString();
        case QAccessible::Description:
            return index_.data(Qt::ToolTipRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        // visualRect() is in the viewport's coordinates, so the viewport has to do the mapping;
        // the list's own origin would be off by its frame.
        const QRect area = list_->visualRect(index_);
        return {list_->viewport()->mapToGlobal(area.topLeft()), area.size()};
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.selected = list_->selectionModel()->isSelected(index_);
        state.focused = list_->hasFocus() && list_->currentIndex() == index_;
        state.disabled = !list_->isEnabled();
        // Qt's own entries go on reporting themselves on screen after their list is hidden.
        state.invisible = !list_->isVisible();
        // A row at y 240 in a viewport 200 pixels high does not meet it and is offscreen. A hidden
        // list reports invisible alone.
        state.offscreen =
            !state.invisible && !list_->viewport()->rect().intersects(list_->visualRect(index_));
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void doAction(const QString& action) override {
        if (action != pressAction() || !isValid() || !list_->isVisible())
            return;
        // Qt's bridge answers the screen reader's call only once the action returns, and a
        // message box's own event loop would hold that answer until the box closes: what the
        // entry opens (a window, a message box) runs after it, from the event loop.
        QMetaObject::invokeMethod(
            list_.data(),
            [list = list_, index = index_] {
                // Checked again because the list can be hidden, or the row removed, between the
                // request and this call. The lambda holds its own copies and not this interface,
                // which may be gone by then. The row is read now: an entry pressed at row 3 is
                // still the one clicked if row 0 has been removed since.
                if (list && index.isValid() && list->isVisible())
                    emit list->itemClicked(list->item(index.row()));
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<QListWidget> list_;
    QPersistentModelIndex index_;
};

// A list whose children are its entries, each pressable, rather than its viewport and scroll
// bars.
class TPressableListAccessible : public QAccessibleWidget {
public:
    explicit TPressableListAccessible(QListWidget* list)
        : QAccessibleWidget(list, QAccessible::List) {}

    // Registered interfaces belong to Qt's cache and would outlive the list's interface, so they
    // are deleted here by id.
    ~TPressableListAccessible() override {
        for (QAccessible::Id id : std::as_const(entries_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return List()->count(); }

    // Returns the same interface each time for the same entry; an index outside the list gives
    // null.
    QAccessibleInterface* child(int index) const override {
        const QModelIndex row = List()->model()->index(index, 0);
        if (!row.isValid())
            return nullptr;
        // A persistent key moves with its row: after row 0 is removed, the entry made for row 1 is
        // found when row 0 is asked for.
        const QPersistentModelIndex key(row);
        // value() gives 0 for a key that is not there, and no registered interface has that id.
        if (const QAccessible::Id id = entries_.value(key))
            return QAccessible::accessibleInterface(id);
        auto* entry = new TListEntryAccessible(List(), row);
        entries_.insert(key, QAccessible::registerAccessibleInterface(entry));
        return entry;
    }

    // Both an interface of another kind and an entry of another list give -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* entry = dynamic_cast<const TListEntryAccessible*>(child);
        return entry && entry->parent() == this ? entry->Row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = List()->indexAt(List()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    // The keyboard focus stays on the list widget itself, so the current row is reported as the
    // focused child.
    QAccessibleInterface* focusChild() const override {
        if (List()->hasFocus() && List()->currentRow() >= 0)
            return child(List()->currentRow());
        return QAccessibleWidget::focusChild();
    }

private:
    QListWidget* List() const { return static_cast<QListWidget*>(widget()); }

    // Filled by child(), which is const in Qt's interface, hence mutable.
    mutable QHash<QPersistentModelIndex, QAccessible::Id> entries_;
};

} // namespace

TImageList::TImageList(const QStringList& names) {
    for (const QString& name : names) {
        const QString file = QStringLiteral(":/icons/%1.svg").arg(name);
        // A name without a file is left out, so Icon() gives a null icon for it and AddMenuItem
        // adds the entry without one. The QIcon owns the engine passed to it.
        if (QFile::exists(file))
            icons_.insert(name, QIcon(new TVectorIcon(file)));
    }
}

void AddMenuItem(const TImageList& images, const QString& iconName, const QString& text,
                 QListWidget* list, int fontSize, int height, std::function<void()> action) {
    // Has no owner until addItem() hands it to the list.
    auto* item = new TMenuItem(std::move(action));
    const QIcon icon = images.Icon(iconName);
    if (!icon.isNull())
        item->setIcon(icon);
    item->setText(text);
    // Family and style come from the list (and so from the style sheet); size is the entry's.
    list->ensurePolished();
    // Read only after polishing, since the style sheet's font may not be in place before.
    QFont font = list->font();
    font.setPixelSize(fontSize);
    item->setFont(font);
    // Only the height matters; with a width of 0 a long text does not widen the list's contents.
    item->setSizeHint(QSize(0, height));
    list->addItem(item);
}

void ChooseMenuItem(QListWidgetItem* item) {
    // The type value is all that justifies the cast, so no other item class with the same Type may
    // be put in a list whose items come here.
    if (item && item->type() == TMenuItem::Type)
        static_cast<const TMenuItem*>(item)->Choose();
}

void MakeEntriesPressable(QListWidget* list) {
    ReplaceAccessible(list, new TPressableListAccessible(list));
}
