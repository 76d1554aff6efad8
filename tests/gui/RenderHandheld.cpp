// Renders the windows of the handheld form to PNG files, each in the states that a style sheet
// draws apart: with each field or button in turn holding the focus, with every widget under the
// pointer, with every button held down, and with the fields and buttons disabled; besides, the
// main menu with a row under the pointer, a tooltip, a field's context menu and a message box.
// Two runs, one before and one after a change of the style, compared file by file, show whether
// the change moves a pixel of the handheld form.
// Usage: render_handheld <output folder>
//   (run with QT_QPA_PLATFORM=offscreen:configfile=tests/gui/screens/phone.json)

#include "app/Startup.h"
#include "app/UFadeImage.h"
#include "app/URakiaMain.h"
#include "frame/UNumberBox.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHoverEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

QDir Folder;
bool AllSaved = true;

void Save(QWidget* widget, const QString& name) {
    QApplication::processEvents();
    const QString path = Folder.filePath(name + QStringLiteral(".png"));
    const bool saved = widget->grab().save(path);
    if (!saved)
        qWarning("could not write %s", qPrintable(path));
    AllSaved &= saved;
}

void Fill(std::initializer_list<std::pair<TNumberBox*, double>> values) {
    for (auto [field, value] : values)
        field->SetValue(value);
}

QList<QWidget*> Widgets(QWidget* window) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    return widgets;
}

void SendHover(QWidget* widget, QEvent::Type type, QPoint at) {
    QHoverEvent event(type, at, widget->mapToGlobal(at), QPoint(-1, -1));
    QApplication::sendEvent(widget, &event);
}

// Every widget of the window under the pointer, as far as the style can tell: the scroll bars
// with the pointer on their handle (at the top or left, where a list opens).
void SetHovered(QWidget* window, bool hovered) {
    for (QWidget* widget : Widgets(window)) {
        widget->setAttribute(Qt::WA_UnderMouse, hovered);
        widget->update();
    }
    for (QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (!bar->isVisible())
            continue;
        const QPoint handle = bar->orientation() == Qt::Vertical ? QPoint(bar->width() / 2, 8)
                                                                 : QPoint(8, bar->height() / 2);
        SendHover(bar, hovered ? QEvent::HoverMove : QEvent::HoverLeave, handle);
    }
}

void SetPressed(QWidget* window, bool down) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        button->setDown(down);
}

// The window with no focus and then with each widget that takes it, each time as it is, under
// the pointer, held down and both; then with its fields and buttons disabled. A window whose
// state the focus changes (the open menu closes as it loses the focus) keeps its focus and
// is not disabled.
void SaveStates(QWidget* window, const QString& name, bool moveFocus = true) {
    QList<QWidget*> targets{nullptr};
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (moveFocus && widget->isVisible() && widget->isEnabled() &&
            widget->focusPolicy() != Qt::NoFocus)
            targets += widget;
    for (int i = 0; i < targets.size(); ++i) {
        QWidget* target = targets.at(i);
        QString stem = name;
        if (target) {
            target->setFocus(Qt::TabFocusReason);
            if (!target->hasFocus())
                qWarning("%s: %s takes no focus", qPrintable(name),
                         qPrintable(target->objectName()));
            stem += QStringLiteral("-focus%1-%2").arg(i).arg(target->objectName());
        } else if (QWidget* focused = window->focusWidget(); focused && moveFocus) {
            focused->clearFocus();
        }
        for (const bool hovered : {false, true})
            for (const bool pressed : {false, true}) {
                SetHovered(window, hovered);
                SetPressed(window, pressed);
                Save(window, stem + (hovered ? QStringLiteral("-hover") : QString()) +
                                 (pressed ? QStringLiteral("-pressed") : QString()));
            }
        SetHovered(window, false);
        SetPressed(window, false);
    }
    if (!moveFocus)
        return;
    QList<QWidget*> disabled;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractButton*>(widget)) &&
            widget->isEnabled()) {
            widget->setEnabled(false);
            disabled += widget;
        }
    Save(window, name + QStringLiteral("-disabled"));
    for (QWidget* widget : disabled)
        widget->setEnabled(true);
}

void Open(QWidget* window) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("%s did not become active", qPrintable(window->objectName()));
}

// The message box that the action opens, in its states, then closed.
void SaveMessage(const std::function<void()>& action, const QString& name) {
    QTimer::singleShot(0, [name] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            SaveStates(box, name);
            box->accept();
        } else {
            qWarning("no message box for %s", qPrintable(name));
            AllSaved = false;
        }
    });
    action();
}

void SaveContextMenu(QLineEdit* field, const QString& name) {
    QMenu* menu = field->createStandardContextMenu();
    menu->popup(field->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    Save(menu, name);
    menu->setActiveAction(menu->actions().constFirst());
    Save(menu, name + QStringLiteral("-active"));
    delete menu;
}

void SaveToolTip(QWidget* widget, const QString& name) {
    QToolTip::showText(widget->mapToGlobal(QPoint(4, 4)), widget->toolTip(), widget);
    QApplication::processEvents();
    bool found = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) {
            Save(top, name);
            found = true;
        }
    if (!found) {
        qWarning("no tooltip for %s", qPrintable(name));
        AllSaved = false;
    }
    QToolTip::hideText();
}

void SaveMenuRows() {
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    QWidget* rows = menu->viewport();
    menu->setCurrentRow(0);
    for (const int row : {0, 1}) {
        const QPoint at = menu->visualItemRect(menu->item(row)).center();
        SendHover(rows, QEvent::HoverEnter, at);
        SendHover(rows, QEvent::HoverMove, at);
        Save(FrmRakiaMain, QStringLiteral("main-menu-hover%1").arg(row));
        SendHover(rows, QEvent::HoverLeave, at);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("bg_BG")));
    Folder.setPath(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    DecideForm(TFormFactor::Handheld());
    ApplyStyle();
    OpenMainForm();
    FrmRakiaMain->BitmapAnimation1->stop();
    Open(FrmRakiaMain);
    SaveStates(FrmRakiaMain, QStringLiteral("main"));
    FrmRakiaMain->sbMenuClick();
    SaveStates(FrmRakiaMain, QStringLiteral("main-menu"), false);
    SaveMenuRows();
    SaveToolTip(FrmRakiaMain->sbMenu, QStringLiteral("tooltip-menu"));
    FrmRakiaMain->LBMainMenuItemClick(FrmRakiaMain->LBMainMenu->item(7));
    SaveStates(FrmRakiaMain, QStringLiteral("about"));
    FrmRakiaMain->SpeedButton2Click();

    Built(FrmVelbomat)->Show();
    Open(FrmVelbomat);
    SaveMessage([] { FrmVelbomat->Button1Click(); }, QStringLiteral("message"));
    Fill({{FrmVelbomat->IZAlkGrad, 60}, {FrmVelbomat->IzKol, 10}, {FrmVelbomat->JelAlkGrad, 40}});
    FrmVelbomat->Button1Click();
    SaveStates(FrmVelbomat, QStringLiteral("dilution"));
    SaveContextMenu(FrmVelbomat->IzKol, QStringLiteral("context-menu"));
    if (auto* back = FrmVelbomat->findChild<QToolButton*>(QStringLiteral("BackButton")))
        SaveToolTip(back, QStringLiteral("tooltip-back"));
    FrmVelbomat->hide();

    Built(FrmRakiaMix)->Show();
    Open(FrmRakiaMix);
    Fill({{FrmRakiaMix->AL1, 42.5},
          {FrmRakiaMix->LI1, 7},
          {FrmRakiaMix->Al2, 55},
          {FrmRakiaMix->LI2, 4.5}});
    FrmRakiaMix->Button1Click();
    SaveStates(FrmRakiaMix, QStringLiteral("two-blend"));
    FrmRakiaMix->hide();

    Built(FrmRakiaSpirtomer)->Show();
    Open(FrmRakiaSpirtomer);
    Fill({{FrmRakiaSpirtomer->AL, 43.6}, {FrmRakiaSpirtomer->TE, 31}});
    FrmRakiaSpirtomer->Button1Click();
    SaveStates(FrmRakiaSpirtomer, QStringLiteral("correction"));
    FrmRakiaSpirtomer->hide();

    Built(FrmVinoTurshiaCalc)->SetMode(TSoluteMode::Sugar);
    FrmVinoTurshiaCalc->Show();
    Open(FrmVinoTurshiaCalc);
    Fill({{FrmVinoTurshiaCalc->EdVoda, 10}, {FrmVinoTurshiaCalc->EdProcent, 20}});
    FrmVinoTurshiaCalc->Button1Click();
    SaveStates(FrmVinoTurshiaCalc, QStringLiteral("sugar"));
    FrmVinoTurshiaCalc->SetMode(TSoluteMode::Brine);
    Fill({{FrmVinoTurshiaCalc->EdVoda, 10}, {FrmVinoTurshiaCalc->EdProcent, 5}});
    FrmVinoTurshiaCalc->Button1Click();
    SaveStates(FrmVinoTurshiaCalc, QStringLiteral("brine"));
    FrmVinoTurshiaCalc->hide();

    Built(FrmRakiaManual)->Show();
    Open(FrmRakiaManual);
    SaveStates(FrmRakiaManual, QStringLiteral("guide"));
    return AllSaved ? 0 : 1;
}
