#include "GuiTestSupport.h"

#include "frame/UCalcFrame.h"
#include "frame/UNumberBox.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <limits>

using GuiTest::Localised;

namespace {

// How the keyboard focus comes to a field other than by a click.
enum Arrival { ByTab, ByBacktab, ByCode, ByWindowActivation, ByFailedCheck };

// Which comes first when a click into an inactive window's field activates the window: a window
// manager activates it on the press and hands the press on afterwards, another hands the press
// on and activates the window while the button is down or after the click.
enum ClickOrder { ActivatedBeforePress, PressBeforeActivation, ClickBeforeActivation };

// A wheel turn over the widget as the window system delivers it: what the widget leaves goes on
// to its parents.
void TurnWheel(QWidget* widget, int delta) {
    const QPointF at = widget->rect().center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(widget, &wheel);
}

// Types the text key by key; a letter outside ASCII comes from the key of its capital, as a
// Cyrillic keyboard layout sends it.
void TypeKeys(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

// The number that the field shows, read by Qt rather than by the field's own rules.
double Shown(const TNumberBox* field) {
    bool ok = false;
    const double value = QString(field->text())
                             .replace(field->locale().decimalPoint(), QStringLiteral("."))
                             .toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

class NumberBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void typingCommitsOnFocusLoss_data();
    void typingCommitsOnFocusLoss();
    void enterCommitsAndEscapeReverts();
    void holdsTheNumberItShows();
    void stepsWithArrowsAndWheel_data();
    void stepsWithArrowsAndWheel();
    void wheelStepsOnlyTheFocusedField();
    void readOnlyFieldIgnoresTheUser();
    void focusFromTheKeyboardSelectsTheValue_data();
    void focusFromTheKeyboardSelectsTheValue();
    void clickSelectsTheWholeValue();
    void clickInTheFocusedFieldPlacesTheCaret();
    void clickFromAnotherWindowSelects_data();
    void clickFromAnotherWindowSelects();
    void clickLongAfterTheWindowCameBackSelectsThenPlacesTheCaret();
    void numpadCommaIsADecimalPoint();
    void dropCommitsWhatItShows_data();
    void dropCommitsWhatItShows();
    void middleClickPastesAsAPasteDoes();
    void middleClickCommitsWhatItShows();
    void refusedInputChangesNothing_data();
    void refusedInputChangesNothing();
    void contextMenuPasteGoesToTheCaret();
    void settingTheValueClampsAndRefusesNaN();
    void rangeChangeClampsTheValue();

    void commitRules_data();
    void commitRules();
    void formatRoundsTiesToEven_data();
    void formatRoundsTiesToEven();

private:
    // Gives the window the keyboard and waits until it has it.
    static bool Activate(QWidget* window);

    QWidget* window_ = nullptr;
    QWidget* elsewhere_ = nullptr;
    TNumberBox* field_ = nullptr;
    TNumberBox* other_ = nullptr;
};

void NumberBoxTest::cleanupTestCase() {
    delete window_;
    delete elsewhere_;
}

bool NumberBoxTest::Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void NumberBoxTest::initTestCase() {
    GuiTest::UseTestLocale();
    const QLocale locale = GuiTest::TestLocale();
    qInfo("field locale %s: decimal point \"%s\", group separator \"%s\"",
          qPrintable(locale.name()), qPrintable(locale.decimalPoint()),
          qPrintable(locale.groupSeparator()));
    // Widgets take the default locale when they are created.
    window_ = new QWidget();
    auto* layout = new QVBoxLayout(window_);
    field_ = new TNumberBox(window_);
    other_ = new TNumberBox(window_);
    layout->addWidget(field_);
    layout->addWidget(other_);
    QVERIFY(Activate(window_));
    // Another window, to take the keyboard away from the fields and give it back.
    elsewhere_ = new QWidget();
    elsewhere_->setObjectName(QStringLiteral("elsewhere"));
}

void NumberBoxTest::init() {
    QVERIFY(Activate(window_));
    field_->setReadOnly(false);
    field_->SetRange(0, 100);
    field_->SetValue(0);
    other_->setFocus();
}

void NumberBoxTest::typingCommitsOnFocusLoss_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("old");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    // clang-format off
    QTest::newRow("whole number") << 0.0 << 100.0 << 0.0 << "42" << 42.0 << "42.00";
    QTest::newRow("point as decimal") << 0.0 << 100.0 << 0.0 << "12.5" << 12.5 << "12.50";
    // Whatever the locale calls its group separator.
    QTest::newRow("comma as decimal") << 0.0 << 1000.0 << 0.0 << "12,5" << 12.5 << "12.50";
    QTest::newRow("comma as decimal, as the correction is typed") << 0.0 << 100.0 << 0.0 << "43,6" << 43.6 << "43.60";
    QTest::newRow("a second separator is refused at the key") << 0.0 << 1000.0 << 0.0 << "1,2.3" << 1.23 << "1.23";
    QTest::newRow("emptied field takes Min") << 10.0 << 44.0 << 20.0 << "" << 10.0 << "10.00";
    QTest::newRow("negative clamps to Min") << 0.0 << 100.0 << 3.0 << "-5" << 0.0 << "0.00";
    QTest::newRow("above Max clamps") << 0.0 << 100.0 << 3.0 << "150" << 100.0 << "100.00";
    QTest::newRow("unreadable keeps the old value") << 0.0 << 100.0 << 7.0 << "." << 7.0 << "7.00";
    QTest::newRow("lone sign keeps the old value") << 0.0 << 100.0 << 7.0 << "-" << 7.0 << "7.00";
    QTest::newRow("letters are dropped while typing") << 0.0 << 100.0 << 0.0 << "1x2 l" << 12.0 << "12.00";
    QTest::newRow("leading plus") << 0.0 << 100.0 << 0.0 << "+5" << 5.0 << "5.00";
    QTest::newRow("no leading digit") << 0.0 << 100.0 << 0.0 << ".5" << 0.5 << "0.50";
    QTest::newRow("exact tie holds the even neighbour") << 0.0 << 100.0 << 0.0 << "0.125" << 0.12 << "0.12";
    QTest::newRow("exact tie rounds up to even") << 0.0 << 100.0 << 0.0 << "0.375" << 0.38 << "0.38";
    QTest::newRow("tiny negative is 0, never -0.00") << -10.0 << 10.0 << 1.0 << "-0.001" << 0.0 << "0.00";
    // A field holds no digit that it does not show.
    QTest::newRow("hidden decimals round up") << 0.0 << 100.0 << 7.0 << "39,996" << 40.0 << "40.00";
    QTest::newRow("hidden decimals round down") << 0.0 << 100.0 << 7.0 << "40.002" << 40.0 << "40.00";
    QTest::newRow("a positive number shown as 0") << 0.0 << 100.0 << 7.0 << "0,001" << 0.0 << "0.00";
    QTest::newRow("rounded to 100") << 0.0 << 100.0 << 7.0 << "99.999" << 100.0 << "100.00";
    QTest::newRow("rounded, then clamped at Max") << 0.0 << 100.0 << 7.0 << "100,004" << 100.0 << "100.00";
    QTest::newRow("rounded, then clamped at Min") << 0.0 << 100.0 << 7.0 << "-0,004" << 0.0 << "0.00";
    QTest::newRow("rounded into the range") << 10.0 << 44.0 << 20.0 << "9.996" << 10.0 << "10.00";
    QTest::newRow("hidden decimals of a large number") << 0.0 << 2147483648.0 << 0.0 << "2147483647,996" << 2147483648.0 << "2147483648.00";
    QTest::newRow("negative shows a minus") << -10.0 << 10.0 << 1.0 << "-2.5" << -2.5 << "-2.50";
    QTest::newRow("large range has no group separators") << 0.0 << 2147483648.0 << 0.0 << "3000000000" << 2147483648.0 << "2147483648.00";
    // clang-format on
}

void NumberBoxTest::typingCommitsOnFocusLoss() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, old);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);

    field_->SetRange(min, max);
    field_->SetValue(old);
    GuiTest::TypeInto(field_, typed);
    QCOMPARE(field_->Value(), old); // still only text
    QTest::mouseClick(other_, Qt::LeftButton);
    QCOMPARE(field_->Value(), value);
    QCOMPARE(field_->text(), Localised(shown));
    QCOMPARE(field_->Value(), Shown(field_));
    QVERIFY(!std::signbit(field_->Value()) || field_->Value() != 0);
}

void NumberBoxTest::enterCommitsAndEscapeReverts() {
    field_->SetValue(7);
    GuiTest::TypeInto(field_, Localised("8.5"));
    QTest::keyClick(field_, Qt::Key_Escape);
    QCOMPARE(field_->text(), Localised("7.00"));
    QCOMPARE(field_->selectedText(), field_->text());
    QCOMPARE(field_->Value(), 7.0);

    GuiTest::TypeInto(field_, Localised("8.5"));
    QTest::keyClick(field_, Qt::Key_Return);
    QCOMPARE(field_->Value(), 8.5);
    QCOMPARE(field_->text(), Localised("8.50"));
    QVERIFY(field_->hasFocus());
}

// The number typed is the number shown, to the last digit, and passing through the field
// leaves it so. A result written into a field is held as shown too.
void NumberBoxTest::holdsTheNumberItShows() {
    GuiTest::TypeInto(field_, Localised("1.23456"));
    QTest::keyClick(field_, Qt::Key_Enter);
    QCOMPARE(field_->text(), Localised("1.23"));
    QCOMPARE(field_->Value(), 1.23);
    QTest::mouseClick(other_, Qt::LeftButton);
    QTest::mouseClick(field_, Qt::LeftButton);
    QTest::mouseClick(other_, Qt::LeftButton);
    QCOMPARE(field_->Value(), 1.23);

    QSignalSpy changed(field_, &TNumberBox::ValueChanged);
    field_->SetValue(4.99925);
    QCOMPARE(field_->Value(), 5.0);
    QCOMPARE(field_->text(), Localised("5.00"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toDouble(), 5.0);
    field_->SetValue(5.001);
    QCOMPARE(changed.size(), 1);
    field_->SetValue(0.1 + 0.2); // not the double nearest to 0.3
    QCOMPARE(field_->Value(), 0.3);
}

void NumberBoxTest::stepsWithArrowsAndWheel_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("wheel"); // angle deltas; 120 is one notch
    QTest::addColumn<double>("value");

    using Turns = QList<int>;
    // clang-format off
    QTest::newRow("up") << 5.5 << int(Qt::Key_Up) << Turns{} << 6.5;
    QTest::newRow("down") << 5.5 << int(Qt::Key_Down) << Turns{} << 4.5;
    QTest::newRow("up clamps at Max") << 99.5 << int(Qt::Key_Up) << Turns{} << 100.0;
    QTest::newRow("down clamps at Min") << 0.5 << int(Qt::Key_Down) << Turns{} << 0.0;
    QTest::newRow("wheel up") << 5.0 << 0 << Turns{120} << 6.0;
    QTest::newRow("wheel down clamps") << 0.25 << 0 << Turns{-120} << 0.0;
    QTest::newRow("two notches at once") << 5.0 << 0 << Turns{240} << 7.0;
    QTest::newRow("touchpad fractions add up to a step") << 5.0 << 0 << Turns{30, 30, 30, 30} << 6.0;
    QTest::newRow("touchpad fractions short of a step") << 5.0 << 0 << Turns{30, 60} << 5.0;
    // clang-format on
}

void NumberBoxTest::stepsWithArrowsAndWheel() {
    QFETCH(double, start);
    QFETCH(int, key);
    QFETCH(QList<int>, wheel);
    QFETCH(double, value);

    field_->SetValue(start);
    QTest::mouseClick(field_, Qt::LeftButton);
    if (key != 0)
        QTest::keyClick(field_, Qt::Key(key));
    for (int delta : wheel)
        TurnWheel(field_, delta);
    QCOMPARE(field_->Value(), value);
    QCOMPARE(field_->text(), NumberText::Format(value, GuiTest::TestLocale()));
}

// Over a field that the user is not working in, the wheel scrolls the window instead of changing
// a value out of the user's sight.
void NumberBoxTest::wheelStepsOnlyTheFocusedField() {
    QScrollArea area;
    auto* content = new QWidget();
    content->setFixedSize(250, 2000);
    auto* under = new TNumberBox(content);
    auto* worked = new TNumberBox(content);
    under->setGeometry(10, 200, 150, 30);
    worked->setGeometry(10, 250, 150, 30);
    area.setWidget(content);
    area.resize(280, 400);
    QVERIFY(Activate(&area));
    under->SetValue(5);
    worked->SetValue(5);
    worked->setFocus(Qt::TabFocusReason);
    QScrollBar* scroll = area.verticalScrollBar();

    TurnWheel(under, -QWheelEvent::DefaultDeltasPerStep);
    QCOMPARE(under->Value(), 5.0);
    QVERIFY(scroll->value() > 0);

    const int scrolled = scroll->value();
    TurnWheel(worked, -QWheelEvent::DefaultDeltasPerStep);
    QCOMPARE(worked->Value(), 4.0);
    QCOMPARE(scroll->value(), scrolled);
}

void NumberBoxTest::readOnlyFieldIgnoresTheUser() {
    field_->SetValue(5);
    field_->setReadOnly(true);
    QTest::mouseClick(field_, Qt::LeftButton);
    QTest::keyClicks(field_, "9");
    QTest::keyClick(field_, Qt::Key_Up);
    const QPoint at = field_->rect().center();
    QWheelEvent wheel(at, field_->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(field_, &wheel);
    QTest::mouseClick(other_, Qt::LeftButton);
    QCOMPARE(field_->Value(), 5.0);
    QCOMPARE(field_->text(), Localised("5.00"));
    field_->SetValue(150); // code still writes results into it, clamped
    QCOMPARE(field_->Value(), 100.0);
}

void NumberBoxTest::focusFromTheKeyboardSelectsTheValue_data() {
    QTest::addColumn<int>("arrival");
    // clang-format off
    QTest::newRow("Tab") << int(ByTab);
    QTest::newRow("Shift+Tab") << int(ByBacktab);
    QTest::newRow("given by code") << int(ByCode);
    QTest::newRow("its window activated again") << int(ByWindowActivation);
    QTest::newRow("a failed check, after its message") << int(ByFailedCheck);
    // clang-format on
}

// Whichever way the keyboard brings the user to a field, typing replaces the value; appended to
// "7,00", typing 45 would give 7,0045.
void NumberBoxTest::focusFromTheKeyboardSelectsTheValue() {
    QFETCH(int, arrival);
    field_->SetValue(7);
    QCOMPARE(QApplication::focusWidget(), other_);
    switch (arrival) {
    case ByTab:
        QTest::keyClick(window_->windowHandle(), Qt::Key_Tab);
        break;
    case ByBacktab:
        QTest::keyClick(window_->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case ByCode:
        field_->setFocus(Qt::OtherFocusReason);
        break;
    case ByWindowActivation:
        QTest::mouseClick(field_, Qt::LeftButton);
        QTest::mouseClick(field_, Qt::LeftButton);
        QVERIFY(!field_->hasSelectedText());
        QVERIFY(Activate(elsewhere_));
        QVERIFY(Activate(window_));
        elsewhere_->hide();
        break;
    case ByFailedCheck: {
        QVERIFY(!RejectInput(field_, QStringLiteral("Въведете число.")));
        // The box is closed from the keyboard once it shows.
        QMessageBox* box = nullptr;
        QVERIFY(QTest::qWaitFor([&box] { return (box = GuiTest::OpenMessageBox()) != nullptr; }));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!GuiTest::OpenMessageBox());
        QVERIFY(Activate(window_));
        break;
    }
    }
    QCOMPARE(QApplication::focusWidget(), field_);
    QCOMPARE(field_->selectedText(), Localised("7.00"));
    QTest::keyClicks(field_, "45");
    QCOMPARE(field_->text(), QStringLiteral("45"));
    QTest::keyClick(field_, Qt::Key_Return);
    QCOMPARE(field_->Value(), 45.0);
}

// As in a browser's address bar: the click that brings the focus selects the value, so that
// typing replaces it. Appended to the "0,00" it would otherwise land after, typing 10 gives
// 0,0010.
void NumberBoxTest::clickSelectsTheWholeValue() {
    field_->SetValue(0);
    QTest::mouseClick(field_, Qt::LeftButton, {},
                      QPoint(field_->width() - 4, field_->height() / 2));
    QVERIFY(field_->hasFocus());
    QCOMPARE(field_->selectedText(), Localised("0.00"));
    QTest::keyClicks(field_, "10");
    QTest::mouseClick(other_, Qt::LeftButton);
    QCOMPARE(field_->Value(), 10.0);
    QCOMPARE(field_->text(), Localised("10.00"));
}

void NumberBoxTest::clickInTheFocusedFieldPlacesTheCaret() {
    field_->SetValue(7);
    QTest::mouseClick(field_, Qt::LeftButton);
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(2, field_->height() / 2));
    QVERIFY(field_->hasFocus());
    QVERIFY(!field_->hasSelectedText());
    QCOMPARE(field_->cursorPosition(), 0);
    QTest::keyClicks(field_, "1");
    QCOMPARE(field_->text(), Localised("17.00"));
}

void NumberBoxTest::clickFromAnotherWindowSelects_data() {
    QTest::addColumn<int>("order");
    // clang-format off
    QTest::newRow("the window activated before the press") << int(ActivatedBeforePress);
    QTest::newRow("the press before the activation") << int(PressBeforeActivation);
    QTest::newRow("the click before the activation") << int(ClickBeforeActivation);
    // clang-format on
}

// Enter 40, click another window of the program, click back into the field and type 38: the
// click that brings the focus back selects the value, as a click from another field does.
// Typed after "40,00", 38 would give 40,0038, which shows 40,00 and computes as 40. Once the
// field has the focus, a click places the caret again. Real mouse events, through the windows.
void NumberBoxTest::clickFromAnotherWindowSelects() {
    QFETCH(int, order);
    GuiTest::TypeInto(field_, QStringLiteral("40"));
    QTest::keyClick(field_, Qt::Key_Return);
    QCOMPARE(field_->text(), Localised("40.00"));
    QVERIFY(!field_->hasSelectedText());

    QVERIFY(Activate(elsewhere_));
    QTest::mouseClick(elsewhere_->windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!field_->hasFocus());
    QWindow* back = window_->windowHandle();
    const auto inField = [this](int x) {
        return field_->mapTo(window_, QPoint(x, field_->height() / 2));
    };
    const QPoint end = inField(field_->width() - 4);
    switch (order) {
    case ActivatedBeforePress:
        QVERIFY(Activate(window_));
        QTest::mouseClick(back, Qt::LeftButton, {}, end);
        break;
    case PressBeforeActivation:
        QTest::mousePress(back, Qt::LeftButton, {}, end);
        QVERIFY(Activate(window_));
        QTest::mouseRelease(back, Qt::LeftButton, {}, end);
        break;
    case ClickBeforeActivation:
        QTest::mouseClick(back, Qt::LeftButton, {}, end);
        QVERIFY(Activate(window_));
        break;
    }
    elsewhere_->hide();
    QCOMPARE(QApplication::focusWidget(), field_);
    QCOMPARE(field_->selectedText(), Localised("40.00"));
    QTest::keyClicks(field_, "38");
    QCOMPARE(field_->text(), QStringLiteral("38"));
    QTest::keyClick(field_, Qt::Key_Return);
    QCOMPARE(field_->Value(), 38.0);

    QTest::mouseClick(back, Qt::LeftButton, {}, inField(2));
    QVERIFY(!field_->hasSelectedText());
    QCOMPARE(field_->cursorPosition(), 0);
}

// The window brought back from the keyboard selects the value. The first click into the field,
// however long the user took to come to it, selects it too, so that typing replaces it; the
// next click places the caret.
void NumberBoxTest::clickLongAfterTheWindowCameBackSelectsThenPlacesTheCaret() {
    field_->SetValue(7);
    QTest::mouseClick(field_, Qt::LeftButton);
    QVERIFY(Activate(elsewhere_));
    QVERIFY(Activate(window_));
    elsewhere_->hide();
    QCOMPARE(QApplication::focusWidget(), field_);
    QCOMPARE(field_->selectedText(), Localised("7.00"));
    // Longer than any double-click interval: the user reads before clicking.
    QTest::qWait(2 * QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    const QPoint start = field_->mapTo(window_, QPoint(2, field_->height() / 2));
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, start);
    QCOMPARE(field_->selectedText(), Localised("7.00"));
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, start);
    QVERIFY(!field_->hasSelectedText());
    QCOMPARE(field_->cursorPosition(), 0);
}

// The decimal key of a Bulgarian keyboard's keypad writes a comma, whatever the locale.
void NumberBoxTest::numpadCommaIsADecimalPoint() {
    field_->SetValue(7);
    GuiTest::TypeInto(field_, QStringLiteral("12"));
    QTest::keyClick(field_, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClick(field_, Qt::Key_5, Qt::KeypadModifier);
    QCOMPARE(field_->text(), QStringLiteral("12,5"));
    QTest::keyClick(field_, Qt::Key_Return);
    QCOMPARE(field_->Value(), 12.5);
}

void NumberBoxTest::dropCommitsWhatItShows_data() {
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<double>("old");
    QTest::addColumn<bool>("atEnd"); // or at the start
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");

    // clang-format off
    QTest::newRow("a digit at the start") << "3" << false << 10.0 << false << true << "310.00" << 310.0;
    QTest::newRow("a number with its unit") << "2 l" << false << 10.0 << false << true << "210.00" << 210.0;
    QTest::newRow("into the field being typed in") << "3" << true << 10.0 << false << true << "310.00" << 310.0;
    QTest::newRow("words are refused") << "three" << false << 10.0 << false << false << "10.00" << 10.0;
    QTest::newRow("a second separator is refused") << "0.5" << false << 10.0 << false << false << "10.00" << 10.0;
    // A digit after the two shown would be a digit that no one sees.
    QTest::newRow("a digit after the decimals") << "2" << false << 40.0 << true << true << "40.00" << 40.0;
    QTest::newRow("a digit after the decimals, rounding up") << "7" << false << 40.0 << true << true << "40.01" << 40.01;
    QTest::newRow("a digit after the decimals of the field being typed in") << "2" << true << 40.0 << true << true << "40.00" << 40.0;
    // clang-format on
}

// A drop shows and uses the same number: dropped onto a field the user is not working in, it
// is committed at once; into the field being typed in, it is typed text like the rest.
void NumberBoxTest::dropCommitsWhatItShows() {
    QFETCH(QString, dropped);
    QFETCH(bool, focused);
    QFETCH(double, old);
    QFETCH(bool, atEnd);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);
    QFETCH(double, value);

    field_->SetRange(0, 1000);
    field_->SetValue(old);
    if (focused)
        field_->setFocus(Qt::TabFocusReason);
    const QString before = field_->text();
    QMimeData data;
    data.setText(Localised(dropped));
    const QPointF at(atEnd ? field_->width() - 4 : 2, field_->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &drop);
    if (focused && accepted) {
        QCOMPARE(field_->text(), atEnd ? before + Localised(dropped) : Localised(dropped) + before);
        QCOMPARE(field_->Value(), old);
    } else {
        QCOMPARE(field_->text(), Localised(shown));
        QCOMPARE(field_->Value(), value);
    }
    QTest::mouseClick(other_, Qt::LeftButton);
    QCOMPARE(field_->Value(), value);
    QCOMPARE(field_->text(), Localised(shown));
    QCOMPARE(field_->Value(), Shown(field_));
}

// Where the window system has a selection (X11), the middle button pastes it as Ctrl+V does.
void NumberBoxTest::middleClickPastesAsAPasteDoes() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("this platform has no selection to paste");
    field_->SetValue(10);
    clipboard->setText(QStringLiteral("60\t10"), QClipboard::Selection);
    QTest::mouseClick(field_, Qt::MiddleButton, {}, QPoint(2, field_->height() / 2));
    QCOMPARE(field_->text(), Localised("10.00"));
    clipboard->setText(QStringLiteral("−5 l"), QClipboard::Selection);
    field_->SetRange(-10, 100);
    field_->selectAll();
    QTest::keyClick(field_, Qt::Key_Delete);
    QTest::mouseClick(field_, Qt::MiddleButton, {}, QPoint(2, field_->height() / 2));
    QCOMPARE(field_->text(), QStringLiteral("-5"));
    QTest::keyClick(field_, Qt::Key_Return);
    QCOMPARE(field_->Value(), -5.0);
}

// A middle-click paste of "5" after "40,00" gives 40,005, which is committed as the 40,01 that
// the field then shows (the binary 40.005 lies just above the tie), and "4" gives 40,00.
void NumberBoxTest::middleClickCommitsWhatItShows() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("this platform has no selection to paste");
    for (const auto& [pasted, value] : {std::pair{"5", 40.01}, std::pair{"4", 40.0}}) {
        field_->SetValue(40);
        other_->setFocus(Qt::OtherFocusReason);
        clipboard->setText(QString::fromLatin1(pasted), QClipboard::Selection);
        QTest::mouseClick(field_, Qt::MiddleButton, {},
                          QPoint(field_->width() - 4, field_->height() / 2));
        QCOMPARE(field_->text(), Localised("40.00") + QString::fromLatin1(pasted));
        QTest::mouseClick(other_, Qt::LeftButton);
        QCOMPARE(field_->Value(), value);
        QCOMPARE(field_->Value(), Shown(field_));
    }
}

void NumberBoxTest::settingTheValueClampsAndRefusesNaN() {
    field_->SetValue(42);
    field_->SetValue(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(field_->Value(), 42.0);
    field_->SetValue(-std::numeric_limits<double>::infinity());
    QCOMPARE(field_->Value(), 0.0);
    field_->SetValue(std::numeric_limits<double>::infinity());
    QCOMPARE(field_->Value(), 100.0);
    field_->SetValue(-0.0);
    QCOMPARE(field_->text(), Localised("0.00"));
}

void NumberBoxTest::rangeChangeClampsTheValue() {
    field_->SetValue(50);
    field_->SetRange(10, 44);
    QCOMPARE(field_->Value(), 44.0);
    field_->SetMin(45);
    QCOMPARE(field_->Min(), 45.0);
    QCOMPARE(field_->Value(), 45.0);
}

void NumberBoxTest::refusedInputChangesNothing_data() {
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength"); // 0: the caret at selectionStart
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");

    const QString none;
    // clang-format off
    QTest::newRow("letter over the whole value") << 0 << 5 << "x" << none << "10.00" << 10.0;
    QTest::newRow("Space over the whole value") << 0 << 5 << " " << none << "10.00" << 10.0;
    QTest::newRow("Cyrillic letter over a part") << 1 << 4 << "ж" << none << "10.00" << 10.0;
    QTest::newRow("letters at the caret") << 2 << 0 << "ab" << none << "10.00" << 10.0;
    QTest::newRow("words pasted over the whole value") << 0 << 5 << none << "garbage" << "10.00" << 10.0;
    QTest::newRow("blanks pasted over a part") << 3 << 2 << none << " \t " << "10.00" << 10.0;
    QTest::newRow("a paste drops the unit") << 0 << 5 << none << "12.5 l" << "12.5" << 12.5;
    QTest::newRow("a paste that begins like the old text") << 0 << 5 << none << "1 l" << "1" << 1.0;
    QTest::newRow("a paste with a Cyrillic unit") << 0 << 5 << none << "1 кг" << "1" << 1.0;
    QTest::newRow("a paste with the Unicode minus") << 0 << 5 << none << "−5" << "-5" << -5.0;
    QTest::newRow("a paste with an en dash") << 0 << 5 << none << "–5" << "-5" << -5.0;
    QTest::newRow("a paste with hidden decimals") << 0 << 5 << none << "39.996 l" << "39.996" << 40.0;
    QTest::newRow("a paste after the decimals") << 5 << 0 << none << "4" << "10.004" << 10.0;
    QTest::newRow("a paste with a word before the number") << 0 << 5 << none << "about 12.5 litres" << "10.00" << 10.0;
    QTest::newRow("an exponent pasted") << 0 << 5 << none << "1e5" << "10.00" << 10.0;
    QTest::newRow("a fraction pasted") << 0 << 5 << none << "1/2" << "10.00" << 10.0;
    QTest::newRow("two cells pasted") << 0 << 5 << none << "60\t10" << "10.00" << 10.0;
    QTest::newRow("a number pasted after the decimals") << 5 << 0 << none << "5.5" << "10.00" << 10.0;
    QTest::newRow("a second separator typed") << 5 << 0 << "." << none << "10.00" << 10.0;
    QTest::newRow("a sign typed inside") << 2 << 0 << "-" << none << "10.00" << 10.0;
    QTest::newRow("typed letters among digits are dropped") << 0 << 5 << "1x2" << none << "12" << 12.0;
    // clang-format on
}

// A key or a paste that brings nothing the field takes leaves text and selection as they were.
// It must never empty the field, which would commit the field's minimum (here far below zero).
void NumberBoxTest::refusedInputChangesNothing() {
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(double, value);

    field_->SetRange(-2147483904.0, 2147483904.0);
    field_->SetValue(10);
    field_->setFocus(Qt::OtherFocusReason);
    if (selectionLength > 0)
        field_->setSelection(selectionStart, selectionLength);
    else
        field_->setCursorPosition(selectionStart);
    if (!pasted.isNull()) {
        QGuiApplication::clipboard()->setText(Localised(pasted));
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    } else {
        TypeKeys(field_, typed);
    }
    QCOMPARE(field_->text(), Localised(shown));
    if (Localised(shown) == Localised("10.00")) {
        QCOMPARE(field_->selectionStart(), selectionLength > 0 ? selectionStart : -1);
        QCOMPARE(field_->selectionLength(), selectionLength);
        QCOMPARE(field_->cursorPosition(), selectionStart + selectionLength);
    }
    QTest::keyClick(field_, Qt::Key_Tab);
    QCOMPARE(field_->Value(), value);
    QCOMPARE(field_->Value(), Shown(field_));
}

// The field's own context menu is part of typing into it: the text typed so far stays text
// while the menu is open, and a paste from it goes where the caret was.
void NumberBoxTest::contextMenuPasteGoesToTheCaret() {
    field_->SetRange(0, 1000);
    field_->SetValue(7);
    GuiTest::TypeInto(field_, QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {},
                      field_->mapTo(window_, field_->rect().center()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(field_->text(), QStringLiteral("12"));
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste")))
            paste = action;
    QVERIFY(paste);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(field_->text(), QStringLiteral("125"));
    QTest::keyClick(field_, Qt::Key_Return);
    QCOMPARE(field_->Value(), 125.0);
}

// The pure text -> value rule, for locales with different separators.
void NumberBoxTest::commitRules_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("old");
    QTest::addColumn<double>("value");

    // clang-format off
    QTest::newRow("bg comma") << "bg_BG" << "12,5" << 1.0 << 12.5;
    QTest::newRow("bg point") << "bg_BG" << "12.5" << 1.0 << 12.5;
    QTest::newRow("bg group separator removed") << "bg_BG" << QString("1") + QChar(0x00A0) + "000" << 1.0 << 1000.0;
    QTest::newRow("en comma is a decimal point") << "en_US" << "12,5" << 1.0 << 12.5;
    QTest::newRow("de point is a decimal point") << "de_DE" << "12.5" << 1.0 << 12.5;
    QTest::newRow("tr point is a decimal point") << "tr_TR" << "12.5" << 1.0 << 12.5;
    QTest::newRow("C comma is a decimal point") << "C" << "12,5" << 1.0 << 12.5;
    QTest::newRow("de comma") << "de_DE" << "12,5" << 1.0 << 12.5;
    QTest::newRow("blanks trimmed") << "en_US" << "  7.5 " << 1.0 << 7.5;
    QTest::newRow("blank is Min") << "en_US" << "   " << 50.0 << 0.0;
    QTest::newRow("two points") << "en_US" << "1.2.3" << 7.0 << 7.0;
    QTest::newRow("sign inside") << "en_US" << "1-2" << 7.0 << 7.0;
    QTest::newRow("two signs") << "en_US" << "+-2" << 7.0 << 7.0;
    QTest::newRow("exponent is not typeable") << "en_US" << "1e2" << 7.0 << 7.0;
    QTest::newRow("infinity word") << "en_US" << "inf" << 7.0 << 7.0;
    QTest::newRow("nan word") << "en_US" << "nan" << 7.0 << 7.0;
    QTest::newRow("trailing point") << "en_US" << "5." << 7.0 << 5.0;
    QTest::newRow("beyond double range clamps") << "en_US" << QString(400, QChar('9')) << 7.0 << 1e6;
    QTest::newRow("beyond double range negative") << "en_US" << "-" + QString(400, QChar('9')) << 7.0 << 0.0;
    QTest::newRow("shown text is the value") << "en_US" << "1.23" << 1.2345 << 1.23;
    QTest::newRow("hidden decimals rounded up") << "bg_BG" << "39,996" << 1.0 << 40.0;
    QTest::newRow("hidden decimals rounded to 0") << "en_US" << "0,001" << 1.0 << 0.0;
    QTest::newRow("rounded, then clamped") << "de_DE" << "1000000,004" << 1.0 << 1e6;
    // clang-format on
}

void NumberBoxTest::commitRules() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, old);
    QFETCH(double, value);
    QCOMPARE(NumberText::Commit(text, QLocale(locale), old, 0, 1e6), value);
}

void NumberBoxTest::formatRoundsTiesToEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("bg");

    // clang-format off
    QTest::newRow("0.125") << 0.125 << "0.12" << "0,12";
    QTest::newRow("0.375") << 0.375 << "0.38" << "0,38";
    QTest::newRow("2.5 hundredths below a tie") << 2.675 << "2.67" << "2,67";
    QTest::newRow("single 1.4") << double(1.4f) << "1.40" << "1,40";
    QTest::newRow("-0.004") << -0.004 << "0.00" << "0,00";
    QTest::newRow("-0.0") << -0.0 << "0.00" << "0,00";
    QTest::newRow("-8.29") << -8.29 << "-8.29" << "-8,29";
    QTest::newRow("2^31") << 2147483648.0 << "2147483648.00" << "2147483648,00";
    // clang-format on
}

void NumberBoxTest::formatRoundsTiesToEven() {
    QFETCH(double, value);
    QFETCH(QString, en);
    QFETCH(QString, bg);
    QCOMPARE(NumberText::Format(value, QLocale(QStringLiteral("en_US"))), en);
    QCOMPARE(NumberText::Format(value, QLocale(QStringLiteral("bg_BG"))), bg);
}

QTEST_MAIN(NumberBoxTest)
#include "NumberBoxTest.moc"
