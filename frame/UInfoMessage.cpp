#include "frame/UInfoMessage.h"

#include "frame/UAccessibility.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

void SetUp(QMessageBox& box, const QString& text) {
    box.setObjectName(QStringLiteral("InfoMessage"));
    // A screen reader reads the message as it is to be spoken: a Latin letter in a Bulgarian
    // word and the unit "°C" would be spelt out. It reads the label that shows the text.
    if (const QString spoken = SpokenText(text); spoken != text) {
        for (QLabel* label : box.findChildren<QLabel*>())
            if (label->text() == text)
                label->setAccessibleName(spoken);
    }
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    // Some desktops' styles give dialog buttons an icon; beside the single "OK" it says nothing.
    ok->setIcon(QIcon());
    box.setDefaultButton(QMessageBox::Ok);
}

// The keyboard goes back to the window, and so to the field to be corrected, even where no
// window manager hands it back.
void GiveBackTheKeyboard(QWidget* owner) {
    if (owner)
        owner->activateWindow();
}

} // namespace

void ShowInfoMessage(const QString& text) {
    // Not waited for: a browser page cannot wait inside a handler, and no handler does anything
    // after its message, so the box opens modal to its window and the handler returns.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Информация"), text,
                                QMessageBox::Ok, QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    SetUp(*box, text);
    const QPointer<QWidget> owner = box->parentWidget();
    QObject::connect(box, &QMessageBox::finished, box, [owner] { GiveBackTheKeyboard(owner); });
    box->open();
}
