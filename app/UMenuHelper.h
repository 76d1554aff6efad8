#pragma once

#include <QHash>
#include <QIcon>
#include <QListWidgetItem>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QListWidget;

// Named menu icons from the application's resources. An icon is rendered when it is first drawn
// (the menu is hidden until it is opened), at the size and pixel ratio it is drawn at, and kept.
class TImageList {
public:
    // The icons ":/icons/<name>.svg" of the names whose file is there.
    explicit TImageList(const QStringList& names);

    // The icon; a null icon when the list has no such name.
    QIcon Icon(const QString& name) const { return icons_.value(name); }

private:
    QHash<QString, QIcon> icons_;
};

// An entry of a menu list that carries what choosing it does.
class TMenuItem : public QListWidgetItem {
public:
    static constexpr int Type = QListWidgetItem::UserType;

    explicit TMenuItem(std::function<void()> action)
        : QListWidgetItem(nullptr, Type)
        , action_(std::move(action)) {}

    // Does what the entry stands for; an entry without an action does nothing.
    void Choose() const {
        if (action_)
            action_();
    }

private:
    std::function<void()> action_;
};

// Appends one entry to a list box: the image list's icon of that name, the text in the list's
// font at the given pixel size, the entry's height, and what choosing it does.
void AddMenuItem(const TImageList& images, const QString& iconName, const QString& text,
                 QListWidget* list, int fontSize, int height, std::function<void()> action);

// Chooses the entry (TMenuItem::Choose); any other item of a list does nothing.
void ChooseMenuItem(QListWidgetItem* item);

// A screen reader's press action on an entry of the list clicks it, as the mouse would; Qt's own
// entries only offer to select themselves. An entry reports itself hidden while the list is.
void MakeEntriesPressable(QListWidget* list);
