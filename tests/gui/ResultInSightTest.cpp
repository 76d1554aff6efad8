// After "Изчисли" the first result comes into sight with its caption, on a screen where the
// window scrolls: a 1024 x 600 netbook at 175 % (screens/netbook-175.json), where the results
// of the dilution and the blend lie below the button. Without a screen reader the focus stays
// on the button, so nothing else would bring them up; with one, the focus moves to the result
// and the scroll box follows it (the Orca test hears it).

#include "CalcWindowTestSupport.h"

#include "app/URakiaMain.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>

using namespace CalcWindowTest;

namespace {

// Whether the widget lies whole inside the scroll box's viewport.
bool InSight(const QScrollArea* box, const QWidget* widget) {
    const QRect area(widget->mapTo(box->viewport(), QPoint(0, 0)), widget->size());
    return box->viewport()->rect().contains(area);
}

QLabel* CaptionOf(const QWidget* field) {
    for (QLabel* label : field->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

} // namespace

class ResultInSightTest : public QObject {
    Q_OBJECT

    // How many windows had their result out of sight when "Изчисли" was pressed: the screen
    // is small enough for the test to mean something.
    int hiddenBefore_ = 0;

private slots:
    void initTestCase() {
        CreateWindows();
        QVERIFY(ShowWindow(FrmRakiaMain));
    }

    void cleanupTestCase() { QVERIFY(hiddenBefore_ >= 2); }

    void init() { GuiTest::CloseWindowsBut(FrmRakiaMain); }

    void firstResultComesIntoSightWithItsCaption_data() {
        QTest::addColumn<TForm*>("window");
        QTest::addColumn<TSoluteMode>("mode");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("shown");

        // clang-format off
        QTest::newRow("dilution") << static_cast<TForm*>(FrmVelbomat) << TSoluteMode::None << "IZAlkGrad" << QStringList{"60", "10", "40"} << "KolVod" << "5.00";
        QTest::newRow("mix") << static_cast<TForm*>(FrmRakiaMix) << TSoluteMode::None << "AL1" << QStringList{"60", "10", "40", "20"} << "SUMAL" << "46.67";
        QTest::newRow("correction") << static_cast<TForm*>(FrmRakiaSpirtomer) << TSoluteMode::None << "AL" << QStringList{"40", "25"} << "KOEF" << "-1.95";
        QTest::newRow("sugar") << static_cast<TForm*>(FrmVinoTurshiaCalc) << TSoluteMode::Sugar << "EdVoda" << QStringList{"10", "20"} << "EdResultKol" << "2.50";
        QTest::newRow("brine") << static_cast<TForm*>(FrmVinoTurshiaCalc) << TSoluteMode::Brine << "EdVoda" << QStringList{"10", "5"} << "EdResultKol" << "0.53";
        // clang-format on
    }

    // The numbers typed and "Изчисли" pressed from the keyboard, as the window opens.
    void firstResultComesIntoSightWithItsCaption() {
        QFETCH(TForm*, window);
        QFETCH(TSoluteMode, mode);
        QFETCH(QString, first);
        QFETCH(QStringList, typed);
        QFETCH(QString, result);
        QFETCH(QString, shown);

        QVERIFY(!QAccessible::isActive());
        if (mode != TSoluteMode::None)
            FrmVinoTurshiaCalc->SetMode(mode);
        QVERIFY(ShowWindow(window));
        auto* box = window->findChild<QScrollArea*>();
        auto* field = window->findChild<TNumberBox*>(result);
        QVERIFY(box && field);
        QLabel* caption = CaptionOf(field);
        QVERIFY(caption);

        // Where the focus is when the window opens is not this test's business.
        QWidget* input = window->findChild<TNumberBox*>(first);
        input->setFocus(Qt::TabFocusReason);
        for (const QString& text : typed) {
            QVERIFY(qobject_cast<TNumberBox*>(input));
            QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(input, text);
            QTest::keyClick(input, Qt::Key_Tab);
            input = window->focusWidget();
        }
        auto* button = window->findChild<QPushButton*>(QStringLiteral("Button1"));
        QCOMPARE(input, button);
        // Tab has brought the button into sight; the results may lie below it.
        QVERIFY(InSight(box, button));
        if (!InSight(box, field) || !InSight(box, caption))
            ++hiddenBefore_;

        GuiTest::MessageWatcher watcher;
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(watcher.CloseOpenBoxes());
        QVERIFY(watcher.Boxes().isEmpty());
        QCOMPARE(field->text(), GuiTest::Localised(shown));
        QCOMPARE(window->focusWidget(), button);
        QVERIFY2(InSight(box, field), qPrintable(QStringLiteral("scrolled to %1 of %2")
                                                     .arg(box->verticalScrollBar()->value())
                                                     .arg(box->verticalScrollBar()->maximum())));
        QVERIFY(InSight(box, caption));
    }
};

QTEST_MAIN(ResultInSightTest)
#include "ResultInSightTest.moc"
