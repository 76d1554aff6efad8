// The program's start as main() makes it: only the main window is built and shown. The menu
// builds each other window the first time it opens it, measured in its style's fonts, and opens
// the same window, with the values the user left in it, every time after.

#include "GuiTestSupport.h"
#include "MainMenuTestSupport.h"

#include "app/Startup.h"
#include "app/URakiaMain.h"
#include "frame/UForm.h"
#include "frame/UVectorArt.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void onlyTheMainWindowIsBuiltAtStart();
    void menuBuildsEachWindowOnceAndKeepsIt_data();
    void menuBuildsEachWindowOnceAndKeepsIt();
    void windowBuiltByTheMenuIsMeasuredInItsFonts();
    void qtTextsAreBulgarian();
    void closingTheMainWindowEndsTheProgram();

private:
    static QList<QWidget*> OtherWindows() {
        return {FrmRakiaMix, FrmVelbomat, FrmRakiaManual, FrmRakiaSpirtomer, FrmVinoTurshiaCalc};
    }
    // The shown top-level windows of that name.
    static QList<QWidget*> WindowsNamed(const QString& name);
};

QList<QWidget*> StartupTest::WindowsNamed(const QString& name) {
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            windows.append(window);
    return windows;
}

void StartupTest::onlyTheMainWindowIsBuiltAtStart() {
    GuiTest::UseTestLocale();
    ApplyStyle();
    OpenMainForm();
    QVERIFY(FrmRakiaMain);
    QCOMPARE(TForm::MainForm(), FrmRakiaMain);
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    // The window gets its icon, drawn from the program's art, once its first frame is drawn.
    QTRY_VERIFY(!FrmRakiaMain->windowIcon().isNull());
    const QImage icon = FrmRakiaMain->windowIcon().pixmap(QSize(64, 64), 1.0).toImage();
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32),
             TVectorArt(QStringLiteral(":/velbomat.svg"))
                 .Pixmap(QSize(64, 64))
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32));
    QTest::qWait(50);
    for (const QWidget* window : OtherWindows())
        QVERIFY(!window);
    QCOMPARE(FrmRakiaMain->LBMainMenu->count(), 8);
}

void StartupTest::menuBuildsEachWindowOnceAndKeepsIt_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("window");
    // clang-format off
    QTest::newRow("dilution") << 0 << QStringLiteral("FrmVelbomat");
    QTest::newRow("mix") << 1 << QStringLiteral("FrmRakiaMix");
    QTest::newRow("correction") << 2 << QStringLiteral("FrmRakiaSpirtomer");
    QTest::newRow("sugar") << 3 << QStringLiteral("FrmVinoTurshiaCalc");
    QTest::newRow("brine") << 4 << QStringLiteral("FrmVinoTurshiaCalc");
    QTest::newRow("guide") << 5 << QStringLiteral("FrmRakiaManual");
    // clang-format on
}

void StartupTest::menuBuildsEachWindowOnceAndKeepsIt() {
    QFETCH(int, row);
    QFETCH(QString, window);
    GuiTest::ChooseFromMenu(row);
    QCOMPARE(WindowsNamed(window).size(), 1);
    QWidget* opened = WindowsNamed(window).front();
    QVERIFY(QTest::qWaitForWindowActive(opened));
    // What the user typed is still there when the window opens again.
    auto* field = opened->findChild<QLineEdit*>();
    if (field) {
        GuiTest::TypeInto(field, QStringLiteral("7"));
        QTest::keyClick(field, Qt::Key_Tab);
    }
    const QString typed = field ? field->text() : QString();
    opened->close();
    QVERIFY(!opened->isVisible());
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));

    GuiTest::ChooseFromMenu(row);
    QCOMPARE(WindowsNamed(window), QList<QWidget*>{opened});
    QVERIFY(QTest::qWaitForWindowActive(opened));
    if (field)
        QCOMPARE(field->text(), typed);
    opened->close();
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
}

void StartupTest::windowBuiltByTheMenuIsMeasuredInItsFonts() {
    // Every label shows its whole text, and the fields stand clear of the longest.
    GuiTest::ChooseFromMenu(1);
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMix));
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
    FrmRakiaMix->close();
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
    Built(FrmVelbomat)->Show();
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
        if (action->objectName() == QStringLiteral("edit-paste"))
            paste = action;
    }
    QVERIFY2(paste, qPrintable(texts.join(QStringLiteral(" | "))));
    // In Qt's words for the line edit's Paste, which its Bulgarian texts translate.
    const QString word = QLineEdit::tr("&Paste");
    QVERIFY(word != QStringLiteral("&Paste"));
    QVERIFY2(paste->text().startsWith(word), qPrintable(paste->text()));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(field->text(),
             QStringLiteral("12") + field->locale().decimalPoint() + QStringLiteral("5"));
    FrmVelbomat->close();
}

// Closing the main window ends the program, even with a calculator window still open: only the
// main window counts for Qt's quitting on the last window closed.
void StartupTest::closingTheMainWindowEndsTheProgram() {
    FrmRakiaMain->Show();
    Built(FrmVelbomat)->Show();
    QVERIFY(QTest::qWaitForWindowActive(FrmVelbomat));
    // Should the program go on, the wait ends with a code of its own instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    giveUp.start(5000);
    QTimer::singleShot(0, FrmRakiaMain, [] { FrmRakiaMain->close(); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!FrmRakiaMain->isVisible());
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
