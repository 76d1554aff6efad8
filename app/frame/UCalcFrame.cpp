#include "app/frame/UCalcFrame.h"

#include "app/frame/UMenuHelper.h"
#include "app/frame/UNumberBox.h"

#include <QAccessible>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void SetPixelFont(QWidget* widget, int px, bool bold = false) {
    QFont font = widget->font();
    font.setPixelSize(px);
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

QVBoxLayout* MakeDock(QWidget* host) {
    auto* dock = new QVBoxLayout(host);
    dock->setContentsMargins(CalcFrame::Margin, CalcFrame::Margin, CalcFrame::Margin,
                             CalcFrame::Margin);
    dock->setSpacing(CalcFrame::Margin);
    return dock;
}

QFrame* MakeTitleBar(QWidget* parent) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setFixedHeight(CalcFrame::TitleBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return bar;
}

QLabel* MakeTitleLabel(QFrame* bar, const QString& name, const QString& text, int fontPx) {
    auto* title = new QLabel(text, bar);
    title->setObjectName(name);
    SetPixelFont(title, fontPx, true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The correction window is narrower than its title at this size; two lines fit the strip.
    title->setWordWrap(true);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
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
    label->setGeometry(pos.x(), pos.y(), std::max(width, label->sizeHint().width()),
                       CalcFrame::LabelHeight);
    return label;
}

TNumberBox* MakeNumberField(QWidget* box, const QString& name, QPoint pos, double min, double max,
                            int width) {
    auto* field = new TNumberBox(box);
    field->setObjectName(name);
    SetPixelFont(field, CalcFrame::LabelFontPx);
    field->SetRange(min, max);
    field->setGeometry(pos.x(), pos.y(), width, CalcFrame::FieldHeight);
    return field;
}

void MakeResultField(TNumberBox* field) {
    field->setReadOnly(true);
}

void PresentResult(TNumberBox* first) {
    // A reader speaks the widget that takes the focus; a value changing elsewhere goes unsaid.
    if (QAccessible::isActive())
        first->setFocus(Qt::OtherFocusReason);
}

QPushButton* MakeCalculateButton(QWidget* parent) {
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
    return button;
}

void AlignFieldColumn(const QList<QLabel*>& labels, const QList<TNumberBox*>& fields, int x) {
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

bool CheckPositive(TNumberBox* field, const QString& message) {
    if (field->Value() > 0)
        return true;
    return RejectInput(field, message);
}

bool CheckPositiveSingle(TNumberBox* field, const QString& message) {
    // Rounding to nearest never turns a positive double negative, so one test covers both the
    // non-positive and the vanishing value.
    if (static_cast<float>(field->Value()) > 0)
        return true;
    return RejectInput(field, message);
}
