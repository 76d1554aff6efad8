#include "frame/UProgramStyle.h"

#include "frame/UVectorArt.h"

TProgramStyle::TProgramStyle(QStyle* base, TFormFactor form)
    : QProxyStyle(base)
    , form_(form) {}

void TProgramStyle::SetIcon(StandardPixmap which, const QString& file) {
    icons_.insert(static_cast<int>(which), QIcon(new TVectorIcon(file)));
}

QIcon TProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                  const QWidget* widget) const {
    const auto icon = icons_.constFind(static_cast<int>(which));
    if (icon != icons_.cend())
        return *icon;
    return QProxyStyle::standardIcon(which, option, widget);
}

int TProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    // On a handheld the first tap into a field brings up the keyboard; by default only a
    // second tap, into the field that already has the focus, would.
    if (hint == SH_RequestSoftwareInputPanel && form_.Touch)
        return RSIP_OnMouseClick;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
