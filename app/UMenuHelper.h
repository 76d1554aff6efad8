#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QListWidget;
class QWidget;

// Named menu icons from the application's resources, size x size each. An icon is rendered
// when it is first drawn (the menu is hidden until it is opened), at the pixel ratio it is
// drawn at, and kept.
class TImageList {
public:
    // The icons ":/icons/<name>.svg" of the names whose file is there.
    TImageList(const QStringList& names, int size);

    bool Contains(const QString& name) const { return icons_.contains(name); }
    // The icon; a null icon when the list has no such name.
    QIcon Icon(const QString& name) const { return icons_.value(name); }
    // The icon's bitmap for the given scale; a null pixmap when the list has no such name.
    QPixmap Bitmap(const QString& name, qreal scale = 1.0) const;

private:
    QHash<QString, QIcon> icons_;
    int size_;
};

// Roles under which AddMenuItem keeps the entry's extra data.
namespace MenuRole {
inline constexpr int TagString = 0x0100; // Qt::UserRole
inline constexpr int Tag = TagString + 1;
inline constexpr int Detail = TagString + 2;
inline constexpr int Look = TagString + 3;
} // namespace MenuRole

// Appends one entry to a list box: its picture (or, when none is given, the image list's icon
// of that name), text, detail text, look name, pixel font size, height, icon name and tag.
void AddMenuItem(const TImageList& images, const QString& iconName, const QString& text,
                 QListWidget* list, const QString& detail, const QString& lookName, int fontSize,
                 int height, const QPixmap* picture, int tag);

// A screen reader's press action on an entry of the list clicks it, as the mouse would; Qt's own
// entries only offer to select themselves. An entry reports itself hidden while the list is.
void MakeEntriesPressable(QListWidget* list);
