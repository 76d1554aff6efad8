// The sugar and brine window, opened as the menu opens it and driven through its real fields
// and button.

#include "CalcWindowTestSupport.h"

#include "windows/UVinoTurshiaCalc.h"

#include <QtTest>

using namespace CalcWindowTest;

namespace {
// Drives one sugar and brine window through its menu mode, its input fields and its button, and
// compares what it shows with fixed texts and figures. The window is the single one made at the
// start and shared by the tests, so typed values, mode and visibility carry over from one test to
// the next. Most tests therefore begin with Reopen, which closes the window, sets a mode and shows
// it again. Calculate then types the two inputs and presses the button, and the Verify helpers
// compare fields, focus and captions.
const QString NoWater = QStringLiteral("Въведете количество.");
const QString NoPercent = QStringLiteral("Въведете процент.");
const QString NotBelow100 = QStringLiteral("Процентът трябва да е по-малък от 100.");

using enum TSoluteMode;

struct ModeTexts {
    QString title, water, percent, amount;
};

// Tests for Sugar only, so each other mode, None included, gets the brine texts. The water caption
// is the same in both modes.
ModeTexts TextsOf(TSoluteMode mode) {
    const QString water = QStringLiteral("Количество вода в килограми или литри:");
    if (mode == Sugar)
        return {QStringLiteral("Захарен градус на вино"), water,
                QStringLiteral("Желан захарен процент:"),
                QStringLiteral("Количество захар в килограми")};
    return {QStringLiteral("Саламура за туршия"), water,
            QStringLiteral("Желан процент солен разтвор:"),
            QStringLiteral("Количество сол в килограми:")};
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and runs a slot ending in _data
// first to supply the rows of its namesake. The helpers stand outside the slots section so that
// they are not run as tests.
class SoluteWindowTest : public QObject {
    Q_OBJECT

    TFrmVinoTurshiaCalc* window = nullptr;

    // As the menu entry does it.
    void Open(TSoluteMode mode) {
        // The mode is set before the window is shown. On a window that is already open this is a
        // switch of mode in place.
        window->SetMode(mode);
        // A failed QVERIFY or QCOMPARE returns only from the function it stands in. After a
        // failure in a helper the calling test runs on, with the failure recorded.
        QVERIFY(ShowWindow(window));
    }

    // Works from an open window as well as a hidden one, since only the hidden state after close()
    // is checked. The window is not rebuilt, so what it held before is still there for SetMode to
    // keep or clear.
    void Reopen(TSoluteMode mode) {
        window->close();
        QVERIFY(!window->isVisible());
        Open(mode);
    }

    // For inputs that must be accepted: a message box fails the test, with the box's text as the
    // reason. Rejected inputs go through VerifyRejected instead.
    void Calculate(const QString& water, const QString& percent) {
        TypeAll({{window->EdVoda, water}, {window->EdProcent, percent}});
        const Boxes boxes = ClickCalculate(window);
        // first() needs a list that is not empty, and the message may be evaluated even when the
        // check passes, hence the choice inside it.
        QVERIFY2(boxes.isEmpty(), boxes.isEmpty() ? "" : qPrintable(boxes.first().text));
    }

    // Every field back at 0, and the focus on the water, ready to be typed over.
    void VerifyCleared() {
        for (TNumberBox* field : {window->EdVoda, window->EdProcent, window->EdResultKol}) {
            QCOMPARE(field->Value(), 0.0);
            QCOMPARE(field->text(), GuiTest::Localised(QStringLiteral("0.00")));
        }
        QCOMPARE(window->focusWidget(), window->EdVoda);
        // The whole text has to be selected, so that the first key typed replaces the 0.00 instead
        // of being added to it.
        QCOMPARE(window->EdVoda->selectedText(), window->EdVoda->text());
    }

    void VerifyTexts(TSoluteMode mode) {
        const ModeTexts texts = TextsOf(mode);
        QCOMPARE(window->WhatCalc, mode);
        QCOMPARE(window->LTitle->text(), texts.title);
        QCOMPARE(window->windowTitle(), texts.title);
        QCOMPARE(window->LVoda->text(), texts.water);
        QCOMPARE(window->LProcent->text(), texts.percent);
        QCOMPARE(window->LKolichestvo->text(), texts.amount);
    }

private slots:
    void initTestCase() {
        CreateWindows();
        window = FrmVinoTurshiaCalc;
        QVERIFY(window);
        // Holds only until the first Open, which sets a real mode.
        QCOMPARE(window->WhatCalc, TSoluteMode::None);
        QVERIFY(!window->isVisible());
    }

    // Has to be the first test after the setup: it expects the zeros of a window that nobody has
    // typed in, and later tests leave figures behind.
    void opensEmptyAndAsksForTheWaterFirst() {
        Open(Sugar);
        QCOMPARE(window->focusWidget(), window->EdVoda);
        for (TNumberBox* field : {window->EdVoda, window->EdProcent, window->EdResultKol})
            QCOMPARE(field->Value(), 0.0);
        const QStringList before = FieldTexts(window);

        VerifyRejected(ClickCalculate(window), NoWater, window->EdVoda);
        QCOMPARE(FieldTexts(window), before);
    }

    void fitsItsTexts_data() {
        QTest::addColumn<TSoluteMode>("mode");
        // clang-format off
        QTest::newRow("sugar") << Sugar;
        QTest::newRow("brine") << Brine;
        // clang-format on
    }

    void fitsItsTexts() {
        QFETCH(TSoluteMode, mode);
        Reopen(mode);
        VerifyEverythingFits(window);
    }

    // The result field is a tab stop too, last in the order, although it cannot be typed over.
    void tabsThroughTheInputsAndTheButtonToTheResult() {
        VerifyTabCycle(window,
                       {window->EdVoda, window->EdProcent, window->Button1, window->EdResultKol});
    }

    // Each showing after a close takes the texts of the entry that opened it, whichever mode the
    // window had before.
    void showsTheTextsOfTheEntryThatOpenedIt_data() {
        QTest::addColumn<TSoluteMode>("before");
        QTest::addColumn<TSoluteMode>("mode");
        // clang-format off
        QTest::newRow("sugar, then brine") << Sugar << Brine;
        QTest::newRow("brine, then sugar") << Brine << Sugar;
        QTest::newRow("sugar again") << Sugar << Sugar;
        // clang-format on
    }

    void showsTheTextsOfTheEntryThatOpenedIt() {
        QFETCH(TSoluteMode, before);
        QFETCH(TSoluteMode, mode);
        Reopen(before);
        VerifyTexts(before);

        Reopen(mode);
        VerifyTexts(mode);
    }

    void followsTheMenuWhileOpen_data() {
        QTest::addColumn<TSoluteMode>("before");
        QTest::addColumn<TSoluteMode>("mode");
        // clang-format off
        QTest::newRow("sugar to brine") << Sugar << Brine;
        QTest::newRow("brine to sugar") << Brine << Sugar;
        // clang-format on
    }

    // The menu switching an open window to the other mode shows the new texts over empty
    // fields: the sugar is never shown under the salt's caption.
    void followsTheMenuWhileOpen() {
        QFETCH(TSoluteMode, before);
        QFETCH(TSoluteMode, mode);
        Reopen(before);
        Calculate(QStringLiteral("10"), QStringLiteral("5"));
        // 10 * 5 / (100 - 5) = 0.526, shown as 0.53. A result other than zero is needed here, or
        // the clearing checked below would prove nothing.
        QCOMPARE(window->EdResultKol->text(), GuiTest::Localised(QStringLiteral("0.53")));

        // Open and not Reopen: the window stays visible while its mode changes.
        Open(mode);
        QVERIFY(window->isVisible());
        VerifyTexts(mode);
        VerifyCleared();
    }

    void clearsTheFiguresOfTheOtherMode_data() {
        QTest::addColumn<TSoluteMode>("before");
        QTest::addColumn<TSoluteMode>("mode");
        // clang-format off
        QTest::newRow("brine, then sugar") << Brine << Sugar;
        QTest::newRow("sugar, then brine") << Sugar << Brine;
        // clang-format on
    }

    // Closed after one mode and opened from the other's menu entry.
    void clearsTheFiguresOfTheOtherMode() {
        QFETCH(TSoluteMode, before);
        QFETCH(TSoluteMode, mode);
        Reopen(before);
        Calculate(QStringLiteral("10"), QStringLiteral("5"));

        Reopen(mode);
        VerifyTexts(mode);
        VerifyCleared();
        // Ready for the new mode's first number.
        QTest::keyClicks(window->EdVoda, "20");
        // The bare 20 shows that nothing of the selected 0.00 is left in the field.
        QCOMPARE(window->EdVoda->text(), QStringLiteral("20"));
    }

    void rejectsTheFirstBadInput_data() {
        QTest::addColumn<QString>("water");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("message");
        // The field is given by its object name, which the test looks up with findChild, so these
        // strings must match the names set on the window's fields.
        QTest::addColumn<QString>("field");

        // clang-format off
        QTest::newRow("both zero") << "0" << "0" << NoWater << "EdVoda";
        QTest::newRow("water emptied") << "" << "20" << NoWater << "EdVoda";
        QTest::newRow("water negative") << "-3" << "20" << NoWater << "EdVoda";
        QTest::newRow("percentage zero") << "10" << "0" << NoPercent << "EdProcent";
        QTest::newRow("percentage negative") << "10" << "-20" << NoPercent << "EdProcent";
        QTest::newRow("percentage 100") << "10" << "100" << NotBelow100 << "EdProcent";
        QTest::newRow("percentage typed above 100") << "10" << "150" << NotBelow100 << "EdProcent";
        // Both inputs are bad here, and only the water's message is expected: the water is checked
        // first.
        QTest::newRow("water missing before percentage 100") << "0" << "100" << NoWater << "EdVoda";
        // clang-format on
    }

    void rejectsTheFirstBadInput() {
        QFETCH(QString, water);
        QFETCH(QString, percent);
        QFETCH(QString, message);
        QFETCH(QString, field);

        Reopen(Brine);
        Calculate(QStringLiteral("10"), QStringLiteral("20"));
        // A result from valid inputs, 10 * 20 / 80 = 2.50, is put there first, so that the
        // comparison at the end also shows that a rejection leaves the old result standing.
        QCOMPARE(window->EdResultKol->text(), GuiTest::Localised(QStringLiteral("2.50")));

        TypeAll({{window->EdVoda, water}, {window->EdProcent, percent}});
        // Return comes before the snapshot, so that any rewriting of the typed text it causes is
        // already in it and is not taken for a change made by the rejection.
        QTest::keyClick(window->EdProcent, Qt::Key_Return);
        const QStringList before = FieldTexts(window);

        VerifyRejected(ClickCalculate(window), message, window->findChild<QWidget*>(field));
        QCOMPARE(FieldTexts(window), before);
    }

    // The sugar window checks and computes with the number that its fields show: 99,999 shows
    // 100,00, which is not below 100, and 0,004 shows 0,00.
    void checksTheNumbersItShows_data() {
        QTest::addColumn<QString>("water");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");

        // clang-format off
        QTest::newRow("percentage shown as 100") << "10" << "99,999" << NotBelow100 << "EdProcent";
        QTest::newRow("percentage shown as 0") << "10" << "0,004" << NoPercent << "EdProcent";
        QTest::newRow("water shown as 0") << "0.001" << "20" << NoWater << "EdVoda";
        // clang-format on
    }

    void checksTheNumbersItShows() {
        QFETCH(QString, water);
        QFETCH(QString, percent);
        QFETCH(QString, message);
        QFETCH(QString, field);

        Reopen(Sugar);
        Calculate(QStringLiteral("10"), QStringLiteral("20"));
        QCOMPARE(window->EdResultKol->text(), GuiTest::Localised(QStringLiteral("2.50")));

        TypeAll({{window->EdVoda, water}, {window->EdProcent, percent}});
        const Boxes boxes = ClickCalculate(window);
        VerifyRejected(boxes, message, window->findChild<QWidget*>(field));
        // Only the result is compared: the inputs do not keep the text as typed, 99,999 for one
        // becoming 100,00.
        QCOMPARE(window->EdResultKol->text(), GuiTest::Localised(QStringLiteral("2.50")));
    }

    // The percentage is that of the finished solution, not of the water: solute = water * percent
    // / (100 - percent). So 25 % in 10 gives 10 * 25 / 75 = 3.33, and not 2.50.
    void computesTheSolute_data() {
        QTest::addColumn<TSoluteMode>("mode");
        QTest::addColumn<QString>("water");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("solute");

        // clang-format off
        QTest::newRow("sugar 20 % in 10") << Sugar << "10" << "20" << "2.50";
        QTest::newRow("salt 20 % in 10") << Brine << "10" << "20" << "2.50";
        QTest::newRow("25 % in 10") << Sugar << "10" << "25" << "3.33";
        QTest::newRow("50 % in 1") << Brine << "1" << "50" << "1.00";
        QTest::newRow("5 % in 10") << Brine << "10" << "5" << "0.53";
        QTest::newRow("10 % in 100") << Sugar << "100" << "10" << "11.11";
        // 0.5 * 1 / 99 = 0.00505, which rounds up to the smallest amount that two decimals can
        // show.
        QTest::newRow("1 % in half a kilogram") << Brine << "0.5" << "1" << "0.01";
        QTest::newRow("just under 100 %") << Sugar << "1" << "99.99" << "9999.00";
        // With 99.99 the result is 99.99 / 0.01 = 9999.00, while the typed 99.989 would give about
        // 9089.91.
        QTest::newRow("computed with the 99,99 shown") << Sugar << "1" << "99,989" << "9999.00";
        // The formula gives about 212.6 billion, and the field shows its upper limit instead.
        QTest::newRow("solute beyond the field") << Sugar << "2147483904" << "99" << "2147483648.00";
        // The water is cut to 2147483904 before the calculation, and 2147483904 * 10 / 90 =
        // 238609322.67. The typed 3000000000 would give 333333333.33.
        QTest::newRow("water typed above its field") << Brine << "3000000000" << "10" << "238609322.67";
        // clang-format on
    }

    void computesTheSolute() {
        QFETCH(TSoluteMode, mode);
        QFETCH(QString, water);
        QFETCH(QString, percent);
        QFETCH(QString, solute);

        Reopen(mode);
        Calculate(water, percent);
        QCOMPARE(window->EdResultKol->text(), GuiTest::Localised(solute));
    }

    // Does not open the window itself but uses it as the test before left it. Either mode will do,
    // since 10 and 20 give 2.50 in both.
    void resultCannotBeTypedOver() {
        Calculate(QStringLiteral("10"), QStringLiteral("20"));
        GuiTest::TypeInto(window->EdResultKol, QStringLiteral("7"));
        QTest::keyClick(window->EdResultKol, Qt::Key_Return);
        QCOMPARE(window->EdResultKol->text(), GuiTest::Localised(QStringLiteral("2.50")));
        QCOMPARE(window->EdResultKol->Value(), 2.5);
    }

    // The counterpart of clearsTheFiguresOfTheOtherMode: the same mode chosen again keeps the
    // inputs and the result. The first Reopen may still change the mode, which does not matter
    // because the figures are typed after it.
    void keepsEveryFieldWhenClosedAndReopened() {
        Reopen(Sugar);
        Calculate(QStringLiteral("100"), QStringLiteral("10"));
        const QStringList before = FieldTexts(window);

        // The focus left on the result comes back to the first input when the menu opens it.
        window->EdResultKol->setFocus(Qt::TabFocusReason);
        Reopen(Sugar);
        QCOMPARE(FieldTexts(window), before);
        QCOMPARE(window->EdVoda->Value(), 100.0);
        QCOMPARE(window->EdProcent->Value(), 10.0);
        QCOMPARE(window->focusWidget(), window->EdVoda);
        QCOMPARE(window->EdVoda->selectedText(), window->EdVoda->text());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SoluteWindowTest)
#include "SoluteWindowTest.moc"
