// Every window on the screen it is shown on: run on offscreen screens of the sizes and scales
// that people have (screens/*.json, QT_SCALE_FACTOR), each window opens inside the work area,
// as large as the area allows, with every Tab stop in sight when it has the focus. Made as
// small as the user can make it, no window cuts a text, a field or the button, and the menu
// list stays inside the main window.

#include "CalcWindowTestSupport.h"

#include "app/URakiaMain.h"
#include "frame/UCalcFrame.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QFrame>
#include <QListWidget>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace CalcWindowTest;

namespace {

// The part of the widget that is on screen: its rectangle, clipped by each of its ancestors up
// to the window (a scroll box's viewport among them). Clipped only at the sides, it is the
// part that no scrolling can bring into sight.
QRect VisiblePart(const QWidget* widget, Qt::Orientations clipped = Qt::Horizontal | Qt::Vertical) {
    QRect part = widget->rect();
    QPoint offset;
    for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        QRect clip = w->parentWidget()->rect().translated(-offset);
        if (!(clipped & Qt::Vertical))
            clip.setTop(part.top()), clip.setBottom(part.bottom());
        part &= clip;
    }
    return part;
}

QMargins FrameOf(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QString Describe(const QWidget* widget) {
    QString text;
    QDebug(&text) << widget->objectName() << widget->geometry() << VisiblePart(widget)
                  << widget->window()->size();
    return text;
}

QScrollArea* ScrollBoxOf(QWidget* window) {
    return window->findChild<QScrollArea*>();
}

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

    // Shows the window as the menu does and waits until it is placed and has the keyboard.
    static void Open(TForm* window) {
        if (window == FrmVinoTurshiaCalc)
            FrmVinoTurshiaCalc->SetMode(TSoluteMode::Sugar);
        QVERIFY(ShowWindow(window));
    }

    // Presses Tab from the focused widget until the focus comes back to it, checking at every
    // stop that the focused widget is shown whole.
    static void VerifyTabStopsShown(QWidget* window) {
        Activate(window);
        QWidget* first = window->focusWidget();
        if (!first) // the main window, whose menu is closed
            return;
        QStringList visited;
        for (int step = 0; step < 20; ++step) {
            QWidget* focused = window->focusWidget();
            QVERIFY2(focused->isVisible(), qPrintable(Describe(focused)));
            QCOMPARE(VisiblePart(focused), focused->rect());
            visited << focused->objectName();
            QTest::keyClick(focused, Qt::Key_Tab);
            if (window->focusWidget() == first)
                return;
        }
        QFAIL(qPrintable(QStringLiteral("Tab never came back: ") + visited.join(u' ')));
    }

    // Every label, field and button lies within the window's width, and the scroll box, if
    // any, reaches all of its content.
    static void VerifyNothingCut(QWidget* window) {
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->parentWidget() == nullptr)
                continue;
            if (!qobject_cast<const QLabel*>(widget) && !qobject_cast<const QLineEdit*>(widget) &&
                !qobject_cast<const QAbstractButton*>(widget) &&
                !qobject_cast<const QGroupBox*>(widget))
                continue;
            QVERIFY2(VisiblePart(widget, Qt::Horizontal) == widget->rect(),
                     qPrintable(QStringLiteral("cut at the side: ") + Describe(widget)));
        }
        if (QScrollArea* box = ScrollBoxOf(window)) {
            const QWidget* content = box->widget();
            QVERIFY2(box->verticalScrollBar()->maximum() + box->viewport()->height() >=
                         content->height(),
                     qPrintable(window->objectName()));
            QVERIFY2(content->height() >= content->minimumSizeHint().height(),
                     qPrintable(window->objectName()));
        }
        VerifyEverythingFits(window);
    }

    static QList<TForm*> AllWindows() {
        return {FrmRakiaMain,      FrmVelbomat,        FrmRakiaMix,
                FrmRakiaSpirtomer, FrmVinoTurshiaCalc, FrmRakiaManual};
    }

    static QList<TForm*> CalculatorWindows() {
        return {FrmVelbomat, FrmRakiaMix, FrmRakiaSpirtomer, FrmVinoTurshiaCalc};
    }

    static void AddWindowRows(const QList<TForm*>& windows) {
        QTest::addColumn<TForm*>("window");
        for (TForm* window : windows)
            QTest::newRow(qPrintable(window->objectName())) << window;
    }

private slots:
    void initTestCase() {
        CreateWindows();
        QVERIFY(ShowWindow(FrmRakiaMain));
        const QScreen* screen = FrmRakiaMain->screen();
        qInfo("screen %dx%d logical pixels, device pixel ratio %g",
              screen->availableGeometry().width(), screen->availableGeometry().height(),
              screen->devicePixelRatio());
    }

    void opensInsideTheScreenAsLargeAsItFits_data() { AddWindowRows(AllWindows()); }

    void opensInsideTheScreenAsLargeAsItFits() {
        QFETCH(TForm*, window);
        Open(window);
        const QRect area = window->screen()->availableGeometry();
        // The frame that the platform draws is known once the window is shown.
        const QMargins frame = FrameOf(window);
        const QSize room = area.size().shrunkBy(frame);
        QTRY_VERIFY2(area.contains(window->frameGeometry()),
                     qPrintable(Describe(window) + QStringLiteral(" frame ") +
                                QString::number(frame.top())));
        QCOMPARE(window->height(), std::min(window->DesignSize().height(), room.height()));
        QVERIFY(window->width() >= std::min(window->DesignSize().width(), room.width()));
    }

    void tabStopsAreShownWhenFocused_data() { AddWindowRows(AllWindows()); }

    void tabStopsAreShownWhenFocused() {
        QFETCH(TForm*, window);
        Open(window);
        VerifyTabStopsShown(window);
    }

    // The shortest window the user can make scrolls to every Tab stop, and to the field that a
    // failed input check gives the focus, out of sight at the top when the button is pressed.
    void shortWindowsScrollToTheFocus_data() { AddWindowRows(CalculatorWindows()); }

    void shortWindowsScrollToTheFocus() {
        QFETCH(TForm*, window);
        Open(window);
        const QSize size = window->size();
        auto restore = qScopeGuard([window, size] { window->resize(size); });
        window->resize(window->width(), 1);
        QScrollArea* box = ScrollBoxOf(window);
        QVERIFY(box);
        QTRY_VERIFY(box->verticalScrollBar()->maximum() > 0);
        // The field being typed into stays in sight as the window gets shorter.
        QWidget* focused = window->focusWidget();
        QTRY_COMPARE(VisiblePart(focused), focused->rect());
        VerifyTabStopsShown(window);
        VerifyNothingCut(window);
        if (QTest::currentTestFailed())
            return;

        // Every window's fields start at 0 (the correction's temperature at 10), so the first
        // field fails its check.
        auto* button = window->findChild<QPushButton*>(QStringLiteral("Button1"));
        auto* first = qobject_cast<TNumberBox*>(window->focusWidget());
        QVERIFY(first);
        first->SetValue(first->Min());
        button->setFocus(Qt::TabFocusReason);
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        box->ensureWidgetVisible(button, 0, 0);
        QCOMPARE(VisiblePart(button), button->rect());
        QVERIFY(VisiblePart(first) != first->rect());
        GuiTest::MessageWatcher watcher;
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(watcher.CloseOpenBoxes());
        QCOMPARE(watcher.Boxes().size(), 1);
        Activate(window);
        QCOMPARE(window->focusWidget(), first);
        QCOMPARE(VisiblePart(first), first->rect());
    }

    void lowerFocusStaysInSightAsTheWindowShrinks_data() { AddWindowRows(CalculatorWindows()); }

    // The same for the last field, far below the top: the window scrolls down to it as it gets
    // shorter, not only when the focus moves.
    void lowerFocusStaysInSightAsTheWindowShrinks() {
        QFETCH(TForm*, window);
        Open(window);
        const QSize size = window->size();
        auto restore = qScopeGuard([window, size] { window->resize(size); });
        TNumberBox* last = window->findChildren<TNumberBox*>().constLast();
        last->setFocus(Qt::TabFocusReason);
        QCOMPARE(VisiblePart(last), last->rect());
        window->resize(window->width(), 1);
        QScrollArea* box = ScrollBoxOf(window);
        QVERIFY(box);
        QTRY_VERIFY(box->verticalScrollBar()->maximum() > 0);
        QCOMPARE(window->focusWidget(), last);
        QCOMPARE(VisiblePart(last), last->rect());
    }

    void smallestWindowsCutNothing_data() { AddWindowRows(AllWindows()); }

    void smallestWindowsCutNothing() {
        QFETCH(TForm*, window);
        Open(window);
        const QSize size = window->size();
        auto restore = qScopeGuard([window, size] { window->resize(size); });
        window->resize(1, 1);
        QTRY_COMPARE(window->size(), window->minimumSize());
        QVERIFY(window->width() > 1 && window->height() > 1);
        VerifyNothingCut(window);
        if (window == FrmRakiaManual)
            VerifyNoWordBroken(FrmRakiaManual->Memo1);
    }

    void menuStaysInsideAShortMainWindow_data() {
        QTest::addColumn<int>("height");
        // clang-format off
        QTest::newRow("designed") << FrmRakiaMain->DesignSize().height();
        QTest::newRow("short") << 300;
        QTest::newRow("smallest") << 1;
        // clang-format on
    }

    void menuStaysInsideAShortMainWindow() {
        QFETCH(int, height);
        TFrmRakiaMain* main = FrmRakiaMain;
        Open(main);
        const QSize size = main->size();
        auto restore = qScopeGuard([main, size] {
            main->resize(size);
            main->LBMainMenu->hide();
        });
        main->resize(main->width(), height);
        QListWidget* menu = main->LBMainMenu;
        main->sbMenuClick();
        QTRY_VERIFY(menu->isVisible());
        QVERIFY2(main->rect().contains(menu->geometry()), qPrintable(Describe(menu)));
        // Every entry can be scrolled into the list whole.
        for (int row = 0; row < menu->count(); ++row) {
            menu->scrollToItem(menu->item(row));
            const QRect entry = menu->visualItemRect(menu->item(row));
            QVERIFY2(menu->viewport()->rect().contains(entry),
                     qPrintable(QStringLiteral("entry %1 of %2").arg(row).arg(Describe(menu))));
        }
        main->sbMenuClick();

        main->LBMainMenuItemClick(menu->item(7));
        QVERIFY(main->DialogAbout->isVisible());
        QVERIFY2(main->rect().contains(main->DialogAbout->geometry()),
                 qPrintable(Describe(main->DialogAbout)));
        main->SpeedButton2Click();
    }

    // The correction window's long title, at every width the window can take: on one line or
    // two, inside its strip, every line indented alike, clear of the line under the strip.
    void correctionTitleFitsItsStrip() {
        TFrmRakiaSpirtomer* window = FrmRakiaSpirtomer;
        Open(window);
        const QSize size = window->size();
        auto restore = qScopeGuard([window, size] { window->resize(size); });
        QLabel* title = window->Label5;
        QFrame* strip = window->ToolBar1;
        const int lineHeight = title->fontMetrics().lineSpacing();
        int wrapped = 0;
        for (int width = window->minimumWidth(); width <= 900; width += 7) {
            window->resize(width, window->height());
            QTRY_COMPARE(window->width(), width);
            QApplication::processEvents();
            const QString what = QStringLiteral("at width %1").arg(width);
            QCOMPARE(title->text(), QStringLiteral(" Температурна корекция на спиртомер"));
            QVERIFY2(strip->contentsRect().contains(title->geometry()), qPrintable(what));
            const int needed = title->heightForWidth(title->width());
            QVERIFY2(needed <= title->height(), qPrintable(what));
            QVERIFY2(needed <= 2 * lineHeight, qPrintable(what));
            QVERIFY2(strip->height() >= CalcFrame::TitleBarHeight, qPrintable(what));

            const QList<QPair<int, int>> lines = InkLines(strip, title);
            QVERIFY2(!lines.isEmpty() && lines.size() <= 2, qPrintable(what));
            if (lines.size() == 2)
                ++wrapped;
            for (const auto& [left, bottom] : lines) {
                QVERIFY2(left >= title->x() + 3,
                         qPrintable(what + QStringLiteral(" not indented")));
                QVERIFY2(std::abs(left - lines.first().first) <= 2,
                         qPrintable(what + QStringLiteral(" lines indented unlike")));
                QVERIFY2(bottom < strip->contentsRect().bottom(),
                         qPrintable(what + QStringLiteral(" on the line")));
            }
        }
        // Both cases were seen: the designed width wraps, a wide window does not.
        QVERIFY(wrapped > 0);
    }

private:
    // Every line of the guide's text that wraps does so between words (or after the hyphen of
    // a compound, as in "по-голямо"), and a few lines show.
    static void VerifyNoWordBroken(QPlainTextEdit* memo) {
        QApplication::processEvents();
        auto* layout = qobject_cast<QPlainTextDocumentLayout*>(memo->document()->documentLayout());
        QVERIFY(layout);
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            layout->ensureBlockLayout(block);
            const QString text = block.text();
            for (int i = 1; i < block.layout()->lineCount(); ++i) {
                const int start = block.layout()->lineAt(i).textStart();
                QVERIFY2(start > 0 && (text.at(start - 1).isSpace() ||
                                       text.at(start - 1) == QLatin1Char('-')),
                         qPrintable(QStringLiteral("broken at width %1: ").arg(memo->width()) +
                                    text.left(start) + QLatin1Char('|') + text.mid(start)));
            }
        }
        QVERIFY(memo->viewport()->height() >= 3 * memo->fontMetrics().lineSpacing());
    }

    // The lines of text drawn in the strip: for each run of rows with ink of the title's
    // colour, its leftmost column and its lowest row, in the strip's coordinates.
    static QList<QPair<int, int>> InkLines(QWidget* strip, const QLabel* title) {
        const QImage image = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = image.devicePixelRatio();
        const QColor ink = title->palette().color(QPalette::WindowText);
        QList<QPair<int, int>> lines;
        bool inLine = false;
        for (int y = 0; y < image.height(); ++y) {
            int left = -1;
            for (int x = 0; x < image.width() && left < 0; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The title is light on a dark strip; the strip's line is green.
                if (pixel.lightness() > 150 && std::abs(pixel.red() - ink.red()) < 60 &&
                    std::abs(pixel.green() - pixel.red()) < 40)
                    left = x;
            }
            if (left >= 0) {
                if (!inLine)
                    lines.append({INT_MAX, 0});
                lines.last().first = std::min(lines.last().first, int(left / ratio));
                lines.last().second = int(y / ratio);
            }
            inLine = left >= 0;
        }
        return lines;
    }
};

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
