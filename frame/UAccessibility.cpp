#include "frame/UAccessibility.h"

#include "frame/UForm.h"
#include "frame/UNumberBox.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QRect>
#include <QStyle>
#include <QStyleOptionFrame>

#include <utility>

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

// The object whose selection goes untold, and the handler that was in place before.
const QObject* untoldObject = nullptr;
QAccessible::UpdateHandler outerHandler = nullptr;

void TellAllButTheSelection(QAccessibleEvent* event) {
    if (event->object() == untoldObject && (event->type() == QAccessible::TextSelectionChanged ||
                                            event->type() == QAccessible::TextCaretMoved))
        return;
    if (outerHandler) {
        outerHandler(event);
        return;
    }
    // Anything else is told as usual: Qt's bridge takes what comes while no handler is in place.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(TellAllButTheSelection);
}

} // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

TUntoldSelection::TUntoldSelection(const QObject* object) {
    // Without a screen reader there is no one to tell.
    if (!QAccessible::isActive())
        return;
    installed_ = true;
    previous_ = std::exchange(untoldObject, object);
    // Within the span of another, the handler is in place already.
    if (previous_ == nullptr)
        outerHandler = QAccessible::installUpdateHandler(TellAllButTheSelection);
}

TUntoldSelection::~TUntoldSelection() {
    if (!installed_)
        return;
    untoldObject = previous_;
    if (previous_ == nullptr)
        QAccessible::installUpdateHandler(outerHandler);
}

void ReplaceAccessible(QWidget* widget, QAccessibleInterface* iface) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QAccessible::registerAccessibleInterface(iface);
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    ReplaceAccessible(widget, new QAccessibleWidget(widget, role));
}

void UpdateSpokenName(QLabel* caption) {
    auto* field = qobject_cast<TNumberBox*>(caption->buddy());
    if (field == nullptr)
        return;
    const QString spoken = SpokenName(caption->text());
    const QString name = spoken == caption->text() ? QString() : spoken;
    caption->setAccessibleName(name);
    field->setAccessibleName(name);
}

void UpdateSpokenNames(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>())
        UpdateSpokenName(label);
}

namespace {

// "ºC" is written with the ordinal sign where the degree sign belongs. Either way a
// synthesiser spells the unit out sign by sign, brackets included, so it is said in words: as
// an aside after a caption, or after its number. A degree not followed by a lone C stays.
void SayCelsiusInWords(QString& text) {
    const auto isDegree = [](QChar c) {
        return c == QChar(0x00BA) || c == QChar(0x00B0);
    };
    const auto endsWord = [&text](qsizetype at) {
        return at == text.size() || !(text[at].isLetterOrNumber() || text[at] == QLatin1Char('_'));
    };
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (!isDegree(text[at]) || text[at + 1] != QLatin1Char('C'))
            continue;
        const bool aside = at > 0 && text[at - 1] == QLatin1Char('(') && at + 2 < text.size() &&
                           text[at + 2] == QLatin1Char(')');
        qsizetype end = aside ? at + 3 : at + 2;
        if (!aside && !endsWord(end))
            continue;
        qsizetype start = aside ? at - 1 : at;
        while (start > 0 && text[start - 1].isSpace())
            --start;
        const QString words =
            aside ? QStringLiteral(", градуса по Целзий") : QStringLiteral(" градуса по Целзий");
        text.replace(start, end - start, words);
        at = start + words.size() - 1;
    }
}

} // namespace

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
    SayCelsiusInWords(spoken);
    return spoken;
}

QString SpokenName(const QString& caption) {
    QString spoken = SpokenText(caption).trimmed();
    // A caption's colon points at its field; said aloud, it is only a word in the way.
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    return spoken.trimmed();
}
