// The program on a real Wayland compositor (run-on-weston.sh starts one): its windows appear
// there, take input, the message box stays modal, and the About box's links reach the
// desktop's opener. Any message Qt prints fails the test: on a user's desktop it would be noise
// on the terminal at best and a sign of a missing piece at worst.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/ULinkLabel.h"
#include "app/URakiaMain.h"
#include "frame/UNumberBox.h"
#include "windows/UVelbomat.h"

#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

class WaylandSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void runsNativelyOnWayland();
    void mainWindowAppears();
    void menuOpensACalculatorWindowThatTakesInput();
    void messageBoxIsModal();
    void aboutLinksGoToTheDesktopOpener();

private:
    // Clicks where the widget lies in its window, as the window system would deliver it.
    static void ClickAt(QWidget* widget, QPoint pos = QPoint(-1, -1));
    static void ChooseMenuEntry(int row);
    static void Enter(TNumberBox* field, const QString& text);
    static QStringList OpenedUrls();
};

// The program starts as main() starts it: its identity and style first, then every window.
void WaylandSessionTest::initTestCase() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    GuiTest::UseTestLocale();
    SetProgramIdentity();
    ApplyStyle();
    CreateForms();
    FrmRakiaMain->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FrmRakiaMain));
}

void WaylandSessionTest::init() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void WaylandSessionTest::ClickAt(QWidget* widget, QPoint pos) {
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, pos));
}

void WaylandSessionTest::ChooseMenuEntry(int row) {
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    ClickAt(FrmRakiaMain->sbMenu);
    QVERIFY(menu->isVisible());
    ClickAt(menu, menu->visualItemRect(menu->item(row)).center());
    QVERIFY(!menu->isVisible());
}

// Types the text and commits it with Enter. A compositor without a seat activates no window, and
// a field of an inactive window commits nothing on leaving it.
void WaylandSessionTest::Enter(TNumberBox* field, const QString& text) {
    GuiTest::TypeInto(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// What the stand-in for xdg-open that run-on-weston.sh puts first on PATH was asked to open.
QStringList WaylandSessionTest::OpenedUrls() {
    QFile log(qEnvironmentVariable("VELBOMAT_TEST_OPENED"));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Without the Wayland plugin the test would not start at all; this makes sure that it did not
// start on some other platform instead (QT_QPA_PLATFORM may list fallbacks).
void WaylandSessionTest::runsNativelyOnWayland() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
}

// Its title and app id as the compositor got them are checked by run-on-weston.sh.
void WaylandSessionTest::mainWindowAppears() {
    QVERIFY(FrmRakiaMain->windowHandle()->isExposed());
}

void WaylandSessionTest::menuOpensACalculatorWindowThatTakesInput() {
    ChooseMenuEntry(0);
    QVERIFY(FrmVelbomat->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(FrmVelbomat));
    QCOMPARE(FrmVelbomat->windowHandle()->title(), QStringLiteral("Разреждане на ракия"));

    Enter(FrmVelbomat->IZAlkGrad, QStringLiteral("60"));
    Enter(FrmVelbomat->IzKol, QStringLiteral("10"));
    Enter(FrmVelbomat->JelAlkGrad, QStringLiteral("40"));
    GuiTest::MessageWatcher watcher;
    ClickAt(FrmVelbomat->Button1);
    QVERIFY(watcher.CloseOpenBoxes());
    QVERIFY(watcher.Boxes().isEmpty());
    QCOMPARE(FrmVelbomat->KolVod->text(), GuiTest::Localised(QStringLiteral("5.00")));
}

// The watcher finds the box as the application's modal widget and closes it with its button.
void WaylandSessionTest::messageBoxIsModal() {
    FrmVelbomat->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FrmVelbomat));
    Enter(FrmVelbomat->IZAlkGrad, QString());
    GuiTest::MessageWatcher watcher;
    ClickAt(FrmVelbomat->Button1);
    QVERIFY(watcher.CloseOpenBoxes());
    QCOMPARE(watcher.Boxes().size(), 1);
    QCOMPARE(watcher.Boxes().first().title, QStringLiteral("Информация"));
    QCOMPARE(watcher.Boxes().first().text,
             QStringLiteral("Въведете алкохолен градус на изварената ракия."));
    QVERIFY(!QApplication::activeModalWidget());
}

// Both links go to xdg-open, the desktop's opener: the reason the package recommends
// xdg-utils.
void WaylandSessionTest::aboutLinksGoToTheDesktopOpener() {
    ChooseMenuEntry(7);
    QVERIFY(FrmRakiaMain->DialogAbout->isVisible());
    ClickAt(FrmRakiaMain->TextEmail);
    QTRY_COMPARE(OpenedUrls().size(), 1);
    ClickAt(FrmRakiaMain->TextURL);
    QTRY_COMPARE(OpenedUrls().size(), 2);

    const QStringList opened = OpenedUrls();
    const QUrl mail = QUrl::fromEncoded(opened[0].toUtf8());
    const QString address = FrmRakiaMain->TextEmail->text().mid(QStringLiteral("E-mail: ").size());
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), address);
    QCOMPARE(QUrl::fromEncoded(opened[1].toUtf8()), QUrl(FrmRakiaMain->TextURL->text()));
    ClickAt(FrmRakiaMain->SpeedButton2);
    QVERIFY(!FrmRakiaMain->DialogAbout->isVisible());
}

QTEST_MAIN(WaylandSessionTest)
#include "WaylandSessionTest.moc"
