// The dilution guide: its fixed text, which nothing typed can change, wrapped to the window.

#include "CalcWindowTestSupport.h"

#include "windows/URakiaManual.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace CalcWindowTest;

namespace {

// Letter for letter: the double blanks and the blank before the full stop belong to the text.
QString ExpectedText() {
    // The two empty entries are blank lines and count as lines too, so the list holds thirteen and
    // the first long sentence has index 2. The entries are joined with a line feed because
    // toPlainText() puts one between blocks.
    return QStringList{
        QStringLiteral("Начин на разреждане на ракията"),
        QString(),
        QStringLiteral("За коригиране на алкохолния градус задължително се използва само "
                       "дестилирана вода."),
        QStringLiteral("Не бива да се използва и минерална вода."),
        QString(),
        QStringLiteral("Практически разреждането се извършва по следния начин:"),
        QStringLiteral("В зависимост от количеството, ракията се налива в подходящ  по големина "
                       "съд, позволяващ свободно разбъркване ."),
        QStringLiteral("При постоянно бъркане, на тънка струя в ракията се прибавя изчисленото "
                       "количество вода."),
        QStringLiteral("Когато количеството  на вода е по-голямо от 2-3 литра,  препоръчително е "
                       "добавянето да става на порции,"),
        QStringLiteral("като след всяка порция ракията се разбърква интензивно за хомогенизиране "
                       "/смесване/."),
        QStringLiteral("Изчакват се няколко минути и се влива  следващата  порция."),
        QStringLiteral("Това се прави с цел да се предотврати евентуално размътване на ракията,"),
        QStringLiteral("което би се получило при еднократно добавяне на цялото количество вода."),
    }
        .join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs the private slots in the order declared, all on the one window that initTestCase()
// shows. Each test must therefore leave the window open, at its original size and with its text
// intact for the next.
class GuideWindowTest : public QObject {
    Q_OBJECT

    TFrmRakiaManual* window = nullptr;

private slots:
    void initTestCase() {
        // Runs before the global pointer is read. If a check fails here, Qt Test skips the test
        // functions, so they use the window without checking it again.
        CreateWindows();
        window = FrmRakiaManual;
        QVERIFY(window);
        QVERIFY(ShowWindow(window));
    }

    void showsTheThirteenLines() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Велбомат"));
        QCOMPARE(window->size(), QSize(478, 573));
        QCOMPARE(window->Memo1->toPlainText(), ExpectedText());
        // Blocks are paragraphs, not wrapped rows, so the count stays 13 at any window width.
        QCOMPARE(window->Memo1->document()->blockCount(), 13);
        QVERIFY(window->Memo1->isReadOnly());
    }

    // Each row fills one column and leaves the other empty; the test skips the empty one.
    void typingChangesNothing_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("typed");

        // clang-format off
        QTest::newRow("letters") << QKeySequence() << QStringLiteral("xyz 123");
        QTest::newRow("backspace") << QKeySequence(Qt::Key_Backspace) << QString();
        QTest::newRow("delete") << QKeySequence(Qt::Key_Delete) << QString();
        QTest::newRow("enter") << QKeySequence(Qt::Key_Return) << QString();
        QTest::newRow("paste") << QKeySequence(QKeySequence::Paste) << QString();
        QTest::newRow("cut everything") << QKeySequence(QKeySequence::Cut) << QString();
        QTest::newRow("undo") << QKeySequence(QKeySequence::Undo) << QString();
        // clang-format on
    }

    void typingChangesNothing() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, typed);

        // Gives the paste row something to insert; with an empty clipboard it would pass even in
        // an editable field.
        QGuiApplication::clipboard()->setText(QStringLiteral("вмъкнат текст"));
        Activate(window);
        QTest::mouseClick(window->Memo1->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
        // With everything selected, a single accepted key would replace or delete the whole text,
        // so no edit can go unnoticed.
        QTest::keySequence(window->Memo1, QKeySequence::SelectAll);
        if (!typed.isEmpty())
            QTest::keyClicks(window->Memo1, typed);
        if (!keys.isEmpty())
            QTest::keySequence(window->Memo1, keys);

        QCOMPARE(window->Memo1->toPlainText(), ExpectedText());
        // Catches an edit that happened to leave the same text behind.
        QVERIFY(!window->Memo1->document()->isModified());
    }

    void wrapsLongLinesInANarrowWindow() {
        const QSize size = window->size();
        // The check macros return from the function when they fail, so the guard restores the size
        // on that path too.
        auto restore = qScopeGuard([this, size] { window->resize(size); });
        window->resize(220, size.height());
        // The layout may resize the memo later than the window, so this polls until the width has
        // followed.
        QTRY_COMPARE(window->Memo1->width(), 220);
        // The picture is thrown away: painting makes the memo lay out its visible blocks at the
        // new width, which the line counts below rely on.
        window->Memo1->viewport()->grab();

        // A maximum of 0 leaves nothing to scroll to sideways.
        QCOMPARE(window->Memo1->horizontalScrollBar()->maximum(), 0);
        // The third line, the first long one, is on screen from the start.
        const QTextBlock third = window->Memo1->document()->findBlockByNumber(2);
        QVERIFY(third.layout());
        QVERIFY(third.layout()->lineCount() > 1);
        for (int i = 0; i < third.layout()->lineCount(); ++i)
            QVERIFY(third.layout()->lineAt(i).naturalTextWidth() <=
                    window->Memo1->viewport()->width());
    }

    // The same object is shown again, so closing must hide the window and not delete it.
    void showsTheSameTextWhenReopened() {
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        QVERIFY(ShowWindow(window));
        QCOMPARE(window->Memo1->toPlainText(), ExpectedText());
    }
};

QTEST_MAIN(GuideWindowTest)
#include "GuideWindowTest.moc"
