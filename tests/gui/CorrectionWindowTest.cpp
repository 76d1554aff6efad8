// The alcoholmeter correction window, driven through its real fields and button.

#include "CalcWindowTestSupport.h"

#include "windows/URakiaSpirtomer.h"

#include <QScopeGuard>
#include <QtTest>

#include <cmath>

using namespace CalcWindowTest;

namespace {
// VerifyRejected compares the whole text of the box, so these must match the window's messages
// character for character.
const QString NoReading = QStringLiteral("Въведете алкохолен градус.");
// The "e" after "Въвед" is a Latin letter.
const QString OutOfRange = QStringLiteral("Въведeната стойност е извън обхвата 10 - 44°C.");
} // namespace

// One window serves every test, and Qt Test runs the slots in the order they are declared. The
// test of the opening state must therefore stay first, since later ones leave their numbers in the
// fields. Tests that calculate type both inputs themselves instead of relying on what an earlier
// one left.
class CorrectionWindowTest : public QObject {
    Q_OBJECT

    TFrmRakiaSpirtomer* window = nullptr;

    // For inputs that must be accepted: types both, clicks, and fails with the text of the first
    // message box if one appeared. A failed check returns from this helper only.
    void Calculate(const QString& reading, const QString& temperature) {
        TypeAll({{window->AL, reading}, {window->TE, temperature}});
        const Boxes boxes = ClickCalculate(window);
        // The condition keeps first() away from an empty list, because the description may be
        // evaluated even when the check passes.
        QVERIFY2(boxes.isEmpty(), boxes.isEmpty() ? "" : qPrintable(boxes.first().text));
    }

    // Compares the shown texts, so the two decimals count as well as the numbers. Expected values
    // are written with a point and converted here: "2.00" becomes "2,00" under bg_BG.
    void VerifyResults(const QString& koef, const QString& corrected) {
        QCOMPARE(window->KOEF->text(), GuiTest::Localised(koef));
        QCOMPARE(window->ALKKOR->text(), GuiTest::Localised(corrected));
    }

private slots:
    void initTestCase() {
        CreateWindows();
        window = FrmRakiaSpirtomer;
        QVERIFY(window);
        QVERIFY(ShowWindow(window));
    }

    void opensAtTenDegreesAndAsksForTheReading() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Температурна корекция на спиртомер"));
        QCOMPARE(window->Label5->text(), QStringLiteral(" Температурна корекция на спиртомер"));
        QCOMPARE(window->LabelAlkGrad->text(), QStringLiteral("Aлкохолен градус:"));
        QCOMPARE(window->size(), QSize(402, 519));
        QCOMPARE(window->focusWidget(), window->AL);
        QCOMPARE(window->AL->Value(), 0.0);
        // 10 is the lower end of the field's range, so the untouched window lacks only a reading.
        QCOMPARE(window->TE->Value(), 10.0);
        QCOMPARE(window->KOEF->Value(), 0.0);
        QCOMPARE(window->ALKKOR->Value(), 0.0);
        const QStringList before = FieldTexts(window);

        VerifyRejected(ClickCalculate(window), NoReading, window->AL);
        QCOMPARE(FieldTexts(window), before);
    }

    void fitsItsTexts() { VerifyEverythingFits(window); }

    void tabsFromTheInputsThroughTheButtonToTheResults() {
        VerifyTabCycle(window,
                       {window->AL, window->TE, window->Button1, window->KOEF, window->ALKKOR});
    }

    void rejectsAMissingReading_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("temperature");

        // clang-format off
        QTest::newRow("reading zero") << "0" << "22";
        QTest::newRow("reading negative") << "-5" << "31";
        QTest::newRow("reading emptied") << "" << "15";
        // With both inputs emptied or zero, the complaint is still about the reading.
        QTest::newRow("temperature emptied too") << "0" << "";
        // clang-format on
    }

    void rejectsAMissingReading() {
        QFETCH(QString, reading);
        QFETCH(QString, temperature);

        // Puts known non-zero results in place first, so that a refused click which cleared or
        // recomputed them would show up in the comparison below.
        Calculate(QStringLiteral("40"), QStringLiteral("15"));
        VerifyResults(QStringLiteral("2.00"), QStringLiteral("42.00"));

        TypeAll({{window->AL, reading}, {window->TE, temperature}});
        // Return commits the temperature, the field typed last. Without it, the click could commit
        // and reformat the text after the snapshot, and the comparison would fail for that reason
        // alone.
        QTest::keyClick(window->TE, Qt::Key_Return);
        const QStringList before = FieldTexts(window);

        VerifyRejected(ClickCalculate(window), NoReading, window->AL);
        QCOMPARE(FieldTexts(window), before);
    }

    // The field holds the temperature within 10 to 44, so the handler's own range check is only
    // reached when the field allows more; a wider field stands in for that here.
    void guardsTheTemperatureRange_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");

        // clang-format off
        QTest::newRow("below 10") << "40" << "9.99" << OutOfRange << "TE";
        QTest::newRow("far below 10") << "40" << "-30" << OutOfRange << "TE";
        QTest::newRow("above 44") << "40" << "44.01" << OutOfRange << "TE";
        // Both inputs are bad here, which fixes the order of the checks: reading before
        // temperature.
        QTest::newRow("both bad, reading first") << "0" << "60" << NoReading << "AL";
        // Both ends of the range belong to it. An empty message marks a row that must be accepted.
        QTest::newRow("10 itself passes") << "40" << "10" << QString() << QString();
        QTest::newRow("44 itself passes") << "40" << "44" << QString() << QString();
        // clang-format on
    }

    void guardsTheTemperatureRange() {
        QFETCH(QString, reading);
        QFETCH(QString, temperature);
        QFETCH(QString, message);
        QFETCH(QString, field);

        Calculate(QStringLiteral("40"), QStringLiteral("15"));
        window->TE->SetRange(-100, 100);
        // A failing check returns early, so the guard puts the range back on every way out. The
        // window is shared, and the later rows that type 50 and 5 degrees depend on the 10 to 44
        // limits.
        auto restore = qScopeGuard([this] { window->TE->SetRange(10, 44); });

        TypeAll({{window->AL, reading}, {window->TE, temperature}});
        QTest::keyClick(window->TE, Qt::Key_Return);
        const QStringList before = FieldTexts(window);
        const Boxes boxes = ClickCalculate(window);

        if (message.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            // The snapshot already holds the newly typed inputs, so a difference can only come
            // from the results replacing those of 40 at 15.
            QVERIFY(FieldTexts(window) != before);
        } else {
            VerifyRejected(boxes, message, window->findChild<QWidget*>(field));
            QCOMPARE(FieldTexts(window), before);
        }
    }

    void correctsTheReading_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("koef");
        QTest::addColumn<QString>("corrected");

        // clang-format off
        QTest::newRow("40 % at 15 °C") << "40" << "15" << "2.00" << "42.00";
        // The correction is added to the reading rounded to a whole degree: 43.6 counts as 44, and
        // 44 - 3.94 = 40.06.
        QTest::newRow("43.6 % at 31 °C") << "43.6" << "31" << "-3.94" << "40.06";
        QTest::newRow("30 % at 12 °C") << "30" << "12" << "4.12" << "34.12";
        QTest::newRow("60 % at 10 °C") << "60" << "10" << "3.42" << "63.42";
        QTest::newRow("70.4 % at 25 °C") << "70.4" << "25" << "-1.65" << "68.35";
        QTest::newRow("55 % at 38 °C") << "55" << "38" << "-5.40" << "49.60";
        QTest::newRow("90 % at 42 °C") << "90" << "42" << "-5.50" << "84.50";
        QTest::newRow("96 % at 44 °C") << "96" << "44" << "-4.80" << "91.20";
        QTest::newRow("50 % at 22 °C") << "50" << "22" << "0.00" << "50.00";
        QTest::newRow("43.6 % at 22 °C") << "43.6" << "22" << "0.00" << "44.00";
        // Half readings go to the even neighbour: 34.5 counts as 34 here, while 45.5 in the next
        // row counts as 46, giving 46 + 3.67 = 49.67.
        QTest::newRow("34.5 % at 19.5 °C") << "34.5" << "19.5" << "0.00" << "34.00";
        QTest::newRow("45.5 % at 14.5 °C") << "45.5" << "14.5" << "3.67" << "49.67";
        QTest::newRow("94.5 % at 29.5 °C") << "94.5" << "29.5" << "-2.67" << "91.33";
        QTest::newRow("35.5 % at 18.5 °C") << "35.5" << "18.5" << "2.00" << "38.00";
        QTest::newRow("1.5 % at 10 °C") << "1.5" << "10" << "4.12" << "6.12";
        // The sum is limited to 0 to 100, but the correction is shown in full: 100 + 2.06 stays at
        // 100.00 beside 2.06.
        QTest::newRow("100 % at 10 °C held at 100") << "100" << "10" << "2.06" << "100.00";
        QTest::newRow("99.5 % at 19 °C held at 100") << "99.5" << "19" << "1.06" << "100.00";
        QTest::newRow("0.4 % at 40 °C held at 0") << "0.4" << "40" << "-8.29" << "0.00";
        QTest::newRow("reading typed above 100") << "120" << "10" << "2.06" << "100.00";
        // Gives the same results as 96 at 44, because the field brings the typed 50 down to its
        // upper limit.
        QTest::newRow("temperature typed above 44") << "96" << "50" << "-4.80" << "91.20";
        QTest::newRow("temperature typed below 10") << "60" << "5" << "3.42" << "63.42";
        // clang-format on
    }

    void correctsTheReading() {
        QFETCH(QString, reading);
        QFETCH(QString, temperature);
        QFETCH(QString, koef);
        QFETCH(QString, corrected);

        Calculate(reading, temperature);
        VerifyResults(koef, corrected);
        // A zero band leaves a plain zero, not a negative one that a later reader could show.
        if (window->KOEF->Value() == 0)
            QVERIFY(!std::signbit(window->KOEF->Value()));
    }

    // The result fields accept typing, so this plants false numbers in both and checks that the
    // next calculation depends on the two inputs alone.
    void resultsTypedOverAreNeitherReadNorKept() {
        TypeAll({{window->KOEF, QStringLiteral("-12.5")}, {window->ALKKOR, QStringLiteral("3")}});
        QTest::keyClick(window->ALKKOR, Qt::Key_Return);
        VerifyResults(QStringLiteral("-12.50"), QStringLiteral("3.00"));

        Calculate(QStringLiteral("55"), QStringLiteral("38"));
        VerifyResults(QStringLiteral("-5.40"), QStringLiteral("49.60"));
    }

    // Closing only hides the window, so the same object is shown again with its contents. The
    // temperature of 31 differs from the initial 10, so a reset on reopening would be noticed.
    void keepsEveryFieldWhenClosedAndReopened() {
        Calculate(QStringLiteral("43.6"), QStringLiteral("31"));
        const QStringList before = FieldTexts(window);
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());

        QVERIFY(ShowWindow(window));
        QCOMPARE(FieldTexts(window), before);
        QCOMPARE(window->TE->Value(), 31.0);
        VerifyResults(QStringLiteral("-3.94"), QStringLiteral("40.06"));
    }
};

QTEST_MAIN(CorrectionWindowTest)
#include "CorrectionWindowTest.moc"
