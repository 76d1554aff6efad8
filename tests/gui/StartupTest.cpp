// The program's start as main() makes it: the main window is shown first, and every other
// window exists, hidden, by the time the main window's first frame is on the screen, before
// anything the user does can reach the menu. A window the user has not opened is not yet
// styled, and is laid out whole when it first opens.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/URakiaMain.h"
#include "frame/UForm.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindowExistsOnceTheMainWindowIsSeen();
    void windowsNotOpenedAreNotStyled();
    void menuOpensTheWindowsCreatedAtStart();
    void qtTextsAreBulgarian();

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

void StartupTest::windowsNotOpenedAreNotStyled() {
    // Qt would style every new widget at the next turn of the event loop.
    QTest::qWait(50);
    for (QWidget* window : OtherWindows()) {
        // The widgets that draw text, where its fonts and style rules are spent.
        QList<QWidget*> texts;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (qobject_cast<QLabel*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                qobject_cast<QGroupBox*>(widget) || qobject_cast<QPushButton*>(widget))
                texts.append(widget);
        }
        for (const QWidget* widget : std::as_const(texts)) {
            QVERIFY2(!widget->testAttribute(Qt::WA_WState_Polished),
                     qPrintable(window->objectName() + "/" + widget->objectName()));
        }
    }
}

void StartupTest::menuOpensTheWindowsCreatedAtStart() {
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    QCOMPARE(menu->count(), 8);
    QTest::mouseClick(
        FrmRakiaMain->windowHandle(), Qt::LeftButton, {},
        FrmRakiaMain->sbMenu->mapTo(FrmRakiaMain, FrmRakiaMain->sbMenu->rect().center()));
    QVERIFY(menu->isVisible());
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                      menu->visualItemRect(menu->item(1)).center());
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMix));

    // Opened, the window is measured in its style's fonts: every label shows its whole text,
    // and the fields stand clear of the longest.
    const QList<QLabel*> labels = FrmRakiaMix->findChildren<QLabel*>();
    int column = 0;
    for (const QLabel* label : labels) {
        if (label->objectName() == QLatin1String("Label5"))
            continue;
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        column = std::max(column, label->geometry().right());
    }
    for (const QLineEdit* field : FrmRakiaMix->findChildren<QLineEdit*>())
        QVERIFY2(field->x() > column, qPrintable(field->objectName()));
    QVERIFY(FrmRakiaMix->Label5->indent() > 0);
}

// The fields' context menu, Qt's own, speaks the interface's language, and its Paste still
// reads the clipboard as the field's Ctrl+V does.
void StartupTest::qtTextsAreBulgarian() {
    const QString name = QStringLiteral("/qtbase_bg.qm");
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + name) &&
        !QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/translations") +
                       name))
        QSKIP("Qt's Bulgarian translation is not installed (qt6-translations-l10n)");
    QVERIFY(LoadQtTranslation());
    FrmVelbomat->Show();
    QVERIFY(QTest::qWaitForWindowActive(FrmVelbomat));
    QLineEdit* field = FrmVelbomat->findChild<QLineEdit*>(QStringLiteral("IZAlkGrad"));
    QVERIFY(field);
    QCOMPARE(FrmVelbomat->focusWidget(), field);
    QGuiApplication::clipboard()->setText(QStringLiteral("12,5 l"));
    QTest::mouseClick(FrmVelbomat->windowHandle(), Qt::RightButton, {},
                      field->mapTo(FrmVelbomat, field->rect().center()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        if (action->text().startsWith(QStringLiteral("&Поставяне")))
            paste = action;
    }
    QVERIFY2(paste, qPrintable(texts.join(QStringLiteral(" | "))));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(field->text(),
             QStringLiteral("12") + field->locale().decimalPoint() + QStringLiteral("5"));
    FrmVelbomat->close();
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
