// What a screen reader and a keyboard-only user get: the names, descriptions, roles, states and
// actions that QAccessible reports for the windows, the fields, the menu, the About box and the
// guide, and the order in which Tab walks each window. The same program read from outside its
// process, over AT-SPI, is the test in tests/atspi.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/ULinkLabel.h"
#include "app/URakiaMain.h"
#include "frame/UAccessibility.h"
#include "frame/UInfoMessage.h"
#include "frame/UNumberBox.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <algorithm>

namespace {

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString AccessibleName(QObject* object) {
    QAccessibleInterface* iface = Accessible(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no accessible interface>");
}

QString AccessibleDescription(QObject* object) {
    QAccessibleInterface* iface = Accessible(object);
    return iface ? iface->text(QAccessible::Description) : QString();
}

// The windows as the menu opens them, in menu order; the row is the entry's.
enum class Opened { Dilution, Mix, Correction, Sugar, Brine, Guide };

int MenuRow(Opened window) {
    return static_cast<int>(window);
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
    case Opened::Guide:
        return FrmRakiaManual;
    }
    return nullptr;
}

constexpr int HelpRow = 6;
constexpr int AboutRow = 7;

QAccessibleInterface* MenuEntry(int row) {
    QAccessibleInterface* list = Accessible(FrmRakiaMain->LBMainMenu);
    return list ? list->child(row) : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Opened)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void spokenTextReadsAsBulgarian_data();
    void spokenTextReadsAsBulgarian();
    void spokenNamesEndWithoutTheColon_data();
    void spokenNamesEndWithoutTheColon();
    void everyFieldIsNamedAfterItsOwnLabel();
    void fieldsAreNamedByTheirCaptionsInTheirGroups_data();
    void fieldsAreNamedByTheirCaptionsInTheirGroups();
    void captionsShowTheirTextAsWritten();
    void windowsAreNamedWindows_data();
    void windowsAreNamedWindows();
    void mainWindowControlsAreNamed();
    void menuEntriesShowOnlyWhileTheMenuIsOpen();
    void pressingAMenuEntryOpensIt_data();
    void pressingAMenuEntryOpensIt();
    void aboutBoxIsADialogWhoseLinesCanBeRead();
    void guideTextHasAKeyboardCaret();
    void tabWalksEachWindowInOrder_data();
    void tabWalksEachWindowInOrder();
    void pressingCalculateUsesTheNumberJustTyped();
    void resultLeavesTheFocusAloneWithoutAScreenReader();
    void aMessageIsReadAsItIsToBeSpoken();
    void aNumberIsOneBulgarianRunOfText();
    void aNumberIsReadAndEditedAsTheFieldShowsIt();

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
    GuiTest::CloseWindowsBut(FrmRakiaMain);
    if (FrmRakiaMain->DialogAbout->isVisible())
        FrmRakiaMain->SpeedButton2Click();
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

void AccessibilityTest::spokenTextReadsAsBulgarian_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");

    // clang-format off
    QTest::newRow("Latin A opening a Cyrillic word") << QStringLiteral("Aлкохолен градус:") << QStringLiteral("Алкохолен градус:");
    // A synthesiser reads "°C" sign by sign, brackets and all; the unit is said in words.
    QTest::newRow("the unit in brackets, written with the ordinal sign") << QStringLiteral("Температура (ºC):") << QStringLiteral("Температура, градуса по Целзий:");
    QTest::newRow("the unit in brackets, with the degree sign") << QStringLiteral("Температура (°C)") << QStringLiteral("Температура, градуса по Целзий");
    QTest::newRow("Latin e inside a Cyrillic word, the unit after a number") << QStringLiteral("Въведeната стойност е извън обхвата 10 - 44°C.") << QStringLiteral("Въведената стойност е извън обхвата 10 - 44 градуса по Целзий.");
    QTest::newRow("the unit after a blank") << QStringLiteral("20 ºC") << QStringLiteral("20 градуса по Целзий");
    QTest::newRow("a word after the degree is no unit") << QStringLiteral("45°Cx, 20°C_") << QStringLiteral("45°Cx, 20°C_");
    QTest::newRow("a degree that is no Celsius stays") << QStringLiteral("ъгъл 45° Cx") << QStringLiteral("ъгъл 45° Cx");
    QTest::newRow("every lookalike") << QStringLiteral("жABCEHKMOPTXaceopxy") << QStringLiteral("жАВСЕНКМОРТХасеорху");
    QTest::newRow("Latin words stay Latin") << QStringLiteral("E-mail: velbomat@example.org, Version 1.0, OK") << QStringLiteral("E-mail: velbomat@example.org, Version 1.0, OK");
    QTest::newRow("a Latin word beside a Cyrillic one") << QStringLiteral("OK Отказ") << QStringLiteral("OK Отказ");
    QTest::newRow("already Cyrillic") << QStringLiteral("Количество в литри:") << QStringLiteral("Количество в литри:");
    QTest::newRow("empty") << QString() << QString();
    // clang-format on
}

void AccessibilityTest::spokenTextReadsAsBulgarian() {
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenText(shown), spoken);
}

void AccessibilityTest::spokenNamesEndWithoutTheColon_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");

    // clang-format off
    QTest::newRow("a caption's colon") << QStringLiteral("Количество в литри:") << QStringLiteral("Количество в литри");
    QTest::newRow("no colon") << QStringLiteral("Количество захар в килограми") << QStringLiteral("Количество захар в килограми");
    QTest::newRow("a lookalike and a colon") << QStringLiteral("Aлкохолен градус:") << QStringLiteral("Алкохолен градус");
    QTest::newRow("the unit and a colon") << QStringLiteral("Температура (ºC):") << QStringLiteral("Температура, градуса по Целзий");
    QTest::newRow("blanks around the colon") << QStringLiteral(" Желан захарен процент : ") << QStringLiteral("Желан захарен процент");
    QTest::newRow("a colon inside stays") << QStringLiteral("E-mail: velbomat@example.org") << QStringLiteral("E-mail: velbomat@example.org");
    // clang-format on
}

void AccessibilityTest::spokenNamesEndWithoutTheColon() {
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(SpokenName(caption), name);
}

// Whatever the pairing rule, a field is announced by a label beside it in its own box, no label
// speaks for two fields, and no two fields of a window sound alike: where two share a caption,
// the boxes that a reader announces on the way in tell them apart.
void AccessibilityTest::everyFieldIsNamedAfterItsOwnLabel() {
    int fields = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QList<QLabel*> captions;
        QStringList heard;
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
            QCOMPARE(AccessibleName(field), SpokenName(caption->text()));
            // The box's caption is said as the focus enters the box, never again by the field.
            QCOMPARE(AccessibleDescription(field), QString());
            const auto* group = qobject_cast<const QGroupBox*>(field->parentWidget());
            const QString said =
                AccessibleName(field) + QLatin1Char('|') + (group ? group->title() : QString());
            QVERIFY2(!heard.contains(said),
                     qPrintable(where + QStringLiteral(" sounds like ") + said));
            heard << said;
            ++fields;
        }
    }
    QCOMPARE(fields, 17);
}

void AccessibilityTest::fieldsAreNamedByTheirCaptionsInTheirGroups_data() {
    QTest::addColumn<Opened>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");

    const QString strength = QStringLiteral("Алкохолен градус");
    const QString litres = QStringLiteral("Количество в литри");
    const QString water = QStringLiteral("Количество вода в килограми или литри");
    const struct {
        Opened window;
        const char* field;
        QString name;
        QString group;
    } rows[] = {
        // clang-format off
        {Opened::Dilution, "IZAlkGrad", strength, QStringLiteral("Изварена Ракия")},
        {Opened::Dilution, "IzKol", litres, QStringLiteral("Изварена Ракия")},
        {Opened::Dilution, "JelAlkGrad", QStringLiteral("Желан алкохолен градус"), QStringLiteral("Разредена Ракия")},
        {Opened::Dilution, "KolVod", litres, QStringLiteral("Необходимо количество вода")},
        {Opened::Mix, "AL1", strength, QStringLiteral("Ракия 1")},
        {Opened::Mix, "LI1", litres, QStringLiteral("Ракия 1")},
        {Opened::Mix, "Al2", strength, QStringLiteral("Ракия 2")},
        {Opened::Mix, "LI2", litres, QStringLiteral("Ракия 2")},
        {Opened::Mix, "SUMAL", strength, QStringLiteral("Смесена ракия")},
        {Opened::Mix, "SUMLI", litres, QStringLiteral("Смесена ракия")},
        // The captions write a Latin "A" and "(ºC)" with the ordinal sign; the names are spoken
        // forms.
        {Opened::Correction, "AL", strength, QString()},
        {Opened::Correction, "TE", QStringLiteral("Температура, градуса по Целзий"), QString()},
        {Opened::Correction, "KOEF", QStringLiteral("Коефициент на корекция"), QString()},
        {Opened::Correction, "ALKKOR", QStringLiteral("Градус след корекция"), QString()},
        {Opened::Sugar, "EdVoda", water, QString()},
        {Opened::Sugar, "EdProcent", QStringLiteral("Желан захарен процент"), QString()},
        {Opened::Sugar, "EdResultKol", QStringLiteral("Количество захар в килограми"), QString()},
        // The brine mode rewrites the captions of the same fields; the names follow.
        {Opened::Brine, "EdVoda", water, QString()},
        {Opened::Brine, "EdProcent", QStringLiteral("Желан процент солен разтвор"), QString()},
        {Opened::Brine, "EdResultKol", QStringLiteral("Количество сол в килограми"), QString()},
        // clang-format on
    };
    for (const auto& row : rows)
        QTest::addRow("%s %s", Window(row.window)->objectName().toUtf8().constData(), row.field)
            << row.window << QString::fromLatin1(row.field) << row.name << row.group;
}

// Each field is named by its caption as spoken, and lies in the group box that a reader
// announces on the way in; nothing repeats the box's caption.
void AccessibilityTest::fieldsAreNamedByTheirCaptionsInTheirGroups() {
    QFETCH(Opened, window);
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, group);

    OpenFromMenu(window);
    auto* box = Window(window)->findChild<TNumberBox*>(field);
    QVERIFY(box);
    QAccessibleInterface* iface = Accessible(box);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), QString());
    QCOMPARE(iface->parent()->role(), QAccessible::Grouping);
    QCOMPARE(iface->parent()->text(QAccessible::Name), group);
    QCOMPARE(iface->text(QAccessible::Value), box->text());
    QCOMPARE(iface->state().readOnly, box->isReadOnly());
    QCOMPARE(iface->state().editable, !box->isReadOnly());
}

// The spoken names change nothing on the screen.
void AccessibilityTest::captionsShowTheirTextAsWritten() {
    QCOMPARE(FrmRakiaSpirtomer->LabelAlkGrad->text(), QStringLiteral("Aлкохолен градус:"));
    QCOMPARE(AccessibleName(FrmRakiaSpirtomer->LabelAlkGrad), QStringLiteral("Алкохолен градус"));
    QCOMPARE(FrmRakiaSpirtomer->Label1->text(), QStringLiteral("Температура (ºC):"));
    QCOMPARE(AccessibleName(FrmRakiaSpirtomer->Label1),
             QStringLiteral("Температура, градуса по Целзий"));
    QCOMPARE(FrmVelbomat->Label1->text(), QStringLiteral("Количество в литри:"));
    QCOMPARE(AccessibleName(FrmVelbomat->Label1), QStringLiteral("Количество в литри"));
}

void AccessibilityTest::windowsAreNamedWindows_data() {
    QTest::addColumn<Opened>("window");
    QTest::addColumn<QString>("name");

    // clang-format off
    QTest::newRow("dilution") << Opened::Dilution << QStringLiteral("Разреждане на ракия");
    QTest::newRow("mix") << Opened::Mix << QStringLiteral("Смесване на две ракии");
    QTest::newRow("correction") << Opened::Correction << QStringLiteral("Температурна корекция на спиртомер");
    QTest::newRow("sugar") << Opened::Sugar << QStringLiteral("Захарен градус на вино");
    QTest::newRow("brine") << Opened::Brine << QStringLiteral("Саламура за туршия");
    // The guide has no title; it is named after its menu entry.
    QTest::newRow("guide") << Opened::Guide << QStringLiteral("За разреждането");
    // clang-format on
}

void AccessibilityTest::windowsAreNamedWindows() {
    QFETCH(Opened, window);
    QFETCH(QString, name);

    OpenFromMenu(window);
    QAccessibleInterface* iface = Accessible(Window(window));
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(iface->state().active);

    QAccessibleInterface* main = Accessible(FrmRakiaMain);
    QCOMPARE(main->role(), QAccessible::Window);
    QCOMPARE(main->text(QAccessible::Name), QStringLiteral("Велбомат"));
}

void AccessibilityTest::mainWindowControlsAreNamed() {
    QCOMPARE(AccessibleName(FrmRakiaMain->sbMenu), QStringLiteral("Меню"));
    QCOMPARE(Accessible(FrmRakiaMain->sbMenu)->role(), QAccessible::Button);

    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    QCOMPARE(AccessibleName(menu), QStringLiteral("Меню"));
    QAccessibleInterface* list = Accessible(menu);
    QCOMPARE(list->role(), QAccessible::List);
    // Each entry is read out by its text.
    QCOMPARE(list->childCount(), menu->count());
    for (int row = 0; row < menu->count(); ++row) {
        QAccessibleInterface* entry = list->child(row);
        QVERIFY(entry);
        QCOMPARE(entry->role(), QAccessible::ListItem);
        QCOMPARE(entry->text(QAccessible::Name), menu->item(row)->text());
        QCOMPARE(entry->parent(), list);
        QCOMPARE(list->indexOfChild(entry), row);
        QCOMPARE(list->child(row), entry);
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
        QAccessibleInterface* iface = Accessible(link);
        QCOMPARE(iface->role(), QAccessible::Link);
        QVERIFY(iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
}

// Qt's own entries went on reporting themselves on screen with the menu closed.
void AccessibilityTest::menuEntriesShowOnlyWhileTheMenuIsOpen() {
    QListWidget* menu = FrmRakiaMain->LBMainMenu;
    QVERIFY(!menu->isVisible());
    for (int row = 0; row < menu->count(); ++row)
        QVERIFY2(MenuEntry(row)->state().invisible, qPrintable(menu->item(row)->text()));

    QTest::mouseClick(FrmRakiaMain->sbMenu, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    for (int row = 0; row < menu->count(); ++row) {
        QAccessibleInterface* entry = MenuEntry(row);
        const QAccessible::State state = entry->state();
        QVERIFY2(!state.invisible && !state.offscreen, qPrintable(menu->item(row)->text()));
        // What the reader finds under the pointer is the entry there.
        const QPoint centre = entry->rect().center();
        QCOMPARE(Accessible(menu)->childAt(centre.x(), centre.y()), entry);
    }

    // Choosing an entry from the keyboard moves the reader's focus along with it.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    const int current = menu->currentRow();
    QVERIFY(current >= 0);
    QVERIFY(MenuEntry(current)->state().focused);
    QCOMPARE(Accessible(menu)->focusChild(), MenuEntry(current));

    QTest::mouseClick(FrmRakiaMain->sbMenu, Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    QVERIFY(MenuEntry(0)->state().invisible);
    // A hidden entry cannot be pressed, just as it cannot be clicked.
    MenuEntry(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QVERIFY(!FrmVelbomat->isVisible());
}

void AccessibilityTest::pressingAMenuEntryOpensIt_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QWidget*>("opens");

    // clang-format off
    QTest::newRow("dilution") << MenuRow(Opened::Dilution) << static_cast<QWidget*>(FrmVelbomat);
    QTest::newRow("mix") << MenuRow(Opened::Mix) << static_cast<QWidget*>(FrmRakiaMix);
    QTest::newRow("correction") << MenuRow(Opened::Correction) << static_cast<QWidget*>(FrmRakiaSpirtomer);
    QTest::newRow("sugar") << MenuRow(Opened::Sugar) << static_cast<QWidget*>(FrmVinoTurshiaCalc);
    QTest::newRow("brine") << MenuRow(Opened::Brine) << static_cast<QWidget*>(FrmVinoTurshiaCalc);
    QTest::newRow("guide") << MenuRow(Opened::Guide) << static_cast<QWidget*>(FrmRakiaManual);
    QTest::newRow("help") << HelpRow << static_cast<QWidget*>(nullptr);
    QTest::newRow("about") << AboutRow << static_cast<QWidget*>(FrmRakiaMain->DialogAbout);
    // clang-format on
}

// The press action does what a click on the entry does: the menu closes and the entry's window
// opens (the About box for "Отностно", nothing for "Помощ").
void AccessibilityTest::pressingAMenuEntryOpensIt() {
    QFETCH(int, row);
    QFETCH(QWidget*, opens);

    QTest::mouseClick(FrmRakiaMain->sbMenu, Qt::LeftButton);
    QAccessibleInterface* entry = MenuEntry(row);
    QAccessibleActionInterface* actions = entry->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::pressAction());

    QTRY_VERIFY(!FrmRakiaMain->LBMainMenu->isVisible());
    if (opens == nullptr) {
        QCoreApplication::processEvents();
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.begin(), windows.end(), [](QWidget* window) {
            return window != FrmRakiaMain && window->isVisible();
        }));
        QVERIFY(!FrmRakiaMain->DialogAbout->isVisible());
        return;
    }
    QTRY_VERIFY(opens->isVisible());
    if (opens->isWindow())
        QVERIFY(QTest::qWaitForWindowActive(opens));
    if (opens == FrmVinoTurshiaCalc)
        QCOMPARE(FrmVinoTurshiaCalc->WhatCalc,
                 row == MenuRow(Opened::Sugar) ? TSoluteMode::Sugar : TSoluteMode::Brine);
}

// The box opens with every line said, the version too (a reader leaves out of its own accord a
// label of less than three words, and the links), and each line can be read on its own.
void AccessibilityTest::aboutBoxIsADialogWhoseLinesCanBeRead() {
    QAccessibleInterface* dialog = Accessible(FrmRakiaMain->DialogAbout);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QVERIFY(dialog->state().invisible);

    QTest::mouseClick(FrmRakiaMain->sbMenu, Qt::LeftButton);
    MenuEntry(AboutRow)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(FrmRakiaMain->DialogAbout->isVisible());
    QVERIFY(!dialog->state().invisible);

    // Every line is there to be read, in order, each with its text.
    QStringList lines;
    const std::function<void(QAccessibleInterface*)> read = [&](QAccessibleInterface* iface) {
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            if (!child->text(QAccessible::Name).isEmpty() && !child->state().invisible)
                lines << child->text(QAccessible::Name);
            read(child);
        }
    };
    read(dialog);
    QCOMPARE(lines, (QStringList{QStringLiteral("Отностно"), FrmRakiaMain->LVersion->text(),
                                 FrmRakiaMain->LCopyright->text(), FrmRakiaMain->TextEmail->text(),
                                 FrmRakiaMain->TextURL->text(), QStringLiteral("OK")}));
    QVERIFY(FrmRakiaMain->LVersion->text().startsWith(QStringLiteral("Version ")));
    QVERIFY(!FrmRakiaMain->LCopyright->text().isEmpty());
    // A reader says the dialog's name as the focus enters it: every line, from the title on.
    QCOMPARE(dialog->text(QAccessible::Name), lines.mid(0, 5).join(QStringLiteral(". ")));
    // The reader starts at "OK", inside the dialog.
    QCOMPARE(QApplication::focusWidget(), FrmRakiaMain->SpeedButton2);

    FrmRakiaMain->SpeedButton2Click();
    QVERIFY(dialog->state().invisible);
}

void AccessibilityTest::guideTextHasAKeyboardCaret() {
    OpenFromMenu(Opened::Guide);
    QPlainTextEdit* memo = FrmRakiaManual->Memo1;
    QCOMPARE(QApplication::focusWidget(), memo);
    QAccessibleInterface* iface = Accessible(memo);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Начин на разреждане на ракията"));
    QVERIFY(iface->state().readOnly);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);

    // From the top, Down reads one line after the other; the second line is empty.
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), 0);
    const auto currentLine = [&] {
        int start = 0;
        int end = 0;
        return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
            .trimmed();
    };
    QCOMPARE(currentLine(), QStringLiteral("Начин на разреждане на ракията"));
    QTest::keyClick(memo, Qt::Key_Down);
    QCOMPARE(currentLine(), QString());
    QTest::keyClick(memo, Qt::Key_Down);
    QVERIFY2(currentLine().startsWith(QStringLiteral("За коригиране на алкохолния градус")),
             qPrintable(currentLine()));
    // Shift with the arrows selects, for copying; the text stays as it is.
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(memo->textCursor().hasSelection());
    QTest::keyClicks(memo, QStringLiteral("x"));
    QVERIFY(!memo->document()->isModified());
}

void AccessibilityTest::tabWalksEachWindowInOrder_data() {
    QTest::addColumn<Opened>("window");
    QTest::addColumn<QStringList>("order");

    // From the first input, through the button, to the results.
    // clang-format off
    QTest::newRow("dilution") << Opened::Dilution << QStringList{"IZAlkGrad", "IzKol", "JelAlkGrad", "Button1", "KolVod"};
    QTest::newRow("mix") << Opened::Mix << QStringList{"AL1", "LI1", "Al2", "LI2", "Button1", "SUMAL", "SUMLI"};
    // The window's children run Button1, the results' box, the inputs' box.
    QTest::newRow("correction") << Opened::Correction << QStringList{"AL", "TE", "Button1", "KOEF", "ALKKOR"};
    QTest::newRow("sugar") << Opened::Sugar << QStringList{"EdVoda", "EdProcent", "Button1", "EdResultKol"};
    QTest::newRow("brine") << Opened::Brine << QStringList{"EdVoda", "EdProcent", "Button1", "EdResultKol"};
    // clang-format on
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

// A screen reader presses "Изчисли" through its action, which takes no focus of its own; the
// number still being typed is committed first, as with a click.
void AccessibilityTest::pressingCalculateUsesTheNumberJustTyped() {
    OpenFromMenu(Opened::Dilution);
    GuiTest::TypeInto(FrmVelbomat->IZAlkGrad, QStringLiteral("60"));
    GuiTest::TypeInto(FrmVelbomat->IzKol, QStringLiteral("10"));
    GuiTest::TypeInto(FrmVelbomat->JelAlkGrad, QStringLiteral("40"));
    QCOMPARE(QApplication::focusWidget(), FrmVelbomat->JelAlkGrad);

    GuiTest::MessageWatcher watcher;
    Accessible(FrmVelbomat->Button1)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(FrmVelbomat->KolVod->Value(), 5.0);
    QVERIFY(watcher.Boxes().isEmpty());
}

// Only a running screen reader draws the focus to the result (the AT-SPI test shows that);
// without one, the focus stays on "Изчисли", where the user pressed it.
void AccessibilityTest::resultLeavesTheFocusAloneWithoutAScreenReader() {
    QVERIFY(!QAccessible::isActive());
    OpenFromMenu(Opened::Sugar);
    GuiTest::TypeInto(FrmVinoTurshiaCalc->EdVoda, QStringLiteral("10"));
    GuiTest::TypeInto(FrmVinoTurshiaCalc->EdProcent, QStringLiteral("20"));
    QTest::mouseClick(FrmVinoTurshiaCalc->Button1, Qt::LeftButton);
    QCOMPARE(FrmVinoTurshiaCalc->EdResultKol->Value(), 2.5);
    QCOMPARE(QApplication::focusWidget(), FrmVinoTurshiaCalc->Button1);
}

// The correction's range message, written with a Latin "e" and "°C", is read in Cyrillic and
// with the unit in words; a message that reads well as it is is read as it is.
void AccessibilityTest::aMessageIsReadAsItIsToBeSpoken() {
    GuiTest::MessageWatcher watcher;
    const QString range = QStringLiteral("Въведeната стойност е извън обхвата 10 - 44°C.");
    ShowInfoMessage(range);
    QVERIFY(watcher.CloseOpenBoxes());
    ShowInfoMessage(QStringLiteral("Въведете процент."));
    QVERIFY(watcher.CloseOpenBoxes());
    QCOMPARE(watcher.Boxes().size(), 2);
    QCOMPARE(watcher.Boxes()[0].text, range);
    QCOMPARE(watcher.Boxes()[0].spoken,
             QStringLiteral("Въведената стойност е извън обхвата 10 - 44 градуса по Целзий."));
    QCOMPARE(watcher.Boxes()[1].spoken, QStringLiteral("Въведете процент."));
}

// A reader that joins a text's attribute runs to find what to read (Orca) reads all of it: at
// every offset, the end included, the run is the whole text, and it is Bulgarian whatever the
// locale.
void AccessibilityTest::aNumberIsOneBulgarianRunOfText() {
    OpenFromMenu(Opened::Correction);
    TNumberBox* field = FrmRakiaSpirtomer->ALKKOR;
    field->SetValue(40.06);
    QAccessibleTextInterface* text = Accessible(field)->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), field->text());
    QCOMPARE(field->text().size(), 5);
    for (int offset = 0; offset <= text->characterCount(); ++offset) {
        int start = -2;
        int end = -2;
        const QString attributes = text->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 5);
        QVERIFY2(attributes.split(QLatin1Char(';')).contains(QStringLiteral("language:bg")),
                 qPrintable(attributes));
    }
    int start = 0;
    int end = 0;
    QVERIFY(text->attributes(6, &start, &end).isEmpty());
    QCOMPARE(start, -1);

    // An empty text is one empty run.
    GuiTest::TypeInto(FrmRakiaSpirtomer->AL, QString());
    text = Accessible(FrmRakiaSpirtomer->AL)->textInterface();
    QCOMPARE(text->characterCount(), 0);
    text->attributes(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 0);
}

// What a reader reads, selects or types through the field's text is what the field shows and
// holds; a result takes no typing.
void AccessibilityTest::aNumberIsReadAndEditedAsTheFieldShowsIt() {
    OpenFromMenu(Opened::Dilution);
    TNumberBox* field = FrmVelbomat->IzKol;
    field->SetValue(1234.5);
    QAccessibleInterface* iface = Accessible(field);
    QAccessibleTextInterface* text = iface->textInterface();
    QCOMPARE(text->text(0, text->characterCount()), field->text());
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(1, QAccessible::WordBoundary, &start, &end), field->text());

    text->setSelection(0, 1, 3);
    QCOMPARE(field->selectedText(), field->text().mid(1, 2));
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 3);
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    text->setCursorPosition(2);
    QCOMPARE(field->cursorPosition(), 2);
    QCOMPARE(text->cursorPosition(), 2);

    // Each character is where the field draws it: the point in its middle finds it again.
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect box = text->characterRect(offset);
        QVERIFY(!box.isEmpty());
        QVERIFY(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()).contains(box));
        QCOMPARE(text->offsetAtPoint(box.center() - QPoint(box.width() / 4, 0)), offset);
    }
    QVERIFY(text->characterRect(text->characterCount()).isEmpty());

    QAccessibleEditableTextInterface* editing = iface->editableTextInterface();
    QVERIFY(editing);
    editing->replaceText(0, text->characterCount(), QStringLiteral("25"));
    field->Commit();
    QCOMPARE(field->Value(), 25.0);

    TNumberBox* result = FrmVelbomat->KolVod;
    const QString shown = result->text();
    Accessible(result)->editableTextInterface()->insertText(0, QStringLiteral("9"));
    QCOMPARE(result->text(), shown);
    QVERIFY(Accessible(result)->state().readOnly);
    QVERIFY(!Accessible(result)->state().editable);
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
