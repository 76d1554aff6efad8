// The handheld form on the screens of phones (screens/phone-*.json: 320 to 430 wide held upright,
// and 844 × 390 turned sideways), driven by touch alone. Each window is whole: nothing is cut
// at the sides, and whatever lies below the screen's edge scrolls into sight when it takes the
// focus or gets a result. Every target (field, button, back arrow, menu button, menu entry) is
// at least 48 × 48, with at least 8 between two of them. Each window's worked example computes.

#include "CalcWindowTestSupport.h"

#include "app/UFadeImage.h"
#include "app/URakiaMain.h"
#include "frame/UCalcFrame.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QListWidget>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

using namespace CalcWindowTest;

namespace {

QPointingDevice* Finger() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

// A finger's tap: a touch pressed and lifted at the same point, which Qt hands to the widget as
// a click.
void Tap(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    const QPoint point = widget->mapTo(window, at);
    QTest::touchEvent(handle, Finger()).press(0, point, handle);
    QTest::touchEvent(handle, Finger()).release(0, point, handle);
}

void Tap(QWidget* widget) {
    Tap(widget, widget->rect().center());
}

// A finger put down at `from`, moved in steps a finger makes to `to`, and lifted there.
void Drag(QWidget* widget, QPoint from, QPoint to) {
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    const QPoint start = widget->mapTo(window, from);
    const QPoint end = widget->mapTo(window, to);
    QTest::touchEvent(handle, Finger()).press(0, start, handle);
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step)
        QTest::touchEvent(handle, Finger()).move(0, start + (end - start) * step / steps, handle);
    QTest::touchEvent(handle, Finger()).release(0, end, handle);
}

// A point on the window's margin, beside the fields, that no field or button covers: near the
// viewport's bottom edge, or its top one.
QPoint FreeSpot(QWidget* viewport, bool nearBottom) {
    const int x = CalcFrame::Margin + 2;
    for (int offset = 4; offset < viewport->height() - 4; offset += 4) {
        const int y = nearBottom ? viewport->height() - offset : offset;
        const QWidget* under = viewport->childAt(x, y);
        if (!qobject_cast<const QAbstractButton*>(under) && !qobject_cast<const QLineEdit*>(under))
            return {x, y};
    }
    return {x, viewport->height() / 2};
}

// As a finger reaches a widget below the screen's edge, or above it: it swipes the window's
// content, from the margin beside the fields, where the drag presses nothing.
void SwipeIntoSight(QScrollArea* box, QWidget* widget) {
    QWidget* viewport = box->viewport();
    for (int swipe = 0; swipe < 10; ++swipe) {
        const QRect area(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        const int below = area.bottom() - (viewport->height() - 1 - CalcFrame::TouchGap);
        const int above = CalcFrame::TouchGap - area.top();
        if (below <= 0 && above <= 0)
            return;
        const QPoint from = FreeSpot(viewport, below > 0);
        const int by = below > 0 ? std::min(below, from.y() - 4)
                                 : -std::min(above, viewport->height() - 4 - from.y());
        Drag(viewport, from, from - QPoint(0, by));
    }
}

// Whether the list's entry is shown whole in its viewport.
bool EntryWhole(const QListWidget* list, int row) {
    return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
}

// The widget's rectangle in its window, and the part of it that is on the screen: clipped by
// each of its ancestors (a scroll box's viewport among them).
QRect InWindow(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

QRect VisiblePart(const QWidget* widget, bool sidesOnly = false) {
    QRect part = InWindow(widget);
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        QRect clip = InWindow(w);
        if (sidesOnly)
            clip.setTop(part.top()), clip.setBottom(part.bottom());
        part &= clip;
        if (w->isWindow())
            break;
    }
    return part;
}

QString Describe(const QWidget* widget) {
    QString text;
    QDebug debug(&text);
    debug << widget->objectName() << InWindow(widget) << VisiblePart(widget)
          << widget->window()->size() << "in";
    for (const QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        debug << w->metaObject()->className() << w->objectName() << InWindow(w);
    return text;
}

// What a finger aims at in a window.
QList<QWidget*> Targets(QWidget* window) {
    QList<QWidget*> targets;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisible() &&
            (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractButton*>(widget)))
            targets << widget;
    }
    return targets;
}

void VerifyFingerSized(const QList<QRect>& areas, const QStringList& names) {
    for (qsizetype i = 0; i < areas.size(); ++i) {
        QVERIFY2(areas[i].width() >= CalcFrame::TouchTarget &&
                     areas[i].height() >= CalcFrame::TouchTarget,
                 qPrintable(names[i]));
        // Two areas with less than 8 between them would meet within this margin.
        const QRect near = areas[i].adjusted(-CalcFrame::TouchGap + 1, -CalcFrame::TouchGap + 1,
                                             CalcFrame::TouchGap - 1, CalcFrame::TouchGap - 1);
        for (qsizetype j = i + 1; j < areas.size(); ++j)
            QVERIFY2(!near.intersects(areas[j]),
                     qPrintable(QStringLiteral("%1 (%2,%3 %4x%5) too near %6 (%7,%8 %9x%10)")
                                    .arg(names[i])
                                    .arg(areas[i].x())
                                    .arg(areas[i].y())
                                    .arg(areas[i].width())
                                    .arg(areas[i].height())
                                    .arg(names[j])
                                    .arg(areas[j].x())
                                    .arg(areas[j].y())
                                    .arg(areas[j].width())
                                    .arg(areas[j].height())));
    }
}

} // namespace

class PhoneFitTest : public QObject {
    Q_OBJECT

    static TForm* WindowOfRow(int row) {
        switch (row) {
        case 0:
            return FrmVelbomat;
        case 1:
            return FrmRakiaMix;
        case 2:
            return FrmRakiaSpirtomer;
        case 3:
        case 4:
            return FrmVinoTurshiaCalc;
        default:
            return FrmRakiaManual;
        }
    }

    // Chooses the row of the menu by taps on the menu button and on the entry, and waits until
    // the window has come to the front.
    static TForm* Open(int row) {
        Activate(FrmRakiaMain);
        Tap(FrmRakiaMain->sbMenu);
        QListWidget* menu = FrmRakiaMain->LBMainMenu;
        if (!menu->isVisible())
            return nullptr;
        menu->scrollToItem(menu->item(row));
        Tap(menu->viewport(), menu->visualItemRect(menu->item(row)).center());
        TForm* window = WindowOfRow(row);
        if (!window || !QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

    static void CloseByBackArrow(TForm* window) {
        auto* back = window->findChild<QToolButton*>(QStringLiteral("BackButton"));
        QVERIFY(back);
        Tap(back);
        QTRY_VERIFY(!window->isVisible());
    }

    static void AddRows() {
        QTest::addColumn<int>("row");
        const char* names[] = {"dilution", "two-blend", "correction", "sugar", "brine", "guide"};
        for (int row = 0; row < 6; ++row)
            QTest::newRow(names[row]) << row;
    }

private slots:
    void initTestCase() {
        QVERIFY(DecideForm(TFormFactor::Handheld()));
        GuiTest::UseTestLocale();
        ApplyStyle();
        OpenMainForm();
        QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
        FrmRakiaMain->BitmapAnimation1->stop();
    }

    void mainWindowTargetsAreFingerSized() {
        Activate(FrmRakiaMain);
        Tap(FrmRakiaMain->sbMenu);
        QListWidget* menu = FrmRakiaMain->LBMainMenu;
        QTRY_VERIFY(menu->isVisible());
        QVERIFY2(VisiblePart(menu, true) == InWindow(menu), qPrintable(Describe(menu)));
        QList<QRect> areas{InWindow(FrmRakiaMain->sbMenu)};
        QStringList names{QStringLiteral("sbMenu")};
        for (int row = 0; row < menu->count(); ++row) {
            const QRect entry = menu->visualItemRect(menu->item(row));
            areas << entry.translated(menu->viewport()->mapTo(FrmRakiaMain, QPoint(0, 0)));
            names << menu->item(row)->text();
            // The entry's whole width within the list: no entry is cut at the side.
            QVERIFY(entry.left() >= 0 && entry.right() < menu->viewport()->width());
        }
        VerifyFingerSized(areas, names);
        Tap(FrmRakiaMain->sbMenu);
        QTRY_VERIFY(!menu->isVisible());
    }

    // Where the window leaves the list its full height, every entry is whole in it; where it
    // does not, the finger pulls the last entries up into sight, and a tap there still chooses.
    void everyMenuEntryIsWholeOrPulledIntoSight() {
        Activate(FrmRakiaMain);
        Tap(FrmRakiaMain->sbMenu);
        QListWidget* menu = FrmRakiaMain->LBMainMenu;
        QTRY_VERIFY(menu->isVisible());
        const int last = menu->count() - 1;
        // The list ends 6 above the window's bottom edge when it is cut short.
        const bool cutShort = menu->geometry().bottom() + 1 + 6 >= FrmRakiaMain->height();
        if (!cutShort) {
            for (int row = 0; row <= last; ++row)
                QVERIFY2(EntryWhole(menu, row),
                         qPrintable(QStringLiteral("%1 at %2 to %3, in a list %4 high")
                                        .arg(menu->item(row)->text())
                                        .arg(menu->visualItemRect(menu->item(row)).top())
                                        .arg(menu->visualItemRect(menu->item(row)).bottom())
                                        .arg(menu->viewport()->height())));
        }
        for (int pull = 0; pull < 5 && !EntryWhole(menu, last); ++pull) {
            const QPoint bottom(menu->viewport()->width() / 2, menu->viewport()->height() - 10);
            Drag(menu->viewport(), bottom, bottom - QPoint(0, 200));
        }
        QVERIFY2(EntryWhole(menu, last), qPrintable(menu->item(last)->text()));
        // The drag chose nothing.
        QVERIFY(menu->isVisible());
        QVERIFY(!FrmRakiaMain->DialogAbout->isVisible());
        Tap(menu->viewport(), menu->visualItemRect(menu->item(last)).center());
        QTRY_VERIFY(FrmRakiaMain->DialogAbout->isVisible());
        Tap(FrmRakiaMain->SpeedButton2);
        QTRY_VERIFY(!FrmRakiaMain->DialogAbout->isVisible());
    }

    void everyWindowIsWholeWithFingerTargets_data() { AddRows(); }
    void everyWindowIsWholeWithFingerTargets() {
        QFETCH(int, row);
        TForm* window = Open(row);
        QVERIFY(window);
        QCOMPARE(window->geometry(), window->screen()->geometry());
        // Once the window has settled on the screen's size, its content is as wide as the
        // window's viewport: nothing can scroll sideways.
        if (const QScrollArea* box = window->findChild<QScrollArea*>())
            QTRY_COMPARE(box->widget()->width(), box->viewport()->width());
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() ||
                !(qobject_cast<const QLabel*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
                  qobject_cast<const QAbstractButton*>(widget) ||
                  qobject_cast<const QGroupBox*>(widget)))
                continue;
            QVERIFY2(VisiblePart(widget, true) == InWindow(widget),
                     qPrintable(QStringLiteral("cut at the side: ") + Describe(widget)));
        }

        const QList<QWidget*> targets = Targets(window);
        QList<QRect> areas;
        QStringList names;
        for (QWidget* target : targets) {
            areas << InWindow(target);
            names << target->objectName();
        }
        VerifyFingerSized(areas, names);

        // Whatever takes the focus comes into sight whole, with the whole box around it where the
        // screen has room for the box.
        const QScrollArea* box = window->findChild<QScrollArea*>();
        for (QWidget* target : targets) {
            if (!(target->focusPolicy() & Qt::TabFocus))
                continue;
            target->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE_WITH_TIMEOUT(VisiblePart(target), InWindow(target), 2000);
            auto* group = qobject_cast<QGroupBox*>(target->parentWidget());
            if (group && box && group->height() <= box->viewport()->height())
                QVERIFY2(VisiblePart(group) == InWindow(group), qPrintable(Describe(group)));
        }
        CloseByBackArrow(window);
    }

    void workedExampleComputesByTouch_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("dilution") << 0 << QStringList{"IZAlkGrad", "60",         "IzKol",
                                                      "10",        "JelAlkGrad", "40"}
                                  << QStringList{"KolVod", "5.00"};
        QTest::newRow("two-blend")
            << 1 << QStringList{"AL1", "42.5", "LI1", "7", "Al2", "55", "LI2", "4.5"}
            << QStringList{"SUMAL", "47.39", "SUMLI", "11.50"};
        QTest::newRow("correction") << 2 << QStringList{"AL", "43.6", "TE", "31"}
                                    << QStringList{"KOEF", "-3.94", "ALKKOR", "40.06"};
        QTest::newRow("sugar") << 3 << QStringList{"EdVoda", "10", "EdProcent", "20"}
                               << QStringList{"EdResultKol", "2.50"};
        QTest::newRow("brine") << 4 << QStringList{"EdVoda", "10", "EdProcent", "5"}
                               << QStringList{"EdResultKol", "0.53"};
    }
    void workedExampleComputesByTouch() {
        QFETCH(int, row);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        TForm* window = Open(row);
        QVERIFY(window);
        for (qsizetype i = 0; i < typed.size(); i += 2) {
            auto* field = window->findChild<TNumberBox*>(typed[i]);
            QVERIFY(field);
            SwipeIntoSight(window->findChild<QScrollArea*>(), field);
            QCOMPARE(VisiblePart(field), InWindow(field));
            Tap(field);
            QTRY_COMPARE(field->selectedText(), field->text());
            QTest::keyClicks(field, typed[i + 1]);
        }
        auto* button = window->findChild<QPushButton*>(QStringLiteral("Button1"));
        SwipeIntoSight(window->findChild<QScrollArea*>(), button);
        QCOMPARE(VisiblePart(button), InWindow(button));
        GuiTest::MessageWatcher watcher;
        Tap(button);
        QVERIFY(watcher.Boxes().isEmpty());
        for (qsizetype i = 0; i < shown.size(); i += 2) {
            auto* field = window->findChild<TNumberBox*>(shown[i]);
            QCOMPARE(field->text(), GuiTest::Localised(shown[i + 1]));
        }
        // The first result is in sight without a scroll of the user's.
        auto* first = window->findChild<TNumberBox*>(shown.first());
        QTRY_COMPARE(VisiblePart(first), InWindow(first));
        CloseByBackArrow(window);
    }
};

QTEST_MAIN(PhoneFitTest)
#include "PhoneFitTest.moc"
