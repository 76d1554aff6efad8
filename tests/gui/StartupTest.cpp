// The program's start as main() makes it: the main window is shown first, and every other
// window exists, hidden, by the time the main window's first frame is on the screen, before
// anything the user does can reach the menu.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/frame/UForm.h"
#include "app/URakiaMain.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QListWidget>
#include <QToolButton>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindowExistsOnceTheMainWindowIsSeen();
    void menuOpensTheWindowsCreatedAtStart();

private:
    static QList<QWidget*> OtherWindows() {
        return {FrmRakiaMix, FrmVelbomat, FrmRakiaManual, FrmRakiaSpirtomer, FrmVinoTurshiaCalc};
    }
};

void StartupTest::everyWindowExistsOnceTheMainWindowIsSeen() {
    GuiTest::UseTestLocale();
    ApplyStyle();
    OpenMainForm();
    QVERIFY(FrmRakiaMain);
    QCOMPARE(TForm::MainForm(), FrmRakiaMain);
    QVERIFY(QTest::qWaitForWindowExposed(FrmRakiaMain));
    const QList<QWidget*> others = OtherWindows();
    for (QWidget* window : others) {
        QVERIFY(window);
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    // Showing the main window again creates nothing anew.
    FrmRakiaMain->hide();
    FrmRakiaMain->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FrmRakiaMain));
    QCOMPARE(OtherWindows(), others);
}

void StartupTest::menuOpensTheWindowsCreatedAtStart() {
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    QCOMPARE(menu->count(), 8);
    QTest::mouseClick(FrmRakiaMain->windowHandle(), Qt::LeftButton, {},
                      FrmRakiaMain->sbMenu->mapTo(FrmRakiaMain, FrmRakiaMain->sbMenu->rect().center()));
    QVERIFY(menu->isVisible());
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                      menu->visualItemRect(menu->item(1)).center());
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMix));
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
