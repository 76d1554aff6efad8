// Windows on X11 under a real window manager (run-with-openbox.sh) that is slow to frame them:
// paused while a window opens, as a busy desktop is. Until the window manager has framed a
// window, nobody knows how tall its title bar is; once it tells, however late, the window is
// fitted again to the real frame: inside the work area, as tall as it allows, centred.

#include "CalcWindowTestSupport.h"

#include "app/URakiaMain.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QScreen>
#include <QWindow>

#include <signal.h>

using namespace CalcWindowTest;

namespace {

// Asked of the window: a widget keeps the frame it last saw until its window next moves.
QMargins FrameOf(const QWidget* window) {
    return window->windowHandle()->frameMargins();
}

QString Describe(const QWidget* window) {
    QString text;
    QDebug(&text) << window->objectName() << "frame" << window->windowHandle()->frameGeometry()
                  << "client" << window->geometry() << "margins" << FrameOf(window) << "area"
                  << window->screen()->availableGeometry();
    return text;
}

// Inside the area, as tall as the design or the area allows, and centred where it is smaller
// than the area.
bool FitsItsFrame(const TForm* window) {
    const QRect area = window->screen()->availableGeometry();
    const QRect outer = window->windowHandle()->frameGeometry();
    const QSize room = area.size().shrunkBy(FrameOf(window));
    if (!area.contains(outer) || FrameOf(window).isNull())
        return false;
    if (window->height() != std::min(window->DesignSize().height(), room.height()))
        return false;
    const QPoint off = outer.center() - area.center();
    return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

} // namespace

class LateFrameTest : public QObject {
    Q_OBJECT

    pid_t windowManager_ = 0;

private slots:
    void initTestCase() {
        windowManager_ = pid_t(qEnvironmentVariableIntValue("VELBOMAT_WM_PID"));
        if (windowManager_ <= 0)
            QSKIP("needs a window manager to pause (run-with-openbox.sh)");
        CreateWindows();
        QVERIFY(ShowWindow(FrmRakiaMain));
        QTRY_VERIFY2(FitsItsFrame(FrmRakiaMain), qPrintable(Describe(FrmRakiaMain)));
    }

    void lateFrameFitsTheWindow_data() {
        QTest::addColumn<TForm*>("window");
        // The guide is taller than the screen with its frame: its height depends on the frame.
        for (TForm* window : QList<TForm*>{FrmRakiaManual, FrmVelbomat, FrmVinoTurshiaCalc})
            QTest::newRow(qPrintable(window->objectName())) << window;
    }

    void lateFrameFitsTheWindow() {
        QFETCH(TForm*, window);
        if (window == FrmVinoTurshiaCalc)
            FrmVinoTurshiaCalc->SetMode(TSoluteMode::Sugar);
        QCOMPARE(::kill(windowManager_, SIGSTOP), 0);
        auto resume = qScopeGuard([this] { ::kill(windowManager_, SIGCONT); });
        window->Show();
        // The window manager stays paused while the window opens, longer than a window
        // manager takes to frame a window on an idle desktop.
        QTest::qWait(800);
        QVERIFY(FrameOf(window).isNull());
        resume.dismiss();
        QCOMPARE(::kill(windowManager_, SIGCONT), 0);
        QTRY_VERIFY2(FitsItsFrame(window), qPrintable(Describe(window)));
        // Fitted, it stays where it is.
        const QRect fitted = window->geometry();
        Activate(FrmRakiaMain);
        Activate(window);
        QCOMPARE(window->geometry(), fitted);
        window->close();
    }
};

QTEST_MAIN(LateFrameTest)
#include "LateFrameTest.moc"
