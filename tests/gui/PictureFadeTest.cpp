// The main window's picture fades only while someone can see it: it stops while the window is
// minimised, hidden or wholly covered by the program's own windows, and goes on from where it
// stopped once the window can be seen again. The windows are moved, minimised and covered the
// way a user does it: through the menu, the window operations and the window system.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/UFadeImage.h"
#include "app/URakiaMain.h"
#include "windows/URakiaManual.h"
#include "windows/UVelbomat.h"

#include <QListWidget>
#include <QToolButton>
#include <QWindow>

namespace {

// How the main window is put out of sight, and brought back.
enum class Unseen {
    Minimised,
    Hidden,
    CoveredByCalculator,
    CoveredByGuide,
    CoveredThenRaised,
};

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class PictureFadeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fadeStopsWhileUnseenAndGoesOnFromThere_data();
    void fadeStopsWhileUnseenAndGoesOnFromThere();
    void partlyCoveredWindowKeepsFading_data();
    void partlyCoveredWindowKeepsFading();
    void fadeGoesOnAcrossTheTurnOfTheLoop();
    void stepRepaintsThePictureAlone();

private:
    static TBitmapAnimation* Fade() { return FrmRakiaMain->BitmapAnimation1; }
    static bool IsRunning() { return Fade()->state() == QTimeLine::Running; }
    // How far the fade has gone since the given time of its round trip, in milliseconds.
    static int Since(int time) {
        return (Fade()->currentTime() - time + Fade()->duration()) % Fade()->duration();
    }
    // Opens a window from the menu with the mouse, as a user does.
    static void OpenFromMenu(int row, QWidget* window);
    static void ClickAt(QWidget* widget, QPoint pos);
    static void PutOutOfSight(Unseen how);
    static void BringBack(Unseen how);
};

void PictureFadeTest::initTestCase() {
    GuiTest::UseTestLocale();
    ApplyStyle();
    CreateForms();
    QVERIFY2(!IsRunning(), "the fade runs before the window is shown");
    QCOMPARE(Fade()->currentTime(), 0);
    FrmRakiaMain->Show();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
}

void PictureFadeTest::init() {
    GuiTest::CloseWindowsBut(FrmRakiaMain);
    FrmRakiaMain->Show();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    QTRY_VERIFY(IsRunning());
}

void PictureFadeTest::ClickAt(QWidget* widget, QPoint pos) {
    QTest::mouseClick(FrmRakiaMain->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(FrmRakiaMain, pos));
}

void PictureFadeTest::OpenFromMenu(int row, QWidget* window) {
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    ClickAt(FrmRakiaMain->sbMenu, FrmRakiaMain->sbMenu->rect().center());
    QVERIFY(menu->isVisible());
    ClickAt(menu->viewport(), menu->visualItemRect(menu->item(row)).center());
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void PictureFadeTest::PutOutOfSight(Unseen how) {
    switch (how) {
    case Unseen::Minimised:
        FrmRakiaMain->showMinimized();
        break;
    case Unseen::Hidden:
        FrmRakiaMain->hide();
        break;
    case Unseen::CoveredByCalculator:
    case Unseen::CoveredThenRaised:
        OpenFromMenu(0, FrmVelbomat);
        break;
    case Unseen::CoveredByGuide:
        OpenFromMenu(5, FrmRakiaManual);
        break;
    }
}

void PictureFadeTest::BringBack(Unseen how) {
    switch (how) {
    case Unseen::Minimised:
        FrmRakiaMain->showNormal();
        break;
    case Unseen::Hidden:
        FrmRakiaMain->Show();
        break;
    case Unseen::CoveredByCalculator:
        FrmVelbomat->close();
        break;
    case Unseen::CoveredByGuide:
        FrmRakiaManual->close();
        break;
    case Unseen::CoveredThenRaised:
        // The calculator stays open beneath.
        FrmRakiaMain->Show();
        QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
        QVERIFY(FrmVelbomat->isVisible());
        break;
    }
}

void PictureFadeTest::fadeStopsWhileUnseenAndGoesOnFromThere_data() {
    QTest::addColumn<Unseen>("how");
    // clang-format off
    QTest::newRow("minimised") << Unseen::Minimised;
    QTest::newRow("hidden") << Unseen::Hidden;
    QTest::newRow("covered by a calculator") << Unseen::CoveredByCalculator;
    QTest::newRow("covered by the taller guide") << Unseen::CoveredByGuide;
    QTest::newRow("covered, then brought to the front") << Unseen::CoveredThenRaised;
    // clang-format on
}

void PictureFadeTest::fadeStopsWhileUnseenAndGoesOnFromThere() {
    QFETCH(Unseen, how);
    const int before = Fade()->currentTime();
    QTRY_VERIFY(Since(before) > 200);

    PutOutOfSight(how);
    QTRY_VERIFY2(!IsRunning(), "the fade goes on while the picture cannot be seen");
    QApplication::processEvents();
    const int stoppedAt = Fade()->currentTime();
    const qreal shown = FrmRakiaMain->Image1->Fade();
    PaintCounter paints(FrmRakiaMain->Image1);
    QTest::qWait(1500);
    QCOMPARE(Fade()->currentTime(), stoppedAt);
    QCOMPARE(FrmRakiaMain->Image1->Fade(), shown);
    QCOMPARE(paints.count, 0);

    BringBack(how);
    QTRY_VERIFY2(IsRunning(), "the fade does not resume when the picture is seen again");
    // It goes on from the moment it stopped: the time unseen is not skipped over.
    QVERIFY2(Since(stoppedAt) < 750,
             qPrintable(QStringLiteral("resumed %1 ms further on").arg(Since(stoppedAt))));
    QTRY_VERIFY(Since(stoppedAt) > 200);
}

void PictureFadeTest::partlyCoveredWindowKeepsFading_data() {
    QTest::addColumn<QPoint>("shift");
    // clang-format off
    QTest::newRow("calculator moved right") << QPoint(200, 0);
    QTest::newRow("calculator moved up") << QPoint(0, -200);
    // clang-format on
}

void PictureFadeTest::partlyCoveredWindowKeepsFading() {
    QFETCH(QPoint, shift);
    OpenFromMenu(0, FrmVelbomat);
    QTRY_VERIFY(!IsRunning());

    const QPoint place = FrmVelbomat->pos();
    FrmVelbomat->move(place + shift);
    QTRY_VERIFY2(IsRunning(), "the fade stays stopped though part of it can be seen");
    FrmVelbomat->move(place);
    QTRY_VERIFY2(!IsRunning(), "the fade goes on under the calculator moved back");
}

void PictureFadeTest::fadeGoesOnAcrossTheTurnOfTheLoop() {
    QList<int> frames;
    const QObject listening;
    connect(Fade(), &QTimeLine::frameChanged, &listening,
            [&frames](int frame) { frames << frame; });
    Fade()->setPaused(true);
    Fade()->setCurrentTime(Fade()->duration() - 300);
    Fade()->setPaused(false);
    QTRY_VERIFY2(Fade()->currentTime() < 1000, "the fade does not begin a new round trip");
    QVERIFY(frames.contains(Fade()->endFrame()));

    // A pause after the turn goes on from where it stopped, without passing the turn once more
    // (which would show the start picture for a moment).
    PutOutOfSight(Unseen::Minimised);
    QTRY_VERIFY(!IsRunning());
    const int stoppedAt = Fade()->currentTime();
    BringBack(Unseen::Minimised);
    QTRY_VERIFY(IsRunning());
    QTRY_VERIFY(Since(stoppedAt) > 300);
    QCOMPARE(frames.count(Fade()->endFrame()), 1);
}

// A step of the fade paints the picture and nothing beneath it: the main window's background,
// which the picture covers, is not painted first at every step, under the program's style sheet
// as well.
void PictureFadeTest::stepRepaintsThePictureAlone() {
    Fade()->setPaused(true);
    TFadeImage* picture = FrmRakiaMain->Image1;
    QVERIFY(picture->isVisible());
    PaintCounter windowPaints(FrmRakiaMain), picturePaints(picture);
    picture->SetFade(picture->Fade() < 0.5 ? picture->Fade() + 0.25 : picture->Fade() - 0.25);
    QCOMPARE(picturePaints.count, 1);
    QCOMPARE(windowPaints.count, 0);
    Fade()->setPaused(false);
}

QTEST_MAIN(PictureFadeTest)
#include "PictureFadeTest.moc"
