// A long run of random but possible use of the whole program: windows opened from the menu,
// typing and pasting into fields, Enter, Escape, the arrows, Tab and the wheel, "Изчисли",
// closing and reopening windows, the About box. After every action every field of every window
// that has been open holds a finite value within its range and, unless it is being typed into,
// shows that value with two decimals, no message box is left open, and the action has shown at most
// one message.
//
// The run is seeded and prints its seed; VELBOMAT_SOAK_SEED=<number> repeats a run and
// VELBOMAT_SOAK_ROUNDS=<n> makes it n rounds of 500 actions long.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/URakiaMain.h"
#include "frame/UForm.h"
#include "frame/UNumberBox.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <random>

namespace {

constexpr int ActionsPerRound = 500;
constexpr int DefaultRounds = 6;
constexpr quint32 DefaultSeed = 20260606;
constexpr qsizetype RecentActions = 40;

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomUse_data();
    void randomUse();

private:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    template <typename T> T PickFrom(const QList<T>& items) {
        return items[Pick(int(items.size()))];
    }

    void Act();
    void OpenFromMenu(int row);
    void CloseAbout();
    void CloseWindow(TForm* window);
    void TypeInto(TNumberBox* field);
    void EnterNumber(TNumberBox* field);
    void KeyIn(QWidget* widget, const QString& text);
    void PasteInto(TNumberBox* field);
    void PressKey(TForm* window);
    void Wheel(TNumberBox* field);
    void ClickCalculate(TForm* window);
    void ClickSomewhere(TForm* window);

    QString RandomText(bool forPaste);
    void Activate(QWidget* window);
    void ClickInMain(QWidget* widget, QPoint pos = QPoint(-1, -1));
    void Log(const QString& action);
    void Expect(bool holds, const QString& what);
    QString CheckEveryField() const;

    QList<TForm*> Windows() const;
    QList<TForm*> OpenWindows() const;

    std::mt19937 random_;
    quint32 seed_ = DefaultSeed;
    int step_ = 0;
    QStringList recent_;
    QString failure_;
    // Messages the current action may show: one for each click it makes.
    int clicks_ = 1;
    GuiTest::MessageWatcher* watcher_ = nullptr;
};

// The offscreen platform cannot raise windows or pass size hints on; it says so on every try,
// thousands of times in a run.
QtMessageHandler previousHandler = nullptr;

void DropOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, text);
}

void SoakTest::initTestCase() {
    previousHandler = qInstallMessageHandler(DropOffscreenNoise);
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("VELBOMAT_SOAK_SEED").toUInt(&ok);
    seed_ = ok ? seed : DefaultSeed;
    random_.seed(seed_);
    qInfo("soak seed %u (VELBOMAT_SOAK_SEED repeats a run)", seed_);

    GuiTest::UseTestLocale();
    ApplyStyle();
    CreateForms();
    FrmRakiaMain->Show();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    watcher_ = new GuiTest::MessageWatcher();
}

void SoakTest::cleanupTestCase() {
    qInfo("%d actions, %d messages read and closed", step_, int(watcher_->Boxes().size()));
    delete watcher_;
}

void SoakTest::randomUse_data() {
    QTest::addColumn<int>("actions");
    bool ok = false;
    int rounds = qEnvironmentVariableIntValue("VELBOMAT_SOAK_ROUNDS", &ok);
    if (!ok || rounds < 1)
        rounds = DefaultRounds;
    for (int round = 1; round <= rounds; ++round)
        QTest::addRow("round %d", round) << ActionsPerRound;
}

// Rounds continue one another: the same windows, fields and random sequence.
void SoakTest::randomUse() {
    QFETCH(int, actions);
    if (!failure_.isEmpty())
        QSKIP("an earlier round failed; its state is no start for another");
    for (int i = 0; i < actions; ++i) {
        ++step_;
        const qsizetype boxesBefore = watcher_->Boxes().size();
        clicks_ = 1;
        Act();
        // A message does not hold up the action that opened it: it is read and closed after.
        watcher_->CloseOpenBoxes();
        const QList<GuiTest::MessageWatcher::Seen>& boxes = watcher_->Boxes();
        Expect(boxes.size() - boxesBefore <= clicks_,
               QStringLiteral("%1 click(s) showed %2 messages")
                   .arg(clicks_)
                   .arg(boxes.size() - boxesBefore));
        for (qsizetype b = boxesBefore; b < boxes.size(); ++b)
            Expect(!boxes[b].text.isEmpty() && boxes[b].buttonCount == 1,
                   QStringLiteral("a message without text or with other than one button"));
        Expect(!QApplication::activeModalWidget(), QStringLiteral("a message box is still open"));
        const QString fields = CheckEveryField();
        Expect(fields.isEmpty(), fields);
        if (!failure_.isEmpty()) {
            // Line by line: QTest cuts a long failure message short.
            qInfo("the last actions:");
            for (const QString& action : recent_)
                qInfo("  %s", qPrintable(action));
        }
        QVERIFY2(failure_.isEmpty(),
                 qPrintable(
                     QStringLiteral("seed %1, action %2: %3").arg(seed_).arg(step_).arg(failure_)));
    }
}

void SoakTest::Act() {
    const QList<TForm*> open = OpenWindows();
    QList<TForm*> calculators;
    for (TForm* window : open)
        if (window->findChild<QPushButton*>(QStringLiteral("Button1")))
            calculators.append(window);

    if (FrmRakiaMain->DialogAbout->isVisible() && Chance(40))
        return CloseAbout();
    if (calculators.isEmpty() || Chance(10))
        return OpenFromMenu(Pick(FrmRakiaMain->LBMainMenu->count()));
    if (Chance(4))
        return CloseWindow(PickFrom(open));
    // Keys in the main window: its menu button, or the menu when it is open.
    if (Chance(3))
        return PressKey(FrmRakiaMain);

    TForm* window = PickFrom(calculators);
    const QList<TNumberBox*> fields = window->findChildren<TNumberBox*>();
    QList<TNumberBox*> inputs;
    for (TNumberBox* field : fields)
        if (!field->isReadOnly())
            inputs.append(field);
    const int what = Pick(100);
    if (what < 30)
        return TypeInto(PickFrom(inputs));
    if (what < 40)
        return EnterNumber(PickFrom(inputs));
    if (what < 47)
        return PasteInto(PickFrom(inputs));
    if (what < 67)
        return PressKey(window);
    if (what < 77)
        return Wheel(PickFrom(fields));
    if (what < 90)
        return ClickCalculate(window);
    if (what < 96)
        return ClickSomewhere(window);
    // A result field: clicked into and typed at, which must change nothing.
    return TypeInto(PickFrom(fields));
}

void SoakTest::OpenFromMenu(int row) {
    Activate(FrmRakiaMain);
    // The About box covers the main window; a person closes it before reaching the menu.
    if (FrmRakiaMain->DialogAbout->isVisible())
        CloseAbout();
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    Log(QStringLiteral("menu entry %1 \"%2\"").arg(row).arg(menu->item(row)->text()));
    if (!menu->isVisible())
        ClickInMain(FrmRakiaMain->sbMenu);
    Expect(menu->isVisible(), QStringLiteral("the menu button did not open the menu"));
    ClickInMain(menu, menu->visualItemRect(menu->item(row)).center());
    Expect(!menu->isVisible(), QStringLiteral("the menu stayed open after a click on an entry"));

    TForm* const opened[] = {FrmVelbomat,        FrmRakiaMix,        FrmRakiaSpirtomer,
                             FrmVinoTurshiaCalc, FrmVinoTurshiaCalc, FrmRakiaManual};
    if (row < int(std::size(opened))) {
        TForm* window = opened[row];
        Expect(window->isVisible(), QStringLiteral("the entry did not show its window"));
        Expect(QTest::qWaitForWindowActive(window),
               QStringLiteral("the window shown from the menu did not become active"));
        if (row == 3 || row == 4)
            Expect(FrmVinoTurshiaCalc->WhatCalc ==
                       (row == 3 ? TSoluteMode::Sugar : TSoluteMode::Brine),
                   QStringLiteral("the sugar and brine window is in the wrong mode"));
    } else if (row == 7) {
        Expect(FrmRakiaMain->DialogAbout->isVisible(), QStringLiteral("the About box is closed"));
    }
}

void SoakTest::CloseAbout() {
    Log(QStringLiteral("About box: OK"));
    Activate(FrmRakiaMain);
    ClickInMain(FrmRakiaMain->SpeedButton2);
    Expect(!FrmRakiaMain->DialogAbout->isVisible(), QStringLiteral("the About box stayed open"));
}

void SoakTest::CloseWindow(TForm* window) {
    Log(QStringLiteral("close %1").arg(window->objectName()));
    window->close();
    Expect(!window->isVisible(), QStringLiteral("the window did not close"));
}

void SoakTest::TypeInto(TNumberBox* field) {
    const QString text = RandomText(false);
    const bool replace = Chance(70);
    Log(QStringLiteral("%1 %2: type \"%3\"")
            .arg(field->objectName(), replace ? QStringLiteral("all selected") : QString(),
                 text.size() > 40
                     ? text.left(20) + QStringLiteral("… (%1 characters)").arg(text.size())
                     : text));
    Activate(field->window());
    QTest::mouseClick(field, Qt::LeftButton);
    if (replace) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
    }
    KeyIn(field, text);
}

// A number of the field's range as the field itself would show it, then Enter: the field must
// hold exactly that number (or keep its old value, if the text is what it already showed).
void SoakTest::EnterNumber(TNumberBox* field) {
    const auto low = qint64(std::ceil(field->Min() * 100));
    const auto high = qint64(std::floor(field->Max() * 100));
    const double number = double(std::uniform_int_distribution<qint64>(low, high)(random_)) / 100;
    const QString text = NumberText::Format(number, field->locale());
    Log(QStringLiteral("%1: enter \"%2\"").arg(field->objectName(), text));
    const double old = field->Value();
    const double expected = text == NumberText::Format(old, field->locale()) ? old : number;
    Activate(field->window());
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    KeyIn(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    Expect(field->Value() == expected, QStringLiteral("%1 holds %2 after \"%3\" and Enter")
                                           .arg(field->objectName())
                                           .arg(field->Value(), 0, 'g', 17)
                                           .arg(text));
}

// Key by key; QTest::keyClicks takes only Latin-1, a keyboard gives any character.
void SoakTest::KeyIn(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void SoakTest::PasteInto(TNumberBox* field) {
    const QString text = RandomText(true);
    Log(QStringLiteral("%1: paste \"%2\"").arg(field->objectName(), text.left(60)));
    QGuiApplication::clipboard()->setText(text);
    Activate(field->window());
    QTest::mouseClick(field, Qt::LeftButton);
    if (Chance(70))
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void SoakTest::PressKey(TForm* window) {
    static const QList<QPair<Qt::Key, const char*>> keys = {
        {Qt::Key_Return, "Enter"},      {Qt::Key_Enter, "keypad Enter"},
        {Qt::Key_Escape, "Escape"},     {Qt::Key_Up, "Up"},
        {Qt::Key_Down, "Down"},         {Qt::Key_Tab, "Tab"},
        {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_Backspace, "Backspace"},
        {Qt::Key_Delete, "Delete"},     {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},           {Qt::Key_Space, "Space"},
        {Qt::Key_PageUp, "Page Up"},    {Qt::Key_PageDown, "Page Down"},
    };
    const auto [key, name] = PickFrom(keys);
    Activate(window);
    const QWidget* focus = window->focusWidget();
    Log(QStringLiteral("%1 (focus on %2): %3")
            .arg(window->objectName(), focus ? focus->objectName() : QStringLiteral("nothing"),
                 QLatin1String(name)));
    // Enter on the open menu opens the current entry's window, as a click would; no other key
    // anywhere opens a window.
    const bool menuOpen = window == FrmRakiaMain && FrmRakiaMain->LBMainMenu->isVisible();
    const QList<TForm*> before = OpenWindows();
    // Through the window, as the keyboard delivers it: to whatever the window gives the keys.
    QTest::keyClick(window->windowHandle(), key,
                    key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    if (menuOpen)
        return;
    for (TForm* opened : OpenWindows())
        Expect(before.contains(opened),
               QStringLiteral("the key opened %1").arg(opened->objectName()));
    // Nor does one bring a window that is already open forward.
    if (window == FrmRakiaMain) {
        QCoreApplication::processEvents();
        Expect(FrmRakiaMain->isActiveWindow(),
               QStringLiteral("a key in the main window, its menu closed, activated another"));
    }
}

void SoakTest::Wheel(TNumberBox* field) {
    // Whole notches of an ordinary wheel, or the small steps of a touchpad.
    static const int deltas[] = {120, -120, 240, -360, 30, -30, 1200};
    const int delta = deltas[Pick(int(std::size(deltas)))];
    Log(QStringLiteral("%1: wheel %2").arg(field->objectName()).arg(delta));
    Activate(field->window());
    const QPointF pos = field->rect().center();
    QWheelEvent event(pos, field->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &event);
}

void SoakTest::ClickCalculate(TForm* window) {
    Log(QStringLiteral("%1: click \"Изчисли\"").arg(window->objectName()));
    Activate(window);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
}

// Anywhere in the window, once or twice: labels, group boxes, fields, the button.
void SoakTest::ClickSomewhere(TForm* window) {
    const QPoint pos(Pick(window->width()), Pick(window->height()));
    const bool twice = Chance(20);
    Activate(window);
    const QWidget* hit = window->childAt(pos);
    Log(QStringLiteral("%1: %2 at (%3, %4) on %5")
            .arg(window->objectName(),
                 twice ? QStringLiteral("double-click") : QStringLiteral("click"))
            .arg(pos.x())
            .arg(pos.y())
            .arg(hit ? hit->objectName() : QStringLiteral("the window")));
    clicks_ = twice ? 2 : 1;
    if (twice)
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, pos);
    else
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, pos);
}

// Numbers, near-numbers and garbage: separators in every place, signs, exponents, letters,
// no-break spaces, and now and then a number of hundreds of digits. Pasted text may also hold
// tabs and line breaks, which typing would turn into focus moves.
QString SoakTest::RandomText(bool forPaste) {
    static const QStringList pieces = {
        "0",      "1",          "5",          "9",     "12",     "40", "100",     "44",
        "10",     "2147483648", "2147483904", "-",     "+",      ".",  ",",       " ",
        "\u00a0", "e",          "E5",         "1e400", "abc",    "ж",  "€",       "1.2.3",
        "12,5",   ",5",         "0.005",      "0,004", "99.995", "-0", "1 234,5", "1,234.5"};
    QString text;
    const int count = Pick(6);
    for (int i = 0; i < count; ++i) {
        if (Chance(3)) {
            const int digits = 300 + Pick(200);
            text += Chance(50) ? QStringLiteral("0.") : QString();
            for (int d = 0; d < digits; ++d)
                text += QChar(u'0' + Pick(10));
        } else if (forPaste && Chance(5)) {
            text += Chance(50) ? QStringLiteral("\t") : QStringLiteral("\n");
        } else {
            text += PickFrom(pieces);
        }
    }
    return text;
}

// A person clicks into a window before acting in it; the window then has the keyboard.
void SoakTest::Activate(QWidget* window) {
    if (window->isActiveWindow())
        return;
    window->activateWindow();
    Expect(QTest::qWaitForWindowActive(window),
           QStringLiteral("%1 did not become active").arg(window->objectName()));
}

// A click delivered to the main window at the point of the widget, as the window system would,
// so that whatever lies on top there receives it.
void SoakTest::ClickInMain(QWidget* widget, QPoint pos) {
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    QTest::mouseClick(FrmRakiaMain->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(FrmRakiaMain, pos));
}

void SoakTest::Log(const QString& action) {
    recent_.append(QStringLiteral("%1. %2").arg(step_).arg(action));
    if (recent_.size() > RecentActions)
        recent_.removeFirst();
}

void SoakTest::Expect(bool holds, const QString& what) {
    if (!holds && failure_.isEmpty())
        failure_ = what;
}

QString SoakTest::CheckEveryField() const {
    for (TForm* window : Windows()) {
        // A window that has never been open has not written its numbers yet.
        if (!window->testAttribute(Qt::WA_WState_Polished))
            continue;
        for (TNumberBox* field : window->findChildren<TNumberBox*>()) {
            const QString name = window->objectName() + QLatin1Char('.') + field->objectName();
            const double value = field->Value();
            if (!std::isfinite(value) || value < field->Min() || value > field->Max())
                return QStringLiteral("%1 holds %2, outside [%3, %4]")
                    .arg(name)
                    .arg(value, 0, 'g', 17)
                    .arg(field->Min(), 0, 'g', 17)
                    .arg(field->Max(), 0, 'g', 17);
            if (NumberText::Filter(field->text(), field->locale()) != field->text())
                return QStringLiteral("%1 shows \"%2\", which could not be typed")
                    .arg(name, field->text());
            // The field being typed into shows what is typed until it commits.
            const QString shown = NumberText::Format(value, field->locale());
            if (!field->hasFocus() && field->text() != shown)
                return QStringLiteral("%1 holds %2 but shows \"%3\" instead of \"%4\"")
                    .arg(name)
                    .arg(value, 0, 'g', 17)
                    .arg(field->text(), shown);
            // Every field, inputs and results, holds the number it shows and no digit more.
            const double read = QString(shown)
                                    .replace(field->locale().decimalPoint(), QStringLiteral("."))
                                    .toDouble();
            if (value != read)
                return QStringLiteral("%1 holds %2 but shows \"%3\"")
                    .arg(name)
                    .arg(value, 0, 'g', 17)
                    .arg(shown);
        }
    }
    return QString();
}

QList<TForm*> SoakTest::Windows() const {
    return {FrmRakiaMain,      FrmVelbomat,        FrmRakiaMix,
            FrmRakiaSpirtomer, FrmVinoTurshiaCalc, FrmRakiaManual};
}

QList<TForm*> SoakTest::OpenWindows() const {
    QList<TForm*> open;
    for (TForm* window : Windows())
        if (window != FrmRakiaMain && window->isVisible())
            open.append(window);
    return open;
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
