/*
 * Drives the main window with mouse clicks and key presses and checks its menu, the windows the
 * menu opens, the About box, the layout and the end of the program. The forms are built once in
 * initTestCase and shared, and Qt Test runs the slots in the order declared, so a change that one
 * test leaves behind reaches the next. The check that menu and About box are not built yet must
 * therefore stay first, and the test that closes the main window last. Clicks enter through
 * ClickAt, at the window instead of the widget, and links opened from the About box end up in
 * urls_.
 */
#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/UFadeImage.h"
#include "app/ULinkLabel.h"
#include "app/UMenuHelper.h"
#include "app/URakiaMain.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

// Receives the links that the About box hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Keeps growing until a test clears it; aboutLinksGoToTheDesktop does so just before its own
    // clicks, so that its indexes start at 0.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the string "open" at run time, so renaming it or
    // changing its parameter still compiles but no link arrives any more.
    void open(const QUrl& url) { urls.append(url); }
};

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void startsWithOnlyTheMainWindow();
    void menuHoldsTheEightEntries();
    void menuButtonTogglesTheMenu();
    void menuClosesWhenItLosesTheFocus();
    void helpEntryOnlyClosesTheMenu();
    void entriesOpenTheirWindows_data();
    void entriesOpenTheirWindows();
    void openWindowIsOnlyRaisedAndKeepsItsPlace();
    void keysDoNotReachTheClosedMenu_data();
    void keysDoNotReachTheClosedMenu();
    void aboutBoxBlocksTheWindowUntilOk();
    void aboutLinksGoToTheDesktop();
    void resizingKeepsMenuRightAndAboutCentred();
    void pictureFadesCentredKeepingItsProportions();
    void closingTheMainWindowEndsTheProgram();

private:
    // Clicks at a point of the main window as the window system would deliver it, so that
    // whatever lies on top there receives the click.
    void ClickAt(QWidget* widget, QPoint pos = QPoint(-1, -1));

    // Registered by plain pointer for both schemes in initTestCase. QDesktopServices does not own
    // it, so it has to outlive the registration that cleanupTestCase ends.
    UrlCatcher urls_;
};

// Locale and style are set before CreateForms(), so that the forms are built under them.
void MainWindowTest::initTestCase() {
    GuiTest::UseTestLocale();
    ApplyStyle();
    CreateForms();
    FrmRakiaMain->Show();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    // Without a handler for these two schemes a click on a link would start the mail program or
    // the browser of the machine that runs the tests.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &urls_, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls_, "open");
}

// The handlers are registered for the whole process, so they are taken out while urls_ still
// exists.
void MainWindowTest::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// Runs before each test and before each row of a data-driven one. Windows left open by the
// previous test are closed, and the main window must be active again because the focus checks
// depend on it.
void MainWindowTest::init() {
    GuiTest::CloseWindowsBut(FrmRakiaMain);
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
}

// The widget must lie inside the main window, since mapTo() needs an ancestor. Sending the click
// to the window handle leaves the choice of receiver to Qt: a hidden or covered widget does not
// get it, which aboutBoxBlocksTheWindowUntilOk relies on.
void MainWindowTest::ClickAt(QWidget* widget, QPoint pos) {
    // (-1, -1) stands for "no point given" and means the centre; QPoint() would not do as the
    // marker, because (0, 0) is a valid corner.
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    const QPoint inWindow = widget->mapTo(FrmRakiaMain, pos);
    QTest::mouseClick(FrmRakiaMain->windowHandle(), Qt::LeftButton, {}, inWindow);
}

void MainWindowTest::startsWithOnlyTheMainWindow() {
    QCOMPARE(FrmRakiaMain->windowTitle(), QStringLiteral("Велбомат"));
    QCOMPARE(FrmRakiaMain->Label5->text(), QStringLiteral(" Велбомат "));
    // What only opens on request is built then: a start makes neither.
    QVERIFY(!FrmRakiaMain->LBMainMenu.IfBuilt());
    QVERIFY(!FrmRakiaMain->DialogAbout.IfBuilt());
    // These checks go through ->, which needs an object to ask, so they must follow the IfBuilt()
    // checks above.
    QVERIFY(!FrmRakiaMain->LBMainMenu->isVisible());
    QVERIFY(!FrmRakiaMain->DialogAbout->isVisible());
    QVERIFY(!FrmRakiaMain->DialogFon->isVisible());
    // topLevelWidgets() lists hidden windows too, so the forms already created are expected here
    // and only their visibility counts.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != FrmRakiaMain)
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void MainWindowTest::menuHoldsTheEightEntries() {
    const QStringList icons = {"Rakia_Voda", "Rakia_Rakia", "spirtomer", "Vino",
                               "Turshia",    "Rakia",       "help",      "about"};
    const QStringList texts = {"Разреждане на ракия",
                               "Смесване на две ракии",
                               "Температурна корекция",
                               "Захарен градус на вино",
                               "Саламура за туршия",
                               "За разреждането",
                               "Помощ",
                               "Отностно"};
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    // A wrong count ends the test here, before the loop could index past the eight icons and
    // texts.
    QCOMPARE(menu->count(), 8);
    for (int row = 0; row < menu->count(); ++row) {
        QListWidgetItem* item = menu->item(row);
        QCOMPARE(item->text(), texts[row]);
        // Equal cache keys mean the very same icon, not a lookalike. Two null icons also have
        // equal keys, which is why isNull() is checked as well.
        QCOMPARE(item->icon().cacheKey(), FrmRakiaMain->ImageList->Icon(icons[row]).cacheKey());
        QCOMPARE(item->sizeHint().height(), 40);
        QCOMPARE(item->font().pixelSize(), 12);
        QVERIFY2(!item->icon().isNull(), qPrintable(icons[row]));
    }
}

void MainWindowTest::menuButtonTogglesTheMenu() {
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    ClickAt(FrmRakiaMain->sbMenu);
    QVERIFY(menu->isVisible());
    QVERIFY(menu->hasFocus());
    // The open list has the keyboard, yet no row is current, so no entry looks chosen beforehand.
    QCOMPARE(menu->currentRow(), -1);
    QVERIFY(menu->selectedItems().isEmpty());

    // Row 6 closes the menu without opening a window, so the menu can be opened again at once to
    // look for a leftover highlight.
    ClickAt(menu, menu->visualItemRect(menu->item(6)).center()); // "Помощ"
    QVERIFY(!menu->isVisible());

    ClickAt(FrmRakiaMain->sbMenu);
    QVERIFY(menu->isVisible());
    QVERIFY2(menu->selectedItems().isEmpty(), "an entry clicked before stays highlighted");
    // The menu also closes on losing the focus. Were the press to take the focus from the list,
    // the menu would close first and the click would open it again; the check after it would
    // notice.
    ClickAt(FrmRakiaMain->sbMenu);
    QVERIFY(!menu->isVisible());
}

void MainWindowTest::menuClosesWhenItLosesTheFocus() {
    ClickAt(FrmRakiaMain->sbMenu);
    QVERIFY(FrmRakiaMain->LBMainMenu->isVisible());
    // The window is shown directly and not through its entry, so that only the loss of focus can
    // have closed the menu.
    FrmVelbomat->Show();
    QVERIFY(QTest::qWaitForWindowActive(FrmVelbomat));
    QVERIFY(!FrmRakiaMain->LBMainMenu->isVisible());
    // Back in the main window the keyboard is on the menu button, not on the hidden list.
    FrmVelbomat->close();
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
}

void MainWindowTest::helpEntryOnlyClosesTheMenu() {
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    ClickAt(FrmRakiaMain->sbMenu);
    ClickAt(menu, menu->visualItemRect(menu->item(6)).center());
    QVERIFY(!menu->isVisible());
    QVERIFY(!FrmRakiaMain->DialogAbout->isVisible());
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != FrmRakiaMain)
            QVERIFY(!window->isVisible());
}

// Columns are the row in the menu, the object name of the window, its caption and the object name
// of the focused input.
void MainWindowTest::entriesOpenTheirWindows_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("first"); // the input that takes the keyboard
    // clang-format off
    QTest::newRow("dilution") << 0 << "FrmVelbomat" << "Разреждане на ракия" << "IZAlkGrad";
    QTest::newRow("two-blend") << 1 << "FrmRakiaMix" << "Смесване на две ракии" << "AL1";
    QTest::newRow("correction") << 2 << "FrmRakiaSpirtomer" << "Температурна корекция на спиртомер" << "AL";
    // Rows 3 and 4 open the same form, so only the caption tells which of the two calculations it
    // was opened for.
    QTest::newRow("sugar") << 3 << "FrmVinoTurshiaCalc" << "Захарен градус на вино" << "EdVoda";
    QTest::newRow("brine") << 4 << "FrmVinoTurshiaCalc" << "Саламура за туршия" << "EdVoda";
    // The empty name marks a window without an input to check; the test then stops after the
    // caption.
    QTest::newRow("guide") << 5 << "FrmRakiaManual" << "Велбомат" << QString();
    // clang-format on
}

// Each entry opens its window with the keyboard on its first input, the value selected, so that
// what the user types replaces it; so does the entry of a window already open, wherever its
// focus was left.
void MainWindowTest::entriesOpenTheirWindows() {
    QFETCH(int, row);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, first);
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    ClickAt(FrmRakiaMain->sbMenu);
    ClickAt(menu, menu->visualItemRect(menu->item(row)).center());
    QVERIFY(!menu->isVisible());
    QWidget* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == window)
            shown = top;
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->windowTitle(), caption);
    if (first.isEmpty())
        return;
    // The first pass checks the window as the menu opened it. Then the focus is moved to Button1
    // and the entry chosen again, so the second pass checks a window that was already open.
    for (int again = 0; again < 2; ++again) {
        auto* input = qobject_cast<QLineEdit*>(shown->focusWidget());
        QVERIFY(input);
        QCOMPARE(input->objectName(), first);
        QCOMPARE(input->selectedText(), input->text());
        shown->findChild<QWidget*>(QStringLiteral("Button1"))->setFocus(Qt::TabFocusReason);
        FrmRakiaMain->activateWindow();
        ClickAt(FrmRakiaMain->sbMenu);
        ClickAt(menu, menu->visualItemRect(menu->item(row)).center());
    }
}

void MainWindowTest::openWindowIsOnlyRaisedAndKeepsItsPlace() {
    // The spy tells showing from raising: the count is 1 after the first choice, still 1 after
    // choosing the entry of the open window, and 2 once it has been closed and opened again.
    QSignalSpy shows(FrmVelbomat, &TForm::OnShow);
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    const QPoint entry = menu->visualItemRect(menu->item(0)).center();
    ClickAt(FrmRakiaMain->sbMenu);
    ClickAt(menu, entry);
    QCOMPARE(shows.count(), 1);
    FrmRakiaMain->activateWindow();
    ClickAt(FrmRakiaMain->sbMenu);
    ClickAt(menu, entry);
    QCOMPARE(shows.count(), 1);

    // Moved away from where it opened, so that a window placed afresh on reopening would not match
    // by chance.
    FrmVelbomat->move(FrmVelbomat->pos() + QPoint(40, 30));
    const QPoint left = FrmVelbomat->pos();
    FrmVelbomat->close();
    QVERIFY(!FrmVelbomat->isVisible());
    ClickAt(FrmRakiaMain->sbMenu);
    ClickAt(menu, entry);
    QCOMPARE(shows.count(), 2);
    QCOMPARE(FrmVelbomat->pos(), left);
}

void MainWindowTest::keysDoNotReachTheClosedMenu_data() {
    QTest::addColumn<QList<int>>("keys");
    // clang-format off
    QTest::newRow("Enter") << QList<int>{Qt::Key_Return};
    QTest::newRow("keypad Enter") << QList<int>{Qt::Key_Enter};
    QTest::newRow("Down, Enter") << QList<int>{Qt::Key_Down, Qt::Key_Return};
    // clang-format on
}

// A chosen entry closes the menu and gives the focus back to the menu button. The hidden list
// must not keep the window's keyboard: back in the main window, Enter would open the last chosen
// entry's window again. From the menu button the keys open at most the menu itself.
void MainWindowTest::keysDoNotReachTheClosedMenu() {
    QFETCH(QList<int>, keys);
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    ClickAt(FrmRakiaMain->sbMenu);
    ClickAt(menu, menu->visualItemRect(menu->item(0)).center());
    QVERIFY(QTest::qWaitForWindowActive(FrmVelbomat));
    FrmVelbomat->close();
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
    for (int key : keys)
        QTest::keyClick(FrmRakiaMain->windowHandle(), Qt::Key(key));
    QVERIFY(!FrmVelbomat->isVisible());
    // If the hidden list still had the keyboard, Down would go from row 0 to row 1 and Enter would
    // open a window other than FrmVelbomat. The check for the active window covers that case.
    QVERIFY(FrmRakiaMain->isActiveWindow());
    // The keys may have opened the menu from its button. Escape has to close it then and return
    // the focus to the button.
    QTest::keyClick(FrmRakiaMain->windowHandle(), Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
}

void MainWindowTest::aboutBoxBlocksTheWindowUntilOk() {
    TFrmRakiaMain* main = FrmRakiaMain;
    QListWidget* menu = main->LBMainMenu;
    ClickAt(main->sbMenu);
    ClickAt(menu, menu->visualItemRect(menu->item(7)).center());
    QVERIFY(main->DialogFon->isVisible());
    QVERIFY(main->DialogAbout->isVisible());
    QCOMPARE(main->DialogAbout->geometry().center(), main->rect().center());
    QCOMPARE(main->LabelAbout->text(), QStringLiteral("Отностно"));
    QCOMPARE(main->LVersion->text(), QStringLiteral("Version 1.0"));
    QVERIFY(main->TextEmail->text().startsWith(QStringLiteral("E-mail: ")));
    QVERIFY(!main->LCopyright->text().isEmpty());

    ClickAt(main->sbMenu); // lands on the dimming layer
    QVERIFY(!menu->isVisible());
    QVERIFY(main->DialogAbout->isVisible());

    ClickAt(main->SpeedButton2);
    QVERIFY(!main->DialogFon->isVisible());
    QVERIFY(!main->DialogAbout->isVisible());
    // The same click that the dimming layer swallowed now opens the menu, so the layer no longer
    // covers the button.
    ClickAt(main->sbMenu);
    QVERIFY(menu->isVisible());
    // Closes the menu again, as the next test begins with a click that is meant to open it.
    ClickAt(main->sbMenu);
}

void MainWindowTest::aboutLinksGoToTheDesktop() {
    TFrmRakiaMain* main = FrmRakiaMain;
    QListWidget* menu = main->LBMainMenu;
    ClickAt(main->sbMenu);
    ClickAt(menu, menu->visualItemRect(menu->item(7)).center());
    urls_.urls.clear();
    ClickAt(main->TextEmail);
    ClickAt(main->TextURL);
    QCOMPARE(urls_.urls.size(), 2);
    // The address is cut from the label shown, so the test holds for whatever address the box
    // displays.
    const QString address = main->TextEmail->text().mid(QStringLiteral("E-mail: ").size());
    QCOMPARE(urls_.urls[0].scheme(), QStringLiteral("mailto"));
    QCOMPARE(urls_.urls[0].path(), address);
    // FullyDecoded turns %20 back into spaces, so the subject compares as readable text.
    QCOMPARE(urls_.urls[0].query(QUrl::FullyDecoded),
             QStringLiteral("subject=Question about Velbomat"));
    QCOMPARE(urls_.urls[1], QUrl(main->TextURL->text()));
    ClickAt(main->SpeedButton2);
}

void MainWindowTest::resizingKeepsMenuRightAndAboutCentred() {
    TFrmRakiaMain* main = FrmRakiaMain;
    const QSize before = main->size();
    QListWidget* menu = main->LBMainMenu;
    ClickAt(main->sbMenu);
    ClickAt(menu, menu->visualItemRect(menu->item(7)).center());
    // The menu is hidden at this moment and the About box open; both must follow the new size all
    // the same.
    main->resize(700, 640);
    // QRect::right() is the last column inside, one less than left plus width. At a width of 700
    // that is 693, which leaves the 6 columns 694 to 699 free.
    QCOMPARE(menu->geometry().right(), main->width() - 6 - 1);
    QCOMPARE(menu->y(), 52);
    QCOMPARE(main->DialogAbout->geometry().center(), main->rect().center());
    QCOMPARE(main->DialogFon->geometry(), main->rect());
    ClickAt(main->SpeedButton2);
    // The window is shared, so the later tests get its former size back.
    main->resize(before);
}

void MainWindowTest::pictureFadesCentredKeepingItsProportions() {
    QCOMPARE(FrmRakiaMain->BitmapAnimation1->state(), QTimeLine::Running);
    const QRect picture = FrmRakiaMain->Image1->PictureRect();
    // Checked first because an empty rectangle of 0 by 0 would pass as square too.
    QVERIFY(!picture.isEmpty());
    QCOMPARE(picture.width(), picture.height()); // square pictures keep their proportions
    QCOMPARE(picture.center(), FrmRakiaMain->Image1->rect().center());
}

void MainWindowTest::closingTheMainWindowEndsTheProgram() {
    // With a second window open, Qt's own quitting after the last window closes cannot end the
    // loop; closing the main window has to do it.
    FrmVelbomat->Show();
    FrmRakiaMain->activateWindow();
    // Queued so that the close happens inside exec(), since a quit requested before the loop runs
    // would have no effect.
    QTimer::singleShot(0, FrmRakiaMain, &QWidget::close);
    QTimer watchdog;
    bool timedOut = false;
    watchdog.callOnTimeout([&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    // Should the program not end, the watchdog leaves the loop after 5 seconds with code 1, and
    // the test fails instead of hanging.
    watchdog.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!timedOut);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
