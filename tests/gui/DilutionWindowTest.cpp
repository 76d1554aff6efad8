// The dilution window, driven through its real fields and button.

#include "CalcWindowTestSupport.h"

#include "app/URakiaMain.h"
#include "windows/UVelbomat.h"

#include <QMimeData>
#include <QtTest>

using namespace CalcWindowTest;

namespace {
const QString NoStrength = QStringLiteral("Въведете алкохолен градус на изварената ракия.");
const QString NoVolume = QStringLiteral("Въведете количество в литри на изварената ракия.");
const QString NoTarget = QStringLiteral("Въведете желан алкохолен градус на разредената ракия.");

// A positive number that a float cannot hold: it narrows to 0.
const QString VanishingInFloat =
    QStringLiteral("0.") + QString(49, QLatin1Char('0')) + QStringLiteral("1");
} // namespace

class DilutionWindowTest : public QObject {
    Q_OBJECT

    TFrmVelbomat* window = nullptr;

    void Calculate(const QString& strength, const QString& volume, const QString& target) {
        TypeAll(
            {{window->IZAlkGrad, strength}, {window->IzKol, volume}, {window->JelAlkGrad, target}});
        const Boxes boxes = ClickCalculate(window);
        QVERIFY2(boxes.isEmpty(), boxes.isEmpty() ? "" : qPrintable(boxes.first().text));
    }

private slots:
    void initTestCase() {
        CreateWindows();
        window = FrmVelbomat;
        QVERIFY(window);
        QVERIFY(ShowWindow(window));
    }

    void opensEmptyAndAsksForTheStrengthFirst() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Разреждане на ракия"));
        QCOMPARE(window->Label5->text(), QStringLiteral("  Разреждане на ракия"));
        QCOMPARE(window->focusWidget(), window->IZAlkGrad);
        for (TNumberBox* field :
             {window->IZAlkGrad, window->IzKol, window->JelAlkGrad, window->KolVod})
            QCOMPARE(field->Value(), 0.0);
        const QString result = window->KolVod->text();

        VerifyRejected(ClickCalculate(window), NoStrength, window->IZAlkGrad);
        QCOMPARE(window->KolVod->text(), result);
    }

    void fitsItsTexts() { VerifyEverythingFits(window); }

    void tabsThroughTheInputsAndTheButtonToTheResult() {
        VerifyTabCycle(window, {window->IZAlkGrad, window->IzKol, window->JelAlkGrad,
                                window->Button1, window->KolVod});
    }

    void rejectsTheFirstMissingInput_data() {
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");

        // clang-format off
        QTest::newRow("strength emptied") << "" << "10" << "40" << NoStrength << "IZAlkGrad";
        QTest::newRow("negative strength") << "-5" << "10" << "40" << NoStrength << "IZAlkGrad";
        QTest::newRow("every input zero") << "0" << "0" << "0" << NoStrength << "IZAlkGrad";
        QTest::newRow("volume zero") << "60" << "0" << "40" << NoVolume << "IzKol";
        QTest::newRow("volume and target zero") << "60" << "0" << "0" << NoVolume << "IzKol";
        QTest::newRow("negative volume") << "60" << "-10" << "40" << NoVolume << "IzKol";
        QTest::newRow("target zero") << "60" << "10" << "0" << NoTarget << "JelAlkGrad";
        // Numbers shown as 0,00 are 0, however many digits they had.
        QTest::newRow("target shown as 0") << "60" << "10" << "0,001" << NoTarget << "JelAlkGrad";
        QTest::newRow("volume shown as 0") << "60" << "0.004" << "40" << NoVolume << "IzKol";
        QTest::newRow("target vanishes as a float") << "60" << "10" << VanishingInFloat << NoTarget << "JelAlkGrad";
        // clang-format on
    }

    void rejectsTheFirstMissingInput() {
        QFETCH(QString, strength);
        QFETCH(QString, volume);
        QFETCH(QString, target);
        QFETCH(QString, message);
        QFETCH(QString, field);

        Calculate(QStringLiteral("60"), QStringLiteral("10"), QStringLiteral("40"));
        QCOMPARE(window->KolVod->text(), GuiTest::Localised(QStringLiteral("5.00")));

        TypeAll(
            {{window->IZAlkGrad, strength}, {window->IzKol, volume}, {window->JelAlkGrad, target}});
        QTest::keyClick(window->JelAlkGrad, Qt::Key_Return);
        const QStringList before = FieldTexts(window);

        VerifyRejected(ClickCalculate(window), message, window->findChild<QWidget*>(field));
        QCOMPARE(FieldTexts(window), before);
    }

    void computesTheWater_data() {
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("water");

        // clang-format off
        QTest::newRow("60 % to 40 %") << "60" << "10" << "40" << "5.00";
        QTest::newRow("45 % to 40 %") << "45" << "20" << "40" << "2.50";
        QTest::newRow("55 % to 42 %") << "55" << "25" << "42" << "7.74";
        QTest::newRow("96 % to 40 %") << "96" << "1" << "40" << "1.40";
        QTest::newRow("fractional strength") << "42.5" << "7" << "40" << "0.44";
        QTest::newRow("equal strengths") << "40" << "10" << "40" << "0.00";
        QTest::newRow("target above strength shows 0") << "40" << "10" << "45" << "0.00";
        QTest::newRow("strength above 100 held at 100") << "150" << "10" << "40" << "15.00";
        // The window computes with the number that the field shows, 40,00, not with 39,996.
        QTest::newRow("hidden decimals of the target") << "60" << "1000" << "39,996" << "500.00";
        QTest::newRow("hidden decimals of the strength") << "60.004" << "1000" << "40" << "500.00";
        QTest::newRow("water beyond the field") << "100" << "2147483648" << "1" << "2147483648.00";
        // A smaller target shows as 0,00 and is refused (above).
        QTest::newRow("water from the smallest target shown") << "100" << "2147483648" << "0.01" << "2147483648.00";
        // clang-format on
    }

    void computesTheWater() {
        QFETCH(QString, strength);
        QFETCH(QString, volume);
        QFETCH(QString, target);
        QFETCH(QString, water);

        Calculate(strength, volume, target);
        QCOMPARE(window->KolVod->text(), GuiTest::Localised(water));
    }

    // Enter 60, 10 and 40, click into the desired strength, click the main window, click back
    // into the desired strength and type 38: the click that brings the focus back selects the
    // 40,00, so that 38 replaces it instead of making it 40,0038. The window manager activates
    // the window on the press, before the press reaches the field.
    void clickBackFromTheMainWindowSelects() {
        Calculate(QStringLiteral("60"), QStringLiteral("10"), QStringLiteral("40"));
        QCOMPARE(window->KolVod->text(), GuiTest::Localised(QStringLiteral("5.00")));
        TNumberBox* target = window->JelAlkGrad;
        const QPoint inTarget =
            target->mapTo(window, QPoint(target->width() - 4, target->height() / 2));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inTarget);
        QCOMPARE(window->focusWidget(), target);

        FrmRakiaMain->show();
        Activate(FrmRakiaMain);
        QTest::mouseClick(
            FrmRakiaMain->windowHandle(), Qt::LeftButton, {},
            FrmRakiaMain->Label5->mapTo(FrmRakiaMain, FrmRakiaMain->Label5->rect().center()));
        Activate(window);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inTarget);
        FrmRakiaMain->hide();
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(target->selectedText(), target->text());
        QTest::keyClicks(target, "38");
        QCOMPARE(target->text(), QStringLiteral("38"));

        const Boxes boxes = ClickCalculate(window);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(target->Value(), 38.0);
        QCOMPARE(window->KolVod->text(), GuiTest::Localised(QStringLiteral("5.79")));
    }

    // The window opens with the strength selected. The user reads it for two seconds, then
    // clicks into the strength's end and types 60: the click selects the value, whenever it
    // comes, so 60 replaces it instead of making it 0,0060.
    void firstClickLongAfterTheWindowOpensSelects() {
        QVERIFY(window->close());
        window->IZAlkGrad->SetValue(0);
        QVERIFY(ShowWindow(window));
        QCOMPARE(window->focusWidget(), window->IZAlkGrad);
        QTest::qWait(2000);
        TNumberBox* field = window->IZAlkGrad;
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          field->mapTo(window, QPoint(field->width() - 4, field->height() / 2)));
        QTest::keyClicks(field, "60");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), GuiTest::Localised(QStringLiteral("60.00")));
    }

    // "2" dropped at the end of the desired strength, which the user is not working in, makes
    // 40,002: committed at once, as the 40,00 that the field shows, and computed with it.
    void computesWithWhatADropShows() {
        Calculate(QStringLiteral("60"), QStringLiteral("1000"), QStringLiteral("40"));
        QCOMPARE(window->KolVod->text(), GuiTest::Localised(QStringLiteral("500.00")));
        TNumberBox* target = window->JelAlkGrad;
        QVERIFY(!target->hasFocus());
        QMimeData data;
        data.setText(QStringLiteral("2"));
        const QPointF end(target->width() - 4, target->height() / 2);
        QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCOMPARE(target->text(), GuiTest::Localised(QStringLiteral("40.00")));
        QCOMPARE(target->Value(), 40.0);

        const Boxes boxes = ClickCalculate(window);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(window->KolVod->text(), GuiTest::Localised(QStringLiteral("500.00")));
    }

    // Closed by its frame or by Ctrl+W, from a field being typed into: the window keeps every
    // field, the text typed last committed. The main window takes no Ctrl+W: the program would
    // end at a slip of the finger.
    void keepsEveryFieldWhenClosedAndReopened_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("frame") << false;
        QTest::newRow("Ctrl+W") << true;
    }
    void keepsEveryFieldWhenClosedAndReopened() {
        QFETCH(bool, byKey);
        Calculate(QStringLiteral("45"), QStringLiteral("20"), QStringLiteral("40"));
        const QStringList before = FieldTexts(window);
        if (byKey) {
            Activate(window);
            GuiTest::TypeInto(window->IzKol, QStringLiteral("30"));
            QTest::keyClick(window->IzKol, Qt::Key_W, Qt::ControlModifier);
        } else {
            QVERIFY(window->close());
        }
        QVERIFY(!window->isVisible());

        QVERIFY(ShowWindow(window));
        QStringList after = FieldTexts(window);
        if (byKey) {
            QCOMPARE(window->IzKol->Value(), 30.0);
            after.replace(after.indexOf(QStringLiteral("IzKol=") + window->IzKol->text()),
                          QStringLiteral("IzKol=") + GuiTest::Localised(QStringLiteral("20.00")));
        }
        QCOMPARE(after, before);
        QCOMPARE(window->KolVod->Value(), 2.5);

        if (byKey) {
            FrmRakiaMain->show();
            Activate(FrmRakiaMain);
            QTest::keyClick(FrmRakiaMain, Qt::Key_W, Qt::ControlModifier);
            QVERIFY(FrmRakiaMain->isVisible());
            FrmRakiaMain->hide();
            Activate(window);
        }
    }
};

QTEST_MAIN(DilutionWindowTest)
#include "DilutionWindowTest.moc"
