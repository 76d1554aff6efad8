#pragma once

// Shared pieces of the widget tests: the locale under test, typing into fields as a person
// would, and reading and closing the modal message boxes that a click opens.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace GuiTest {

// The locale named by VELBOMAT_TEST_LOCALE (set per run by CTest), bg_BG when unset; "system"
// is the one Qt takes from the environment, as the program does.
inline QLocale TestLocale() {
    const QByteArray name = qgetenv("VELBOMAT_TEST_LOCALE");
    if (name == "system")
        return QLocale::system();
    return QLocale(name.isEmpty() ? QStringLiteral("bg_BG") : QString::fromLatin1(name));
}

inline void UseTestLocale() {
    QLocale::setDefault(TestLocale());
}

// "12.5" written with the decimal separator of the locale under test.
inline QString Localised(QString text) {
    return text.replace(QLatin1Char('.'), TestLocale().decimalPoint());
}

// Closes every shown top-level window but `keep`, as a test leaving the user back there does.
inline void CloseWindowsBut(const QWidget* keep) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != keep && window->isVisible())
            window->close();
}

// Clicks into the field, selects what it shows and types the text key by key.
inline void TypeInto(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// The message box that is open, modal, in front of the others; none when every box is closed.
inline QMessageBox* OpenMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

// Watches for modal message boxes while a test acts. Each box that appears is recorded (its
// text, and the widget that had the focus when it opened) and closed by clicking its button,
// as a person would. A box does not hold up the action that opens it: CloseOpenBoxes waits
// for the boxes that the action left open.
class MessageWatcher : public QObject {
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QPointer<QWidget> focus;
        int buttonCount = 0;
        QString buttonText;
        // The message as a screen reader reads it.
        QString spoken;
    };

    MessageWatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    const QList<Seen>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

    // Reads and closes every box that is open, the front one first, until none is left.
    bool CloseOpenBoxes() {
        return QTest::qWaitFor([this] {
            Poll();
            return !OpenMessageBox();
        });
    }

private:
    void Poll() {
        QMessageBox* box = OpenMessageBox();
        if (!box || box == last_)
            return;
        last_ = box;
        QList<QAbstractButton*> buttons = box->buttons();
        // The box takes the focus once shown; the widget focused before it opened is still its
        // parent window's focus widget.
        QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        Seen seen{box->windowTitle(),
                  box->text(),
                  box->icon(),
                  owner ? owner->focusWidget() : nullptr,
                  int(buttons.size()),
                  buttons.isEmpty() ? QString() : buttons.first()->text(),
                  QString()};
        // As a screen reader finds it: the names of the box's texts.
        QStringList spoken;
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        for (int i = 0; i < read->childCount(); ++i) {
            const QAccessibleInterface* child = read->child(i);
            if (child->role() == QAccessible::StaticText &&
                !child->text(QAccessible::Name).isEmpty())
                spoken << child->text(QAccessible::Name);
        }
        seen.spoken = spoken.join(u'\n');
        boxes_.append(seen);
        if (QAbstractButton* ok = box->defaultButton() ? box->defaultButton() : buttons.value(0))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    }

    QTimer timer_;
    QPointer<QMessageBox> last_;
    QList<Seen> boxes_;
};

} // namespace GuiTest
