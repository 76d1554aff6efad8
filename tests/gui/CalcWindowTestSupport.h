#pragma once

// Pieces shared by the tests of the calculator windows and the guide: pressing "Изчисли" as a
// person would, the verdict on a rejected input, and a look at whether every text fits.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "frame/UForm.h"
#include "frame/UNumberBox.h"
#include "frame/UNumberText.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

namespace CalcWindowTest {

using Boxes = QList<GuiTest::MessageWatcher::Seen>;

// The windows as the program builds them: the test locale, the program's style, every window.
inline void CreateWindows() {
    GuiTest::UseTestLocale();
    ApplyStyle();
    CreateForms();
}

// Shows the window as the menu does and waits until it has the keyboard.
inline bool ShowWindow(TForm* window) {
    window->Show();
    return QTest::qWaitForWindowActive(window);
}

// Gives the window the keyboard again. A closed message box can leave no window active, and a
// field of an inactive window neither takes the focus from a click nor commits on leaving it.
inline void Activate(QWidget* window) {
    if (window->isActiveWindow())
        return;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not become active");
}

// Clicks "Изчисли"; when this returns, every message the click opened has been read and closed.
inline Boxes ClickCalculate(QWidget* window) {
    GuiTest::MessageWatcher watcher;
    auto* button = window->findChild<QPushButton*>(QStringLiteral("Button1"));
    if (!button)
        qFatal("the window has no Button1");
    Activate(window);
    QTest::mouseClick(button, Qt::LeftButton);
    if (!watcher.CloseOpenBoxes())
        qWarning("a message box stayed open");
    return watcher.Boxes();
}

// Types each text into its field, one field after the other.
inline void TypeAll(const QList<QPair<TNumberBox*, QString>>& entries) {
    if (!entries.isEmpty())
        Activate(entries.first().first->window());
    for (const auto& [field, text] : entries)
        GuiTest::TypeInto(field, text);
}

// One information box with the message and a single "OK", opened while the field had the focus,
// which has the keyboard again once the box has closed.
inline void VerifyRejected(const Boxes& boxes, const QString& message, QWidget* field) {
    QCOMPARE(boxes.size(), 1);
    const GuiTest::MessageWatcher::Seen& box = boxes.first();
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QStringLiteral("Информация"));
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.buttonText, QStringLiteral("OK"));
    QCOMPARE(box.focus.data(), field);
    QCOMPARE(field->window()->focusWidget(), field);
    QVERIFY(!GuiTest::OpenMessageBox());
    QTRY_COMPARE(QApplication::focusWidget(), field);
}

// Pressing Tab from the first widget visits the others in the order given and comes back to it.
inline void VerifyTabCycle(QWidget* window, const QList<QWidget*>& order) {
    order.first()->setFocus(Qt::TabFocusReason);
    QStringList visited{window->focusWidget()->objectName()};
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        visited << window->focusWidget()->objectName();
    }
    QStringList expected;
    for (const QWidget* widget : order)
        expected << widget->objectName();
    expected << order.first()->objectName();
    QCOMPARE(visited, expected);
}

// The texts of the fields, to see that a rejected click changed none of them.
inline QStringList FieldTexts(QWidget* window) {
    QStringList texts;
    for (const TNumberBox* field : window->findChildren<TNumberBox*>())
        texts << field->objectName() + QLatin1Char('=') + field->text();
    return texts;
}

// The room a line edit gives its text: inside the frame and padding of the style, less the
// small margin that QLineEdit keeps on either side.
inline int TextRoom(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    return contents.width() - margins.left() - margins.right() - 4;
}

inline QStyleOptionGroupBox GroupBoxOption(const QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!box->title().isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    option.features = QStyleOptionFrame::None;
    return option;
}

// Every label shows its whole text, every numeric field its widest value, and inside each group
// box the rows lie within the frame, clear of the caption and of each other.
inline void VerifyEverythingFits(QWidget* window) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        const QString what = label->objectName() + QStringLiteral(": ") + label->text();
        if (label->wordWrap())
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(what));
        else
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(what));
    }
    for (const TNumberBox* field : window->findChildren<TNumberBox*>()) {
        const QLocale locale = field->locale();
        for (double value : {field->Min(), field->Max()}) {
            const QString text = NumberText::Format(value, locale);
            QVERIFY2(field->fontMetrics().horizontalAdvance(text) < TextRoom(field),
                     qPrintable(field->objectName() + QStringLiteral(" cuts ") + text));
        }
    }
    for (const QGroupBox* box : window->findChildren<QGroupBox*>()) {
        const QStyleOptionGroupBox option = GroupBoxOption(box);
        const QRect frame = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxFrame, box);
        const QRect caption = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, box);
        QList<QRect> taken;
        for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QRect area = child->geometry();
            // A label's text, not its box, is what must stay clear of the field beside it.
            if (const auto* label = qobject_cast<const QLabel*>(child))
                area.setWidth(label->sizeHint().width());
            const QString what = box->objectName() + QLatin1Char('/') + child->objectName();
            QVERIFY2(frame.contains(area), qPrintable(what + QStringLiteral(" leaves the frame")));
            if (!box->title().isEmpty())
                QVERIFY2(!caption.intersects(area),
                         qPrintable(what + QStringLiteral(" covers the caption")));
            for (const QRect& other : taken)
                QVERIFY2(!other.intersects(area), qPrintable(what + QStringLiteral(" overlaps")));
            taken << area;
        }
    }
}

} // namespace CalcWindowTest
