#include "frame/UInfoMessage.h"

#include "frame/UAccessibility.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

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
