#include "frame/UAccessibility.h"

#include "frame/UForm.h"
#include "frame/UNumberBox.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QRect>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

#include <limits>

namespace {

// The language of every text the program shows, for assistive technology that picks its voice
// by it, whatever the locale the program runs in.
const QString TextLanguage = QStringLiteral("bg");

// A numeric field as Qt's line edit reports it, but for its text attributes: the whole text is
// one run, in Bulgarian. Qt reports an empty run at every offset, and a screen reader that joins
// runs to find what to read (Orca) then reads the value without its last character.
class TNumberBoxAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit TNumberBoxAccessible(TNumberBox* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return Field()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Field()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Text.

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && Field()->hasSelectedText()) {
            *start = Field()->selectionStart();
            *end = Field()->selectionEnd();
        }
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            Field()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            Field()->setSelection(start, end - start);
    }

    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }

    QString text(int start, int end) const override {
        if (start < 0 || end < start)
            return {};
        return Field()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(Field()->text().size()); }

    QRect characterRect(int offset) const override {
        const QString shown = Field()->text();
        if (offset < 0 || offset >= shown.size())
            return {};
        // The field shows its value whole, from its left edge.
        QStyleOptionFrame option;
        option.initFrom(Field());
        QRect area =
            Field()->style()->subElementRect(QStyle::SE_LineEditContents, &option, Field());
        area = area.marginsRemoved(Field()->textMargins());
        const QFontMetrics metrics = Field()->fontMetrics();
        const int left = area.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect box(left, area.center().y() - metrics.height() / 2,
                        metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return {Field()->mapToGlobal(box.topLeft()), box.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { Field()->setCursorPosition(start); }

    QString attributes(int offset, int* start, int* end) const override {
        const int length = characterCount();
        // IAccessible2 asks with -1 for the end of the text and -2 for the caret.
        if (offset < -2 || offset > length) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = length;
        return QStringLiteral("language:") + TextLanguage + QLatin1Char(';');
    }

    // Editing, as typing would: nothing in a result.

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (Field()->isReadOnly() || !Field()->isEnabled() || start < 0 || end < start)
            return;
        QString edited = Field()->text();
        edited.replace(start, end - start, text);
        Field()->setText(edited);
    }

private:
    TNumberBox* Field() const { return static_cast<TNumberBox*>(widget()); }
};

// Qt asks the factories for each class of an object from the most derived on, so these answer
// before Qt's own for a line edit; the other interfaces of this unit are handed to Qt's cache
// directly.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* field = qobject_cast<TNumberBox*>(object))
        return new TNumberBoxAccessible(field);
    return nullptr;
}

// Any label on a field's row captions it before any label above it.
constexpr int AbovePenalty = 1 << 20;

// How far the label is from the field it would caption; -1 when it cannot caption it.
int CaptionDistance(const QRect& label, const QRect& field) {
    const int middle = label.center().y();
    if (label.right() < field.left() && middle >= field.top() && middle <= field.bottom())
        return field.left() - label.right();
    const bool overlapsColumn = label.left() <= field.right() && label.right() >= field.left();
    if (label.bottom() < field.top() && overlapsColumn)
        return AbovePenalty + field.top() - label.bottom();
    return -1;
}

bool IsCyrillic(QChar letter) {
    return letter.script() == QChar::Script_Cyrillic;
}

// The Cyrillic letter that a Latin one stands in for; the letter itself when it has no twin.
QChar CyrillicTwin(QChar letter) {
    static const QHash<QChar, QChar> twins = {
        {u'A', u'А'}, {u'a', u'а'}, {u'B', u'В'}, {u'C', u'С'}, {u'c', u'с'}, {u'E', u'Е'},
        {u'e', u'е'}, {u'H', u'Н'}, {u'K', u'К'}, {u'M', u'М'}, {u'O', u'О'}, {u'o', u'о'},
        {u'P', u'Р'}, {u'p', u'р'}, {u'T', u'Т'}, {u'X', u'Х'}, {u'x', u'х'}, {u'y', u'у'},
    };
    return twins.value(letter, letter);
}

QAccessible::UpdateHandler previousHandler = nullptr;

// A field that gains the focus selects its value before Qt tells of the focus. A screen reader
// would read that selection, then the focused field with its caption and value: the value
// twice. The focus tells the selection already.
bool IsSelectionOfFocusGain(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::TextSelectionChanged &&
        event->type() != QAccessible::TextCaretMoved)
        return false;
    const auto* field = qobject_cast<const TNumberBox*>(event->object());
    return field && field->TakingFocus();
}

void PassOnUpdate(QAccessibleEvent* event) {
    if (IsSelectionOfFocusGain(event))
        return;
    // Qt hands an event to the platform's bridge only when no handler is installed.
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(previousHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

} // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        previousHandler = QAccessible::installUpdateHandler(PassOnUpdate);
        return true;
    }();
    Q_UNUSED(installed);
}

void ReplaceAccessible(QWidget* widget, QAccessibleInterface* iface) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QAccessible::registerAccessibleInterface(iface);
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    ReplaceAccessible(widget, new QAccessibleWidget(widget, role));
}

void NameFieldsAfterLabels(QWidget* window) {
    for (TNumberBox* field : window->findChildren<TNumberBox*>()) {
        QWidget* box = field->parentWidget();
        if (box == nullptr)
            continue;
        QLabel* caption = nullptr;
        int best = std::numeric_limits<int>::max();
        for (QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // A label captions one field only.
            if (label->buddy() != nullptr)
                continue;
            const int distance = CaptionDistance(label->geometry(), field->geometry());
            if (distance >= 0 && distance < best) {
                best = distance;
                caption = label;
            }
        }
        if (caption != nullptr)
            caption->setBuddy(field);
    }
    UpdateSpokenNames(window);
}

void UpdateSpokenNames(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        auto* field = qobject_cast<TNumberBox*>(label->buddy());
        if (field == nullptr)
            continue;
        const QString spoken = SpokenName(label->text());
        const QString name = spoken == label->text() ? QString() : spoken;
        label->setAccessibleName(name);
        field->setAccessibleName(name);
    }
}

QString SpokenText(const QString& text) {
    QString spoken = text;
    for (qsizetype start = 0; start < spoken.size();) {
        if (!spoken[start].isLetter()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        bool cyrillic = false;
        while (end < spoken.size() && spoken[end].isLetter())
            cyrillic = IsCyrillic(spoken[end++]) || cyrillic;
        if (cyrillic)
            for (qsizetype i = start; i < end; ++i)
                spoken[i] = CyrillicTwin(spoken[i]);
        start = end;
    }
    // "ºC" is written with the ordinal sign where the degree sign belongs. Either way a
    // synthesiser spells the unit out sign by sign, brackets included, so it is said in words:
    // as an aside after a caption, or after its number.
    static const QRegularExpression asideUnit(QStringLiteral("\\s*\\([\u00BA\u00B0]C\\)"));
    static const QRegularExpression unit(QStringLiteral("\\s*[\u00BA\u00B0]C\\b"));
    spoken.replace(asideUnit, QStringLiteral(", градуса по Целзий"));
    spoken.replace(unit, QStringLiteral(" градуса по Целзий"));
    return spoken;
}

QString SpokenName(const QString& caption) {
    QString spoken = SpokenText(caption).trimmed();
    // A caption's colon points at its field; said aloud, it is only a word in the way.
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    return spoken.trimmed();
}
