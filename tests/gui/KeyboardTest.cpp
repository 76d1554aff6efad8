// The whole program from the keyboard alone, as a person without a mouse uses it: the menu
// opened from its button, every window reached through it, numbers typed over what the fields
// show, "Изчисли" pressed with Enter, messages read and closed with keys, and the About box.
// Every key goes to the window that has the keyboard, as a keyboard sends it. No mouse event is
// sent, and none may reach the program. Closing a window is the window manager's part (Alt+F4);
// the test closes it as the window manager does and gives the main window the keyboard again.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/ULinkLabel.h"
#include "app/URakiaMain.h"
#include "frame/UNumberBox.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QDesktopServices>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

using GuiTest::Localised;

namespace {

// Counts the mouse's presses, releases and wheel turns, wherever they go.
class MouseWatch : public QObject {
public:
    int events = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

// What a message box showed, read while it was open.
struct Message {
    QString text;
    bool okHadFocus = false;
};

} // namespace

// Receives the links that the About box hands to the desktop.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void mainWindowOpensOnTheMenuButton();
    void menuOpensAndClosesFromTheKeyboard_data();
    void menuOpensAndClosesFromTheKeyboard();
    void arrowsChooseAnEntry_data();
    void arrowsChooseAnEntry();
    void helpOnlyClosesTheMenu();
    void dilution();
    void twoBlendCorrectedAfterItsMessage();
    void correction();
    void sugarAndBrine_data();
    void sugarAndBrine();
    void guide();
    void aboutBox();

private:
    // A key as the keyboard sends it: to the window that has the keyboard, and there to
    // whatever has the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Type(const QString& text);
    // The field has the keyboard with its whole value selected; the text typed replaces it.
    static void TypeOver(TNumberBox* field, const QString& text);
    // From the menu button: Enter opens the menu, Down chooses the row, Enter opens it.
    static void Choose(int row);
    static void OpenFromMenu(int row, QWidget* window);
    // The window manager closes the window and gives the main window the keyboard; the focus is
    // back on the menu button.
    static void CloseAndReturn(QWidget* window);
    // Presses the key, which shows a message; the box is read once it shows and closed with
    // the answer. The window manager then gives the keyboard back to the window.
    static Message PressForMessage(Qt::Key key, Qt::Key answer, QWidget* window);

    MouseWatch mouse_;
    LinkCatcher links_;
};

void KeyboardTest::initTestCase() {
    GuiTest::UseTestLocale();
    ApplyStyle();
    CreateForms();
    qApp->installEventFilter(&mouse_);
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &links_, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &links_, "open");
    FrmRakiaMain->Show();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
}

void KeyboardTest::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    qApp->removeEventFilter(&mouse_);
    QCOMPARE(mouse_.events, 0);
}

// Each test starts where the one before left the user: back in the main window.
void KeyboardTest::init() {
    GuiTest::CloseWindowsBut(FrmRakiaMain);
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    QVERIFY(!FrmRakiaMain->LBMainMenu->isVisible());
    QVERIFY(!FrmRakiaMain->DialogAbout->isVisible());
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
}

void KeyboardTest::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWindow* window = QGuiApplication::focusWindow();
    QVERIFY2(window, "no window has the keyboard");
    QTest::keyClick(window, key, modifiers);
}

void KeyboardTest::Type(const QString& text) {
    for (QChar c : text) {
        QWindow* window = QGuiApplication::focusWindow();
        QVERIFY2(window, "no window has the keyboard");
        QTest::keyClick(window, c.toLatin1());
    }
}

void KeyboardTest::TypeOver(TNumberBox* field, const QString& text) {
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->selectedText(), field->text());
    Type(Localised(text));
    QCOMPARE(field->text(), Localised(text));
}

void KeyboardTest::Choose(int row) {
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
    Press(Qt::Key_Return);
    QVERIFY(menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), menu);
    for (int i = 0; i <= row; ++i)
        Press(Qt::Key_Down);
    QCOMPARE(menu->currentRow(), row);
    Press(Qt::Key_Return);
    QVERIFY(!menu->isVisible());
}

void KeyboardTest::OpenFromMenu(int row, QWidget* window) {
    Choose(row);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void KeyboardTest::CloseAndReturn(QWidget* window) {
    QVERIFY(window->close());
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
}

Message KeyboardTest::PressForMessage(Qt::Key key, Qt::Key answer, QWidget* window) {
    Message seen;
    Press(key);
    QMessageBox* box = nullptr;
    if (QTest::qWaitFor([&box] { return (box = GuiTest::OpenMessageBox()) != nullptr; })) {
        if (!QTest::qWaitForWindowActive(box))
            qWarning("the message box did not get the keyboard");
        seen.text = box->text();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        seen.okHadFocus = QTest::qWaitFor([ok] { return QApplication::focusWidget() == ok; });
        QTest::keyClick(box->windowHandle(), answer);
        if (!QTest::qWaitFor([] { return !GuiTest::OpenMessageBox(); }))
            qWarning("the message box stayed open");
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not get the keyboard back");
    return seen;
}

void KeyboardTest::mainWindowOpensOnTheMenuButton() {
    // Tab has nowhere else to go while the menu and the About box are closed.
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
}

void KeyboardTest::menuOpensAndClosesFromTheKeyboard_data() {
    QTest::addColumn<int>("openKey");
    QTest::addColumn<int>("openModifiers");
    QTest::addColumn<int>("closeKey");

    // clang-format off
    QTest::newRow("Enter, Escape") << int(Qt::Key_Return) << 0 << int(Qt::Key_Escape);
    QTest::newRow("keypad Enter, Escape") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(Qt::Key_Escape);
    QTest::newRow("Space, Escape") << int(Qt::Key_Space) << 0 << int(Qt::Key_Escape);
    QTest::newRow("Down, Escape") << int(Qt::Key_Down) << 0 << int(Qt::Key_Escape);
    QTest::newRow("F10, F10") << int(Qt::Key_F10) << 0 << int(Qt::Key_F10);
    QTest::newRow("menu key, menu key") << int(Qt::Key_Menu) << 0 << int(Qt::Key_Menu);
    QTest::newRow("F10, Escape") << int(Qt::Key_F10) << 0 << int(Qt::Key_Escape);
    QTest::newRow("Enter, Tab") << int(Qt::Key_Return) << 0 << int(Qt::Key_Tab);
    // clang-format on
}

void KeyboardTest::menuOpensAndClosesFromTheKeyboard() {
    QFETCH(int, openKey);
    QFETCH(int, openModifiers);
    QFETCH(int, closeKey);
    QListWidget* menu = FrmRakiaMain->LBMainMenu;

    Press(Qt::Key(openKey), Qt::KeyboardModifiers(openModifiers));
    QVERIFY(menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), menu);
    QCOMPARE(menu->currentRow(), -1);

    Press(Qt::Key(closeKey));
    QVERIFY(!menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
}

void KeyboardTest::arrowsChooseAnEntry_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("row");

    // clang-format off
    QTest::newRow("Down: the first") << QList<int>{Qt::Key_Down} << 0;
    QTest::newRow("Home: the first") << QList<int>{Qt::Key_Home} << 0;
    QTest::newRow("Up: the last") << QList<int>{Qt::Key_Up} << 7;
    QTest::newRow("End: the last") << QList<int>{Qt::Key_End} << 7;
    QTest::newRow("Down, Down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 1;
    QTest::newRow("End, Up") << QList<int>{Qt::Key_End, Qt::Key_Up} << 6;
    QTest::newRow("Down at the last stays") << QList<int>{Qt::Key_End, Qt::Key_Down} << 7;
    QTest::newRow("Up at the first stays") << QList<int>{Qt::Key_Home, Qt::Key_Up} << 0;
    QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    // clang-format on
}

void KeyboardTest::arrowsChooseAnEntry() {
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    QListWidget* menu = FrmRakiaMain->LBMainMenu;

    Press(Qt::Key_Return);
    for (int key : keys)
        Press(Qt::Key(key));
    QCOMPARE(menu->currentRow(), row);
    QCOMPARE(menu->selectedItems(), QList<QListWidgetItem*>{menu->item(row)});
    Press(Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
}

void KeyboardTest::helpOnlyClosesTheMenu() {
    Choose(6);
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->sbMenu);
    QVERIFY(!FrmRakiaMain->DialogAbout->isVisible());
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != FrmRakiaMain)
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void KeyboardTest::dilution() {
    TFrmVelbomat* window = FrmVelbomat;
    OpenFromMenu(0, window);
    TypeOver(window->IZAlkGrad, QStringLiteral("60"));
    Press(Qt::Key_Tab);
    TypeOver(window->IzKol, QStringLiteral("10"));
    Press(Qt::Key_Tab);
    TypeOver(window->JelAlkGrad, QStringLiteral("40"));
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Button1);
    Press(Qt::Key_Return);
    QCOMPARE(window->KolVod->text(), Localised(QStringLiteral("5.00")));

    // Back to the strength: zero fails the check, and the message is read and closed.
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
    TypeOver(window->IZAlkGrad, QStringLiteral("0"));
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Tab);
    const Message message = PressForMessage(Qt::Key_Enter, Qt::Key_Escape, window);
    QCOMPARE(message.text, QStringLiteral("Въведете алкохолен градус на изварената ракия."));
    QVERIFY(message.okHadFocus);
    TypeOver(window->IZAlkGrad, QStringLiteral("80"));
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Tab);
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(window->KolVod->text(), Localised(QStringLiteral("10.00")));

    CloseAndReturn(window);
}

// A missing strength is corrected right after its message: the 45 typed there replaces the
// field's 0,00 (appended to it, it would pass the check as 0,0045 and give 41,67 %).
void KeyboardTest::twoBlendCorrectedAfterItsMessage() {
    TFrmRakiaMix* window = FrmRakiaMix;
    OpenFromMenu(1, window);
    TypeOver(window->AL1, QStringLiteral("50"));
    Press(Qt::Key_Tab);
    TypeOver(window->LI1, QStringLiteral("5"));
    Press(Qt::Key_Tab);
    TypeOver(window->Al2, QStringLiteral("0"));
    Press(Qt::Key_Tab);
    TypeOver(window->LI2, QStringLiteral("1"));
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Button1);
    const Message message = PressForMessage(Qt::Key_Return, Qt::Key_Return, window);
    QCOMPARE(message.text, QStringLiteral("Въведете алкохолен градус на ракия 2."));
    QVERIFY(message.okHadFocus);

    TypeOver(window->Al2, QStringLiteral("45"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Button1);
    Press(Qt::Key_Return);
    QCOMPARE(window->SUMAL->text(), Localised(QStringLiteral("49.17")));
    QCOMPARE(window->SUMLI->text(), Localised(QStringLiteral("6.00")));

    CloseAndReturn(window);
}

void KeyboardTest::correction() {
    TFrmRakiaSpirtomer* window = FrmRakiaSpirtomer;
    OpenFromMenu(2, window);
    TypeOver(window->AL, QStringLiteral("40"));
    Press(Qt::Key_Tab);
    TypeOver(window->TE, QStringLiteral("15"));
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Button1);
    Press(Qt::Key_Return);
    QCOMPARE(window->KOEF->text(), Localised(QStringLiteral("2.00")));
    QCOMPARE(window->ALKKOR->text(), Localised(QStringLiteral("42.00")));

    // The coefficient can be typed into; a letter or a blank over its value changes nothing,
    // where it used to empty the field and commit its minimum, -2147483904.
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->KOEF);
    QCOMPARE(window->KOEF->selectedText(), window->KOEF->text());
    Press(Qt::Key_X);
    Press(Qt::Key_Space);
    QCOMPARE(window->KOEF->text(), Localised(QStringLiteral("2.00")));
    QCOMPARE(window->KOEF->selectedText(), window->KOEF->text());
    Press(Qt::Key_Tab);
    QCOMPARE(window->KOEF->Value(), 2.0);

    // On to the reading, which zero fails.
    Press(Qt::Key_Tab);
    TypeOver(window->AL, QStringLiteral("0"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    const Message message = PressForMessage(Qt::Key_Return, Qt::Key_Escape, window);
    QCOMPARE(message.text, QStringLiteral("Въведете алкохолен градус."));
    TypeOver(window->AL, QStringLiteral("40"));

    CloseAndReturn(window);
}

void KeyboardTest::sugarAndBrine_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    // clang-format off
    QTest::newRow("sugar for wine") << 3 << "Захарен градус на вино";
    QTest::newRow("brine for pickles") << 4 << "Саламура за туршия";
    // clang-format on
}

void KeyboardTest::sugarAndBrine() {
    QFETCH(int, row);
    QFETCH(QString, title);
    TFrmVinoTurshiaCalc* window = FrmVinoTurshiaCalc;
    OpenFromMenu(row, window);
    QCOMPARE(window->windowTitle(), title);
    TypeOver(window->EdVoda, QStringLiteral("10"));
    Press(Qt::Key_Tab);
    TypeOver(window->EdProcent, QStringLiteral("20"));
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Button1);
    Press(Qt::Key_Return);
    QCOMPARE(window->EdResultKol->text(), Localised(QStringLiteral("2.50")));

    // Back to the percentage, which must stay below 100.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    TypeOver(window->EdProcent, QStringLiteral("100"));
    Press(Qt::Key_Tab);
    const Message message = PressForMessage(Qt::Key_Return, Qt::Key_Return, window);
    QCOMPARE(message.text, QStringLiteral("Процентът трябва да е по-малък от 100."));
    TypeOver(window->EdProcent, QStringLiteral("25"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_Return);
    QCOMPARE(window->EdResultKol->text(), Localised(QStringLiteral("3.33")));

    // Tab goes on from the button to the result, then round to the first field, where the
    // window opens next time.
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->EdResultKol);
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->EdVoda);

    CloseAndReturn(window);
}

void KeyboardTest::guide() {
    TFrmRakiaManual* window = FrmRakiaManual;
    OpenFromMenu(5, window);
    QCOMPARE(QApplication::focusWidget(), window->Memo1);
    QVERIFY(
        window->Memo1->toPlainText().startsWith(QStringLiteral("Начин на разреждане на ракията")));
    CloseAndReturn(window);
}

void KeyboardTest::aboutBox() {
    TFrmRakiaMain* main = FrmRakiaMain;
    Choose(7);
    QVERIFY(main->DialogAbout->isVisible());
    QCOMPARE(QApplication::focusWidget(), main->SpeedButton2);

    // Tab goes round the box's links and "OK", never to the window beneath.
    const QList<QWidget*> ring = {main->TextEmail, main->TextURL, main->SpeedButton2,
                                  main->TextEmail};
    for (QWidget* next : ring) {
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), main->SpeedButton2);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), main->TextURL);

    // The menu stays shut beneath the box.
    Press(Qt::Key_F10);
    QVERIFY(!main->LBMainMenu->isVisible());
    QCOMPARE(QApplication::focusWidget(), main->TextURL);

    links_.urls.clear();
    Press(Qt::Key_Return);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    Press(Qt::Key_Space);
    QCOMPARE(links_.urls.size(), 2);
    QCOMPARE(links_.urls[0], QUrl(main->TextURL->text()));
    QCOMPARE(links_.urls[1].scheme(), QStringLiteral("mailto"));

    Press(Qt::Key_Escape);
    QVERIFY(!main->DialogAbout->isVisible());
    QVERIFY(!main->DialogFon->isVisible());
    QCOMPARE(QApplication::focusWidget(), main->sbMenu);

    // Enter and keypad Enter on "OK" close it too.
    for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::KeypadModifier}) {
        Choose(7);
        QCOMPARE(QApplication::focusWidget(), main->SpeedButton2);
        Press(modifiers ? Qt::Key_Enter : Qt::Key_Return, modifiers);
        QVERIFY(!main->DialogAbout->isVisible());
        QCOMPARE(QApplication::focusWidget(), main->sbMenu);
    }
}

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
