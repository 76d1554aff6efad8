/*
 * Gives top-level windows their showing and closing behaviour. Show either reveals a hidden form
 * or brings a visible one forward; the reveal passes through showEvent, which places the form once
 * and then emits OnShow. One file-wide pointer marks the form whose accepted close quits the
 * application.
 */
#include "app/frame/UForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace {
TForm* mainForm = nullptr;
}

TForm::TForm(const QString& instanceName, const QString& caption, QSize clientSize, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(instanceName);
    setWindowTitle(caption);
    resize(clientSize);
}

TForm* TForm::MainForm() {
    return mainForm;
}

void TForm::SetMainForm(TForm* form) {
    mainForm = form;
}

void TForm::Show() {
    if (isVisible()) {
        // A minimised window still counts as visible, so it is restored here without a new OnShow.
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, e.g. when a minimised window is
    // restored; only a change from hidden to visible counts as showing the form.
    if (event->spontaneous())
        return;
    // Placing comes before the signal, so OnShow handlers find the form in position.
    if (!placed_) {
        CentreOnScreen();
        placed_ = true;
    }
    emit OnShow();
}

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (this == mainForm && event->isAccepted())
        QCoreApplication::quit();
}

void TForm::CentreOnScreen() {
    QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target)
        return;
    // A 400 by 300 form in a 1920 by 1040 work area starting at 0, 0 lands at 760, 370.
    QRect frame = geometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}
