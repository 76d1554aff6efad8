#include "app/frame/UMenuHelper.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

TImageList::TImageList(const QStringList& names, int size)
    : size_(size) {
    // Rendered for the screen's pixel ratio so that the icons stay sharp on scaled displays.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    for (const QString& name : names) {
        QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
        if (!renderer.isValid())
            continue;
        QPixmap bitmap(QSize(size, size) * ratio);
        bitmap.fill(Qt::transparent);
        QPainter painter(&bitmap);
        renderer.render(&painter);
        painter.end();
        bitmap.setDevicePixelRatio(ratio);
        bitmaps_.insert(name, bitmap);
    }
}

QPixmap TImageList::Bitmap(const QString& name, qreal scale) const {
    const QPixmap bitmap = bitmaps_.value(name);
    if (bitmap.isNull() || scale == 1.0)
        return bitmap;
    return bitmap.scaled(QSize(size_, size_) * scale * bitmap.devicePixelRatio(),
                         Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void AddMenuItem(const TImageList& images, const QString& iconName, const QString& text,
                 QListWidget* list, const QString& detail, const QString& lookName, int fontSize,
                 int height, const QPixmap* picture, int tag) {
    QPixmap bitmap;
    if (picture)
        bitmap = *picture;
    else if (!iconName.trimmed().isEmpty() && images.Contains(iconName))
        bitmap = images.Bitmap(iconName, 1.0);

    auto* item = new QListWidgetItem();
    if (!bitmap.isNull())
        item->setIcon(QIcon(bitmap));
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
