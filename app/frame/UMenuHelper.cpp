#include "app/frame/UMenuHelper.h"

#include "app/frame/UAccessibility.h"
#include "app/frame/UVectorArt.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

TImageList::TImageList(const QStringList& names, int size)
    : size_(size) {
    for (const QString& name : names) {
        const QString file = QStringLiteral(":/icons/%1.svg").arg(name);
        if (QFile::exists(file))
            icons_.insert(name, QIcon(new TVectorIcon(file)));
    }
}

QPixmap TImageList::Bitmap(const QString& name, qreal scale) const {
    if (!Contains(name))
        return QPixmap();
    // Sharp on scaled displays: drawn for the screen's pixel ratio.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    return icons_.value(name).pixmap(QSize(size_, size_) * scale, ratio);
}

void AddMenuItem(const TImageList& images, const QString& iconName, const QString& text,
                 QListWidget* list, const QString& detail, const QString& lookName, int fontSize,
                 int height, const QPixmap* picture, int tag) {
    QIcon icon;
    if (picture)
        icon = QIcon(*picture);
    else if (!iconName.trimmed().isEmpty() && images.Contains(iconName))
        icon = images.Icon(iconName);

    auto* item = new QListWidgetItem();
    if (!icon.isNull())
        item->setIcon(icon);
    item->setText(text);
    item->setData(MenuRole::Detail, detail);
    item->setData(MenuRole::Look, lookName);
    // Family and style come from the list (and so from the style sheet); size is the entry's.
    list->ensurePolished();
    QFont font = list->font();
    font.setPixelSize(fontSize);
    item->setFont(font);
    item->setSizeHint(QSize(0, height));
    item->setData(MenuRole::TagString, iconName);
    item->setData(MenuRole::Tag, tag);
    list->addItem(item);
}

void ShowInfoMessage(const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Информация"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("InfoMessage"));
    // A screen reader reads the message as it is to be spoken: a Latin letter in a Bulgarian
    // word and the unit "°C" would be spelt out.
    if (auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        message && SpokenText(text) != text)
        message->setAccessibleName(SpokenText(text));
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    // Some desktops' styles give dialog buttons an icon; beside the single "OK" it says nothing.
    ok->setIcon(QIcon());
    box.setDefaultButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // The keyboard goes back to the window, and so to the field to be corrected, even where no
    // window manager hands it back.
    if (QWidget* owner = box.parentWidget())
        owner->activateWindow();
}
