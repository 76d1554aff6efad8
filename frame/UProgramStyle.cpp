#include "frame/UProgramStyle.h"

#include "frame/UVectorArt.h"

TProgramStyle::TProgramStyle(QStyle* base)
    : QProxyStyle(base) {}

void TProgramStyle::SetIcon(StandardPixmap which, const QString& file) {
    icons_.insert(which, QIcon(new TVectorIcon(file)));
}

QIcon TProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                  const QWidget* widget) const {
    const auto icon = icons_.constFind(which);
    if (icon != icons_.cend())
        return *icon;
    return QProxyStyle::standardIcon(which, option, widget);
}
