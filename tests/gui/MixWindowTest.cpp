// The two-blend window, driven through its real fields and button.

#include "CalcWindowTestSupport.h"

#include "windows/URakiaMix.h"

#include <QtTest>

using namespace CalcWindowTest;

namespace {
// The messages expected for a missing input, in the order in which the window checks the inputs:
// strength before volume, spirit 1 before spirit 2.
const QString NoStrength1 = QStringLiteral("Въведете алкохолен градус на ракия 1.");
const QString NoVolume1 = QStringLiteral("Въведете количество в литри на ракия 1.");
const QString NoStrength2 = QStringLiteral("Въведете алкохолен градус на ракия 2.");
const QString NoVolume2 = QStringLiteral("Въведете количество в литри на ракия 2.");

// A positive number that a float cannot hold: it narrows to 0.
const QString VanishingInFloat =
    QStringLiteral("0.") + QString(49, QLatin1Char('0')) + QStringLiteral("1");
} // namespace

// The tests share one window and whatever its fields hold, so those that calculate type all four
// inputs first. opensEmptyAndAsksForTheFirstStrength reads untouched fields and must stay the
// first test.
class MixWindowTest : public QObject {
    Q_OBJECT

    TFrmRakiaMix* window = nullptr;

    // Only fills the inputs and does not calculate, so that a test can record the fields between
    // typing and clicking.
    void Type(const QString& strength1, const QString& volume1, const QString& strength2,
              const QString& volume2) {
        TypeAll({{window->AL1, strength1},
                 {window->LI1, volume1},
                 {window->Al2, strength2},
                 {window->LI2, volume2}});
    }

    // For input that must be accepted: any message box fails the test and its text is reported.
    void Calculate(const QString& strength1, const QString& volume1, const QString& strength2,
                   const QString& volume2) {
        Type(strength1, volume1, strength2, volume2);
        const Boxes boxes = ClickCalculate(window);
        // The message may be evaluated even when the check passes, so first() is kept from an
        // empty list.
        QVERIFY2(boxes.isEmpty(), boxes.isEmpty() ? "" : qPrintable(boxes.first().text));
    }

    // Expected numbers are written with a decimal point and localised here. Texts are compared,
    // not values, so rounding and the two decimals count: "50" would not match "50.00".
    void VerifyBlend(const QString& strength, const QString& volume) {
        QCOMPARE(window->SUMAL->text(), GuiTest::Localised(strength));
        QCOMPARE(window->SUMLI->text(), GuiTest::Localised(volume));
    }

private slots:
    void initTestCase() {
        CreateWindows();
        // Copied only after CreateWindows(). If the pointer is null or the window does not show,
        // initTestCase fails and Qt Test runs none of the tests.
        window = FrmRakiaMix;
        QVERIFY(window);
        QVERIFY(ShowWindow(window));
    }

    void opensEmptyAndAsksForTheFirstStrength() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Смесване на две ракии"));
        QCOMPARE(window->Label5->text(), QStringLiteral("  Смесване на две ракии"));
        QCOMPARE(window->focusWidget(), window->AL1);
        for (TNumberBox* field : window->findChildren<TNumberBox*>())
            QCOMPARE(field->Value(), 0.0);
        // Recorded before the click, because a rejected calculation must leave every field as it
        // was, results included.
        const QStringList before = FieldTexts(window);

        VerifyRejected(ClickCalculate(window), NoStrength1, window->AL1);
        QCOMPARE(FieldTexts(window), before);
    }

    void fitsItsTexts() { VerifyEverythingFits(window); }

    void tabsThroughInputsButtonAndResults() {
        VerifyTabCycle(window, {window->AL1, window->LI1, window->Al2, window->LI2, window->Button1,
                                window->SUMAL, window->SUMLI});
    }

    void rejectsTheFirstMissingInput_data() {
        QTest::addColumn<QString>("strength1");
        QTest::addColumn<QString>("volume1");
        QTest::addColumn<QString>("strength2");
        QTest::addColumn<QString>("volume2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");

        // clang-format off
        QTest::newRow("every input zero") << "0" << "0" << "0" << "0" << NoStrength1 << "AL1";
        // An emptied field counts as 0 and gets the same message as a typed zero.
        QTest::newRow("strength 1 emptied") << "" << "10" << "70" << "5" << NoStrength1 << "AL1";
        QTest::newRow("volume 1 zero") << "40" << "0" << "70" << "5" << NoVolume1 << "LI1";
        QTest::newRow("volume 1 negative") << "40" << "-3" << "70" << "5" << NoVolume1 << "LI1";
        // Volume 2 is missing as well, but only the first gap in the checking order is reported.
        QTest::newRow("strength 2 zero") << "40" << "10" << "0" << "0" << NoStrength2 << "Al2";
        QTest::newRow("volume 2 zero") << "40" << "10" << "70" << "0" << NoVolume2 << "LI2";
        // The number is 1e-50, while the smallest positive float is about 1.4e-45. It must be
        // refused like a zero, although it was typed as a positive number.
        QTest::newRow("volume 1 vanishes as a float") << "40" << VanishingInFloat << "70" << "5" << NoVolume1 << "LI1";
        QTest::newRow("volume 2 vanishes as a float") << "40" << "10" << "70" << VanishingInFloat << NoVolume2 << "LI2";
        // The blend divides by the sum of the volumes; if both passed as 0 it would be 0 divided
        // by 0.
        QTest::newRow("both volumes vanish as floats") << "40" << VanishingInFloat << "70" << VanishingInFloat << NoVolume1 << "LI1";
        // A volume shown as 0,00 is 0, whatever digits were typed after the two shown.
        QTest::newRow("both volumes shown as 0") << "40" << "0,004" << "70" << "0,004" << NoVolume1 << "LI1";
        // clang-format on
    }

    void rejectsTheFirstMissingInput() {
        QFETCH(QString, strength1);
        QFETCH(QString, volume1);
        QFETCH(QString, strength2);
        QFETCH(QString, volume2);
        QFETCH(QString, message);
        QFETCH(QString, field);

        // A valid blend first puts 50.00 and 15.00 into the results, so that a rejection which
        // cleared or changed them would show.
        Calculate(QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("70"),
                  QStringLiteral("5"));
        VerifyBlend(QStringLiteral("50.00"), QStringLiteral("15.00"));

        Type(strength1, volume1, strength2, volume2);
        // A field formats its text when it is left or on Return. LI2 is typed last and still has
        // the focus, so Return settles it before the texts are recorded; otherwise its formatting
        // would look like a change made by the click.
        QTest::keyClick(window->LI2, Qt::Key_Return);
        const QStringList before = FieldTexts(window);

        VerifyRejected(ClickCalculate(window), message, window->findChild<QWidget*>(field));
        QCOMPARE(FieldTexts(window), before);
    }

    void computesTheBlend_data() {
        QTest::addColumn<QString>("strength1");
        QTest::addColumn<QString>("volume1");
        QTest::addColumn<QString>("strength2");
        QTest::addColumn<QString>("volume2");
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("volume");

        // clang-format off
        QTest::newRow("40 % and 70 %") << "40" << "10" << "70" << "5" << "50.00" << "15.00";
        QTest::newRow("45 % and 60 %") << "45" << "3" << "60" << "2" << "51.00" << "5.00";
        // (42.5 * 7 + 55 * 4.5) / 11.5 = 545 / 11.5 = 47.391..., shown as 47.39.
        QTest::newRow("fractional strength and volume") << "42.5" << "7" << "55" << "4.5" << "47.39" << "11.50";
        QTest::newRow("volumes adding up to exactly 1") << "41" << "0.3" << "58" << "0.7" << "52.90" << "1.00";
        QTest::newRow("equal strengths") << "100" << "3" << "100" << "8" << "100.00" << "11.00";
        // The sum is 4294967296, but the result field stops at 2147483648. The strength is still
        // 50, as the limit applies to the volume shown and not to the calculation.
        QTest::newRow("volume beyond the field") << "50" << "2147483648" << "50" << "2147483648" << "50.00" << "2147483648.00";
        // The input field cuts 5000000000 to 2147483648, so both volumes are equal and the
        // strength is (50 + 70) / 2 = 60. With the volume as typed it would be about 56.01.
        QTest::newRow("volumes above the field held at its maximum") << "50" << "5000000000" << "70" << "2147483648" << "60.00" << "2147483648.00";
        // clang-format on
    }

    void computesTheBlend() {
        QFETCH(QString, strength1);
        QFETCH(QString, volume1);
        QFETCH(QString, strength2);
        QFETCH(QString, volume2);
        QFETCH(QString, strength);
        QFETCH(QString, volume);

        Calculate(strength1, volume1, strength2, volume2);
        VerifyBlend(strength, volume);
    }

    void resultsTypedOverAreNeitherReadNorKept() {
        TypeAll({{window->SUMAL, QStringLiteral("12")}, {window->SUMLI, QStringLiteral("34")}});
        // SUMLI still has the focus, so Return is needed to turn its "34" into "34.00"; SUMAL was
        // formatted when the focus left it.
        QTest::keyClick(window->SUMLI, Qt::Key_Return);
        VerifyBlend(QStringLiteral("12.00"), QStringLiteral("34.00"));

        Calculate(QStringLiteral("45"), QStringLiteral("3"), QStringLiteral("60"),
                  QStringLiteral("2"));
        VerifyBlend(QStringLiteral("51.00"), QStringLiteral("5.00"));
    }

    void keepsEveryFieldWhenClosedAndReopened() {
        Calculate(QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("70"),
                  QStringLiteral("5"));
        // 7 differs from the computed 15, so a window that calculated anew on reopening would be
        // noticed.
        TypeAll({{window->SUMLI, QStringLiteral("7")}});
        QTest::keyClick(window->SUMLI, Qt::Key_Return);
        const QStringList before = FieldTexts(window);
        // Closing only hides the window: the object and its fields live on, and the pointer is
        // used again below.
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());

        QVERIFY(ShowWindow(window));
        QCOMPARE(FieldTexts(window), before);
        VerifyBlend(QStringLiteral("50.00"), QStringLiteral("7.00"));
    }
};

QTEST_MAIN(MixWindowTest)
#include "MixWindowTest.moc"
