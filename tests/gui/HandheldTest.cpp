// The handheld form, as a phone or a phone's browser shows the program: the touch style, every
// window filling the screen over the main one, the back arrow of the title strip closing a
// window with its fields kept, and a first tap into a field asking for the keyboard.

#include "CalcWindowTestSupport.h"
#include "MainMenuTestSupport.h"

#include "app/Startup.h"
#include "app/URakiaMain.h"
#include "frame/UNumberBox.h"
#include "windows/UVelbomat.h"

#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPointingDevice>
#include <QScreen>
#include <QStyleHints>
#include <QToolButton>

class HandheldTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void touchStyleApplies();
    void mainWindowFillsTheScreen();
    void windowOpensOverTheMainWindowAndBackClosesIt();
    void firstTapAsksForTheDecimalKeypad();
    void firstTapAfterTheWindowOpensSelects();
    void pointerChangesNothing();
    void longPressOpensTheMenuThatCopies();
};

void HandheldTest::initTestCase() {
    QVERIFY(DecideForm(TFormFactor::Handheld()));
    GuiTest::UseTestLocale();
    ApplyStyle();
    OpenMainForm();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
}

void HandheldTest::touchStyleApplies() {
    // The desktop's sheet, and the touch sheet after it, which wins where the two differ.
    QFile touch(QStringLiteral(":/style/touch.qss"));
    QVERIFY(touch.open(QIODevice::ReadOnly));
    QCOMPARE(qApp->styleSheet(),
             ProgramStyleSheet(false) + QLatin1Char('\n') + QString::fromUtf8(touch.readAll()));
}

void HandheldTest::mainWindowFillsTheScreen() {
    QVERIFY(FrmRakiaMain->windowState() & Qt::WindowFullScreen);
    QCOMPARE(FrmRakiaMain->geometry(), FrmRakiaMain->screen()->geometry());
}

void HandheldTest::windowOpensOverTheMainWindowAndBackClosesIt() {
    GuiTest::ChooseFromMenu(0);
    QVERIFY(FrmVelbomat);
    QVERIFY(QTest::qWaitForWindowActive(FrmVelbomat));
    QCOMPARE(FrmVelbomat->geometry(), FrmRakiaMain->geometry());
    QVERIFY(FrmRakiaMain->isVisible());

    CalcWindowTest::TypeAll({{FrmVelbomat->IZAlkGrad, QStringLiteral("60")},
                             {FrmVelbomat->IzKol, QStringLiteral("10")},
                             {FrmVelbomat->JelAlkGrad, QStringLiteral("40")}});
    QVERIFY(CalcWindowTest::ClickCalculate(FrmVelbomat).isEmpty());
    QCOMPARE(FrmVelbomat->KolVod->text(), GuiTest::Localised(QStringLiteral("5.00")));

    auto* back = FrmVelbomat->ToolBar1->findChild<QToolButton*>(QStringLiteral("BackButton"));
    QVERIFY(back);
    QVERIFY(back->isVisible());
    QCOMPARE(back->accessibleName(), QStringLiteral("Назад"));
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(!FrmVelbomat->isVisible());
    QVERIFY(FrmRakiaMain->isVisible());

    // Opened again, it shows what the user left in it.
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    GuiTest::ChooseFromMenu(0);
    QVERIFY(QTest::qWaitForWindowActive(FrmVelbomat));
    QCOMPARE(FrmVelbomat->IZAlkGrad->Value(), 60.0);
    QCOMPARE(FrmVelbomat->KolVod->text(), GuiTest::Localised(QStringLiteral("5.00")));
}

void HandheldTest::firstTapAsksForTheDecimalKeypad() {
    TNumberBox* field = FrmVelbomat->IzKol;
    QVERIFY(field->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
    QCOMPARE(field->style()->styleHint(QStyle::SH_RequestSoftwareInputPanel, nullptr, field),
             int(QStyle::RSIP_OnMouseClick));
}

void HandheldTest::firstTapAfterTheWindowOpensSelects() {
    // The window opens with its first field focused. The user reads for two seconds, then taps
    // at the end of the field and types 60: the tap selects the value, so 60 replaces it. The
    // next tap places the caret.
    TNumberBox* field = FrmVelbomat->IZAlkGrad;
    FrmVelbomat->close();
    field->SetValue(7);
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    GuiTest::ChooseFromMenu(0);
    QVERIFY(QTest::qWaitForWindowActive(FrmVelbomat));
    QCOMPARE(FrmVelbomat->focusWidget(), field);
    QTest::qWait(2000);
    const QPoint end(field->width() - 4, field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, {}, end);
    QCOMPARE(field->selectedText(), field->text());
    QTest::keyClicks(field, QStringLiteral("60"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), GuiTest::Localised(QStringLiteral("60.00")));

    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
    QVERIFY(!field->hasSelectedText());
}

void HandheldTest::pointerChangesNothing() {
    // A finger leaves the pointer where it tapped: the touch sheet undoes every look that the
    // desktop's gives a widget under the pointer.
    QVERIFY(FrmVelbomat->isVisible());
    auto* back = FrmVelbomat->ToolBar1->findChild<QToolButton*>(QStringLiteral("BackButton"));
    for (QWidget* widget : std::initializer_list<QWidget*>{
             FrmVelbomat->IZAlkGrad, FrmVelbomat->KolVod, FrmVelbomat->Button1, back}) {
        widget->setAttribute(Qt::WA_UnderMouse, false);
        const QImage away = widget->grab().toImage();
        widget->setAttribute(Qt::WA_UnderMouse, true);
        const QImage under = widget->grab().toImage();
        widget->setAttribute(Qt::WA_UnderMouse, false);
        QVERIFY2(under == away, qPrintable(widget->objectName()));
    }
}

void HandheldTest::longPressOpensTheMenuThatCopies() {
    // A finger held on a result, as on a phone: the field's menu opens with the whole value
    // selected, the caret stays where it was, and Copy puts the value on the clipboard.
    QVERIFY(FrmVelbomat->isVisible());
    TNumberBox* field = FrmVelbomat->KolVod;
    field->SetValue(5);
    // Kept for the run, as Qt keeps every input device it was told of.
    static QPointingDevice* const finger = QTest::createTouchDevice();
    QWindow* handle = FrmVelbomat->windowHandle();
    const QPoint at = field->mapTo(FrmVelbomat, QPoint(4, field->height() / 2));
    QGuiApplication::clipboard()->clear();
    QTest::touchEvent(handle, finger).press(0, at, handle);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = field->findChild<QMenu*>(QStringLiteral("FieldMenu"))) &&
                menu->isVisible());
    QTest::touchEvent(handle, finger).release(0, at, handle);
    QVERIFY(menu->isVisible());
    QCOMPARE(field->selectedText(), field->text());
    auto* copy = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
    QVERIFY(copy && copy->isEnabled());
    copy->trigger();
    menu->close();
    QCOMPARE(QGuiApplication::clipboard()->text(), GuiTest::Localised(QStringLiteral("5.00")));

    // A quick tap is still a tap: it brings no menu.
    QTest::touchEvent(handle, finger).press(0, at, handle);
    QTest::touchEvent(handle, finger).release(0, at, handle);
    QVERIFY(field->hasFocus());
    QTest::qWait(2 * TNumberBox::LongPressMs);
    QVERIFY(!field->findChild<QMenu*>(QStringLiteral("FieldMenu")));
}

QTEST_MAIN(HandheldTest)
#include "HandheldTest.moc"
