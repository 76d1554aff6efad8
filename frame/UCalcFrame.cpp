#include "frame/UCalcFrame.h"

#include "frame/UAccessibility.h"
#include "frame/UInfoMessage.h"
#include "frame/UNumberBox.h"
#include "frame/UPageAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void SetPixelFont(QWidget* widget, int px, bool bold = false) {
    QFont font = widget->font();
    font.setPixelSize(px);
    font.setBold(bold);
    widget->setFont(font);
}

// The place of the widget in the box's content.
QRect AreaIn(const QWidget* content, const QWidget* widget) {
    return {widget->mapTo(content, QPoint(0, 0)), widget->size()};
}

// The label whose text captions the widget, if any.
QLabel* CaptionOf(const QWidget* widget) {
    if (QWidget* box = widget->parentWidget()) {
        for (QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == widget)
                return label;
    }
    return nullptr;
}

// Scrolls the box so that the widget is shown whole: with the whole group box around it where
// the box fits the viewport, so that its caption and labels are in sight too, or else with its
// own caption where the two fit.
void ShowWhole(QScrollArea* box, QWidget* widget) {
    QWidget* content = box->widget();
    const int room = box->viewport()->height();
    QRect area = AreaIn(content, widget);
    int margin = CalcFrame::Margin;
    if (const QLabel* caption = CaptionOf(widget)) {
        const QRect captioned = area.united(AreaIn(content, caption));
        if (captioned.height() + 2 * margin <= room)
            area = captioned;
    }
    for (QWidget* w = widget->parentWidget(); w && w != content; w = w->parentWidget()) {
        if (qobject_cast<QGroupBox*>(w) && w->height() <= room) {
            area = AreaIn(content, w);
            margin = 0;
            break;
        }
    }
    // Scrolled by the area's own rows: a centre and half the height, as ensureVisible takes
    // them, leave the area's last row out of sight.
    QScrollBar* bar = box->verticalScrollBar();
    const int top = area.top() - margin;
    const int end = area.bottom() + 1 + margin;
    int value = bar->value();
    if (end - value > room)
        value = end - room;
    // An area taller than the viewport shows from its top.
    if (top < value)
        value = top;
    bar->setValue(value);
}

// The scroll box that the widget lies in, if any.
QScrollArea* ScrollBoxOf(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* box = qobject_cast<QScrollArea*>(w);
            box && box->widget() && box->widget()->isAncestorOf(widget))
            return box;
    }
    return nullptr;
}

// Holds the scroll box at least as wide as its content, and wider by the scroll bar while the
// bar is shown, so that the bar never covers a field. The bar shows only in a short window, so
// a window of the designed size keeps its designed width. When the window gets shorter, the
// focused widget stays in sight.
class ScrollBoxKeeper : public QObject {
public:
    explicit ScrollBoxKeeper(QScrollArea* box)
        : QObject(box)
        , box_(box) {
        QScrollBar* bar = box->verticalScrollBar();
        bar->installEventFilter(this);
        // A viewport that gets shorter than the content changes the range: the box has set it
        // for the new height by then.
        connect(bar, &QScrollBar::rangeChanged, this, &ScrollBoxKeeper::KeepFocusShown);
        UpdateWidth();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            UpdateWidth();
        return QObject::eventFilter(watched, event);
    }

private:
    void KeepFocusShown() {
        QWidget* focused = box_->window()->focusWidget();
        if (focused && box_->widget()->isAncestorOf(focused))
            ShowWhole(box_, focused);
    }

    void UpdateWidth() {
        const QScrollBar* bar = box_->verticalScrollBar();
        const int barWidth = bar->isVisibleTo(box_) ? bar->sizeHint().width() : 0;
        box_->setMinimumWidth(box_->widget()->minimumSizeHint().width() + barWidth +
                              2 * box_->frameWidth());
    }

    QScrollArea* box_;
};

// The height in which the widget is shown whole: the least its layout gives it, or the height
// it was placed with.
int WholeHeight(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (parent && parent->layout())
        return std::max(widget->minimumHeight(), widget->minimumSizeHint().height());
    return widget->height();
}

} // namespace

void EnsureStyled(QWidget* widget) {
    // A window polished before some of its widgets were made leaves those to the next turn of
    // the event loop; each is polished here, after the widgets that hold it.
    QWidget* window = widget->window();
    window->ensurePolished();
    for (QWidget* child : window->findChildren<QWidget*>())
        child->ensurePolished();
}

QScrollArea* MakeScrollBox(QWidget* window, const QString& name, const QString& contentName) {
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QScrollArea(window);
    box->setObjectName(name);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget();
    content->setObjectName(contentName);
    box->setWidget(content);
    outer->addWidget(box);
    // Tab alone would be followed by the box itself; a focus set by a failed input check or
    // by a click on a half-hidden field would not.
    QObject::connect(qApp, &QApplication::focusChanged, box, [box](QWidget*, QWidget* now) {
        if (now && box->widget() && box->widget()->isAncestorOf(now))
            ShowWhole(box, now);
    });
    return box;
}

void KeepContentWhole(QScrollArea* box) {
    EnsureStyled(box);
    QWidget* content = box->widget();
    // The rows of a group box sit at fixed places; the box keeps them inside its frame.
    for (QGroupBox* group : content->findChildren<QGroupBox*>()) {
        // A box whose layout places its rows keeps them inside by itself.
        if (group->layout())
            continue;
        int right = 0;
        for (const QWidget* row : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            right = std::max(right, row->geometry().right() + 1);
        group->setMinimumWidth(right + CalcFrame::Margin);
    }
    new ScrollBoxKeeper(box);
    int tallest = 0;
    for (const QWidget* widget : content->findChildren<QWidget*>()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            tallest = std::max(tallest, WholeHeight(widget));
    }
    box->setMinimumHeight(std::max(tallest, CalcFrame::TitleBarHeight) + 2 * CalcFrame::Margin +
                          2 * box->frameWidth());
}

QVBoxLayout* MakeDock(QWidget* host) {
    auto* dock = new QVBoxLayout(host);
    dock->setContentsMargins(CalcFrame::Margin, CalcFrame::Margin, CalcFrame::Margin,
                             CalcFrame::Margin);
    dock->setSpacing(CalcFrame::Margin);
    return dock;
}

namespace {

// A window that fills the screen has no frame to close it by: the strip's own back arrow does,
// as on a phone.
void AddBackButton(QFrame* bar) {
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("BackButton"));
    back->setText(QStringLiteral("\u2190"));
    back->setAccessibleName(QStringLiteral("Назад"));
    back->setToolTip(QStringLiteral("Назад"));
    back->setFocusPolicy(Qt::NoFocus);
    back->setAutoRaise(true);
    back->setMinimumSize(CalcFrame::TitleBarHeight, CalcFrame::TitleBarHeight);
    SetPixelFont(back, CalcFrame::TitleFontPx + 8, true);
    QObject::connect(back, &QToolButton::clicked, bar, [bar] { bar->window()->close(); });
    bar->layout()->addWidget(back);
}

} // namespace

QFrame* MakeTitleBar(QWidget* parent, bool backArrow) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMinimumHeight(CalcFrame::TitleBarHeight);
    // The strip is as tall as its title needs, and never taller.
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(bar);
    // Two lines of the title fit the strip with room to spare above and below them.
    row->setContentsMargins(0, CalcFrame::TitlePadding, 0, CalcFrame::TitlePadding);
    row->setSpacing(0);
    if (backArrow)
        AddBackButton(bar);
    return bar;
}

QLabel* MakeTitleLabel(QFrame* bar, const QString& name, const QString& text, int fontPx) {
    auto* title = new QLabel(text, bar);
    title->setObjectName(name);
    SetPixelFont(title, fontPx, true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The correction window is narrower than its title at this size; two lines fit the strip.
    title->setWordWrap(true);
    // Drawn as plain text, the leading blanks would indent the first line only. As rich text
    // they collapse, and the label's indent takes their place for every line.
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
        ++blanks;
    EnsureStyled(title);
    title->setTextFormat(Qt::RichText);
    title->setIndent(title->fontMetrics().horizontalAdvance(text.left(blanks)));
    // Wrapped text is as tall as its width makes it; the strip grows with it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    title->setSizePolicy(policy);
    bar->layout()->addWidget(title);
    return title;
}

QGroupBox* MakeGroupBox(QWidget* parent, const QString& name, const QString& caption, int height) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setFixedHeight(height);
    box->setFocusPolicy(Qt::NoFocus);
    SetPixelFont(box, CalcFrame::GroupFontPx);
    // The style leaves room above the frame for the caption; without one, the first row of the
    // box would sit on the frame's top edge.
    if (caption.isEmpty())
        box->setStyleSheet(QStringLiteral("QGroupBox { margin-top: 0; }"));
    return box;
}

QLabel* MakeFieldLabel(QWidget* box, const QString& name, const QString& text, QPoint pos,
                       int width) {
    auto* label = new QLabel(text, box);
    label->setObjectName(name);
    SetPixelFont(label, CalcFrame::LabelFontPx);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(pos.x(), pos.y(), width, CalcFrame::LabelHeight);
    EnsureStyled(label);
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    return label;
}

TNumberBox* MakeNumberField(QLabel* caption, const QString& name, QPoint pos, double min,
                            double max, int width) {
    auto* field = new TNumberBox(caption->parentWidget());
    field->setObjectName(name);
    SetPixelFont(field, CalcFrame::LabelFontPx);
    field->SetRange(min, max);
    field->setGeometry(pos.x(), pos.y(), width, CalcFrame::FieldHeight);
    caption->setBuddy(field);
    UpdateSpokenName(caption);
    return field;
}

TNumberBox* MakeTouchField(QLabel* caption, const QString& name, double min, double max) {
    auto* field = new TNumberBox(caption->parentWidget());
    field->setObjectName(name);
    SetPixelFont(field, CalcFrame::LabelFontPx);
    field->SetRange(min, max);
    field->setMinimumHeight(CalcFrame::TouchTarget);
    // A value wider than the field scrolls within it.
    field->setMinimumWidth(CalcFrame::TouchTarget);
    caption->setBuddy(field);
    UpdateSpokenName(caption);
    return field;
}

void MakeResultField(TNumberBox* field) {
    field->setReadOnly(true);
}

void WriteResults(std::initializer_list<TResult> results) {
    if (results.size() == 0)
        return;
    TNumberBox* first = results.begin()->Field;
    // A reader speaks the widget that takes the focus; a value changing elsewhere goes unsaid.
    // The focus moves before the values change: the reader reads the field when it comes to the
    // focus event, after this handler, and so hears the new value with the caption. A value
    // written first reaches the reader as a caret move, which it comes to when the field
    // already has the focus: it takes the field for focused already and says the value alone.
    if (QAccessible::isActive())
        first->setFocus(Qt::OtherFocusReason);
    QStringList said;
    for (const TResult& result : results) {
        result.Field->SetValue(result.Value);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(result.Field);
        QString name = iface ? iface->text(QAccessible::Name).trimmed() : QString();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        said.append(name + QStringLiteral(": ") + result.Field->text());
    }
    // A browser's screen reader sees none of the above: it is told the results in one piece.
    AnnounceInPage(said.join(QStringLiteral(". ")));
    // On a short screen the results may lie below the button: nothing would seem to happen.
    if (QScrollArea* box = ScrollBoxOf(first))
        ShowWhole(box, first);
}

QPushButton* MakeCalculateButton(QWidget* parent, TFormFactor form) {
    auto* button = new QPushButton(QStringLiteral("Изчисли"), parent);
    button->setObjectName(QStringLiteral("Button1"));
    SetPixelFont(button, CalcFrame::ButtonFontPx);
    button->setFocusPolicy(Qt::StrongFocus);
    // Enter and keypad Enter press it once it has the focus, as Space does.
    button->setAutoDefault(true);
    // A click takes the focus before the press; an accessible press action does not by itself.
    QObject::connect(button, &QPushButton::pressed, button,
                     [button] { button->setFocus(Qt::OtherFocusReason); });
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setMinimumHeight(CalcFrame::ButtonMinHeight);
    // In the handheld form the window flows from the top, and the button keeps the height the
    // touch style gives it.
    if (form.Touch)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A window that fills a browser's page is taller than its design: the button stays a
    // button.
    else if (form.FillsScreen)
        button->setMaximumHeight(2 * CalcFrame::ButtonMinHeight);
    return button;
}

void AlignFieldColumn(const QList<QLabel*>& labels, const QList<TNumberBox*>& fields, int x) {
    EnsureStyled(fields.front());
    int column = x;
    for (const QLabel* label : labels)
        column = std::max(column, label->x() + label->sizeHint().width() + CalcFrame::LabelGap);
    for (TNumberBox* field : fields)
        field->move(column, field->y());
}

bool RejectInput(TNumberBox* field, const QString& message) {
    // The field has the focus before the box opens, so that closing the box returns the user to
    // the value to be corrected.
    field->setFocus(Qt::OtherFocusReason);
    ShowInfoMessage(message);
    return false;
}
