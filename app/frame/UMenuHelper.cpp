#include "app/frame/UMenuHelper.h"

#include "app/frame/UAccessibility.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

#include <utility>

namespace {

// Draws an SVG file when the icon is first drawn, at the size and pixel ratio it is drawn at,
// and keeps the last drawing.
class TSvgIcon : public QIconEngine {
public:
    explicit TSvgIcon(QString file)
        : file_(std::move(file)) {}

    QIconEngine* clone() const override { return new TSvgIcon(*this); }
    bool isNull() override { return false; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        const QSize pixels = size * scale;
        if (drawn_.size() != pixels || drawn_.devicePixelRatio() != scale) {
            drawn_ = QPixmap(pixels);
            drawn_.fill(Qt::transparent);
            QSvgRenderer renderer(file_);
            QPainter painter(&drawn_);
            renderer.render(&painter);
            painter.end();
            drawn_.setDevicePixelRatio(scale);
        }
        return drawn_;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(
            rect, scaledPixmap(rect.size(), mode, state, painter->device()->devicePixelRatio()));
    }

private:
    QString file_;
    QPixmap drawn_;
};

} // namespace

TImageList::TImageList(const QStringList& names, int size)
    : size_(size) {
    for (const QString& name : names) {
        const QString file = QStringLiteral(":/icons/%1.svg").arg(name);
        if (QFile::exists(file))
            icons_.insert(name, QIcon(new TSvgIcon(file)));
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
