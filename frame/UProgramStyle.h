#pragma once

#include "frame/UFormFactor.h"

#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QString>

// The application's style with some of its standard icons drawn from the program's own vector
// art (TVectorArt): the message box's information icon, say. A style sheet's icon would need
// Qt's SVG plugins to read the file, and a missing plugin leaves the box without its icon.
class TProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the given style, which it takes over, for windows of the given form.
    TProgramStyle(QStyle* base, TFormFactor form);

    // The icon for the standard pixmap, drawn from the vector art file.
    void SetIcon(StandardPixmap which, const QString& file);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    QHash<int, QIcon> icons_;
    TFormFactor form_;
};
