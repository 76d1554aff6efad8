// What a screen reader and a keyboard-only user get: the names that QAccessible reports for the
// fields and the main window's controls, and the order in which Tab walks each window.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/frame/ULinkLabel.h"
#include "app/frame/UNumberBox.h"
#include "app/URakiaMain.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <algorithm>

namespace {

QString AccessibleName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no accessible interface>");
}

// The windows whose fields are checked, as the menu opens them.
enum class Opened { Dilution, Mix, Correction, Sugar, Brine };

// Menu rows, in the main window's menu order.
int MenuRow(Opened window) {
    switch (window) {
    case Opened::Dilution:
        return 0;
    case Opened::Mix:
        return 1;
    case Opened::Correction:
        return 2;
    case Opened::Sugar:
        return 3;
    case Opened::Brine:
        return 4;
    }
    return -1;
}

TForm* Window(Opened window) {
    switch (window) {
    case Opened::Dilution:
        return FrmVelbomat;
    case Opened::Mix:
        return FrmRakiaMix;
    case Opened::Correction:
        return FrmRakiaSpirtomer;
    case Opened::Sugar:
    case Opened::Brine:
        return FrmVinoTurshiaCalc;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Opened)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyFieldIsNamedAfterItsOwnLabel();
    void fieldsAreNamedByTheirCaptions_data();
    void fieldsAreNamedByTheirCaptions();
    void mainWindowControlsAreNamed();
    void tabWalksEachWindowInOrder_data();
    void tabWalksEachWindowInOrder();

private:
    // Opens a window as the user does: the menu button, then the entry.
    void OpenFromMenu(Opened window);
};

void AccessibilityTest::initTestCase() {
    GuiTest::UseTestLocale();
    ApplyStyle();
    CreateForms();
    FrmRakiaMain->Show();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
}

void AccessibilityTest::init() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != FrmRakiaMain && window->isVisible())
            window->close();
    FrmRakiaMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
}

void AccessibilityTest::OpenFromMenu(Opened window) {
    QTest::mouseClick(FrmRakiaMain->sbMenu, Qt::LeftButton);
    QVERIFY(FrmRakiaMain->LBMainMenu->isVisible());
    QListWidgetItem* entry = FrmRakiaMain->LBMainMenu->item(MenuRow(window));
    QVERIFY(entry);
    QTest::mouseClick(FrmRakiaMain->LBMainMenu->viewport(), Qt::LeftButton, {},
                      FrmRakiaMain->LBMainMenu->visualItemRect(entry).center());
    QVERIFY(QTest::qWaitForWindowActive(Window(window)));
}

// Whatever the pairing rule, a field is announced by a label beside it in its own box, and no
// label speaks for two fields.
void AccessibilityTest::everyFieldIsNamedAfterItsOwnLabel() {
    int fields = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QList<QLabel*> captions;
        for (TNumberBox* field : window->findChildren<TNumberBox*>()) {
            const QString where = window->objectName() + QLatin1Char('/') + field->objectName();
            QLabel* caption = nullptr;
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->buddy() == field)
                    caption = label;
            QVERIFY2(caption, qPrintable(where + QStringLiteral(" has no label")));
            QCOMPARE(caption->parentWidget(), field->parentWidget());
            QVERIFY2(!captions.contains(caption), qPrintable(where + QStringLiteral(" shares")));
            captions << caption;
            QVERIFY2(!caption->text().isEmpty(), qPrintable(where));
            QCOMPARE(AccessibleName(field), caption->text());
            ++fields;
        }
    }
    QCOMPARE(fields, 17);
}

void AccessibilityTest::fieldsAreNamedByTheirCaptions_data() {
    QTest::addColumn<Opened>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");

    const QString strength = QStringLiteral("Алкохолен градус:");
    const QString litres = QStringLiteral("Количество в литри:");
    const QString water = QStringLiteral("Количество вода в килограми или литри:");
    const struct {
        Opened window;
        const char* field;
        QString name;
    } rows[] = {
        {Opened::Dilution, "IZAlkGrad", strength},
        {Opened::Dilution, "IzKol", litres},
        {Opened::Dilution, "JelAlkGrad", QStringLiteral("Желан алкохолен градус:")},
        {Opened::Dilution, "KolVod", litres},
        {Opened::Mix, "AL1", strength},
        {Opened::Mix, "LI1", litres},
        {Opened::Mix, "Al2", strength},
        {Opened::Mix, "LI2", litres},
        {Opened::Mix, "SUMAL", strength},
        {Opened::Mix, "SUMLI", litres},
        // The caption's first letter is a Latin "A"; the name is the text as shown.
        {Opened::Correction, "AL", QStringLiteral("Aлкохолен градус:")},
        {Opened::Correction, "TE", QStringLiteral("Температура (ºC):")},
        {Opened::Correction, "KOEF", QStringLiteral("Коефициент на корекция:")},
        {Opened::Correction, "ALKKOR", QStringLiteral("Градус след корекция:")},
        {Opened::Sugar, "EdVoda", water},
        {Opened::Sugar, "EdProcent", QStringLiteral("Желан захарен процент:")},
        {Opened::Sugar, "EdResultKol", QStringLiteral("Количество захар в килограми")},
        // The brine mode rewrites the captions of the same fields; the names follow.
        {Opened::Brine, "EdVoda", water},
        {Opened::Brine, "EdProcent", QStringLiteral("Желан процент солен разтвор:")},
        {Opened::Brine, "EdResultKol", QStringLiteral("Количество сол в килограми:")},
    };
    for (const auto& row : rows)
        QTest::addRow("%s %s", Window(row.window)->objectName().toUtf8().constData(), row.field)
            << row.window << QString::fromLatin1(row.field) << row.name;
}

void AccessibilityTest::fieldsAreNamedByTheirCaptions() {
    QFETCH(Opened, window);
    QFETCH(QString, field);
    QFETCH(QString, name);

    OpenFromMenu(window);
    auto* box = Window(window)->findChild<TNumberBox*>(field);
    QVERIFY(box);
    QCOMPARE(AccessibleName(box), name);
}

void AccessibilityTest::mainWindowControlsAreNamed() {
    QCOMPARE(AccessibleName(FrmRakiaMain->sbMenu), QStringLiteral("Меню"));
    QCOMPARE(QAccessible::queryAccessibleInterface(FrmRakiaMain->sbMenu)->role(),
             QAccessible::Button);

    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    QVERIFY(!AccessibleName(menu).isEmpty());
    // Each entry is read out by its text.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(list);
    QCOMPARE(list->childCount(), menu->count());
    for (int row = 0; row < menu->count(); ++row) {
        QAccessibleInterface* entry = list->child(row);
        QVERIFY(entry);
        QCOMPARE(entry->text(QAccessible::Name), menu->item(row)->text());
    }

    // The links are named by what they open: the address, not a bare "link".
    const QString email = AccessibleName(FrmRakiaMain->TextEmail);
    QVERIFY2(email.startsWith(QStringLiteral("E-mail: ")) && email.contains(QLatin1Char('@')),
             qPrintable(email));
    QCOMPARE(email, FrmRakiaMain->TextEmail->text());
    const QString url = AccessibleName(FrmRakiaMain->TextURL);
    QVERIFY2(url.startsWith(QStringLiteral("https://")), qPrintable(url));
    QCOMPARE(url, FrmRakiaMain->TextURL->text());
    for (TLinkLabel* link : {FrmRakiaMain->TextEmail, FrmRakiaMain->TextURL}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(iface->role(), QAccessible::Link);
        QVERIFY(iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
}

void AccessibilityTest::tabWalksEachWindowInOrder_data() {
    QTest::addColumn<Opened>("window");
    QTest::addColumn<QStringList>("order");

    // From the first input; results that are read-only are reached by clicking, not by Tab.
    QTest::newRow("dilution") << Opened::Dilution
                              << QStringList{"IZAlkGrad", "IzKol", "JelAlkGrad", "Button1"};
    QTest::newRow("mix") << Opened::Mix
                         << QStringList{"AL1", "LI1", "Al2", "LI2", "Button1", "SUMAL", "SUMLI"};
    // The window's children run Button1, the results' box, the inputs' box.
    QTest::newRow("correction") << Opened::Correction
                                << QStringList{"AL", "TE", "Button1", "KOEF", "ALKKOR"};
    QTest::newRow("sugar") << Opened::Sugar << QStringList{"EdVoda", "EdProcent", "Button1"};
    QTest::newRow("brine") << Opened::Brine << QStringList{"EdVoda", "EdProcent", "Button1"};
}

// Tab and Shift+Tab pressed on the window, as the window system delivers them, go round the
// window in order, and the reader has a name to say at every stop.
void AccessibilityTest::tabWalksEachWindowInOrder() {
    QFETCH(Opened, window);
    QFETCH(QStringList, order);

    OpenFromMenu(window);
    TForm* form = Window(window);
    QWindow* handle = form->windowHandle();
    auto* first = form->findChild<QWidget*>(order.first());
    QVERIFY(first);
    first->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), first);

    const auto walk = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(handle, key, modifiers);
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return visited << QStringLiteral("<nothing>");
            visited << focus->objectName();
            if (AccessibleName(focus).isEmpty())
                visited << QStringLiteral("<unnamed>");
        }
        return visited;
    };

    QStringList forward = order;
    forward << order.first();
    QCOMPARE(walk(Qt::Key_Tab, Qt::NoModifier), forward);

    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    QCOMPARE(walk(Qt::Key_Backtab, Qt::ShiftModifier), backward);
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
